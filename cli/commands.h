#pragma once

#include "cli/command.h"
#include "cli/options.h"
#include "jobs/exit_status.h"
#include "jobs/job.h"
#include "ports/refresh_port_list.h"

#include "jobs/receipt.h"
#include "jobs/work_gate.h"

#include <memory>
#include <optional>
#include <string>

// Where the job's settings come from: none (get), the SETTING words (set), the FILE (diff, apply, watch).
enum class SettingsFrom { None, Words, File };

// A command's job, ready to run, with what it points at.
struct PreparedJob {
    Job job;
    std::unique_ptr<Receipt> receipt;
    std::unique_ptr<WorkGate> gate;
};

// The job of a command: its settings read (apply --undo: the receipt's records) and each checked alone as the
// window checks it, before any port is touched, and its receipt opened before anything is written; failures and
// the trace are printed on standard error as they come. None, said on standard error, with the status in
// `refusal`, when any of that is refused.
std::optional<PreparedJob> PrepareJob(const Options& options, Job::Action action, SettingsFrom from,
                                      ExitStatus& refusal);

// The port to use: the one named, else the USB serial port, which the window selects. None, said, with the
// status: when there is no USB port (the window would fall back on the first port, which may be anything), or when
// there are several and the command `writes`, which would be a guess; a command that only reads takes the first
// and says so.
std::optional<std::string> ChoosePort(const Options& options, const PortEnumeration& enumerate, bool writes,
                                      ExitStatus& status);
