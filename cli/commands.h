#pragma once

#include "cli/command.h"
#include "cli/exit_status.h"
#include "cli/job.h"
#include "cli/options.h"
#include "ports/refresh_port_list.h"

// Where the job's settings come from: none (get), the SETTING words (set), the FILE (diff, apply, watch).
enum class SettingsFrom { None, Words, File };

// How a command carries out its job: on one port or every TQ-73 found, or as watch does.
using JobRunner = ExitStatus (*)(const Options& options, const PortEnumeration& enumerate, const Job& job);

// A command that does a job: reads the settings (apply --undo: the receipt's records) and checks each alone as the
// window does, before any port is touched, opens the receipt before anything is written, then runs the job.
// Results go to standard output, failures to standard error.
ExitStatus RunJobCommand(const Options& options, const PortEnumeration& enumerate, Job::Action action,
                         SettingsFrom from, JobRunner runner);

// The job on the port named with -p, else on the port chosen, or with --all on every TQ-73 found.
ExitStatus RunOneOrAll(const Options& options, const PortEnumeration& enumerate, const Job& job);
