#pragma once

#include "cli/command.h"
#include "cli/options.h"
#include "jobs/exit_status.h"
#include "jobs/job.h"
#include "ports/refresh_port_list.h"

#include <optional>
#include <string>

// Where the job's settings come from: none (get), the SETTING words (set), the FILE (diff, apply, watch).
enum class SettingsFrom { None, Words, File };

// How a command carries out its job: on one port or every TQ-73 found, or as watch does.
using JobRunner = ExitStatus (*)(const Options& options, const PortEnumeration& enumerate, const Job& job);

// A command that does a job: reads the settings (apply --undo: the receipt's records) and checks each alone as the
// window does, before any port is touched, opens the receipt before anything is written, then runs the job.
// Results go to standard output, failures to standard error.
ExitStatus RunJobCommand(const Options& options, const PortEnumeration& enumerate, Job::Action action,
                         SettingsFrom from, JobRunner runner);

// The port to use: the one named, else the USB serial port, which the window selects. None, said, with the
// status: when there is no USB port (the window would fall back on the first port, which may be anything), or when
// there are several and the command `writes`, which would be a guess; a command that only reads takes the first
// and says so.
std::optional<std::string> ChoosePort(const Options& options, const PortEnumeration& enumerate, bool writes,
                                      ExitStatus& status);
