#include "cli/commands.h"

#include "cli/batch.h"
#include "cli/configuration.h"
#include "cli/job.h"
#include "cli/json_documents.h"
#include "cli/output.h"
#include "cli/receipt.h"
#include "cli/setting.h"
#include "ports/device_names.h"
#include "ports/port_name.h"
#include "ports/preferred_port.h"
#include "text/messages.h"
#include "text/showable_text.h"

#include <cstdio>
#include <memory>

// Defined beside what each runs.
extern const CommandDefinition kListCommand;
extern const CommandDefinition kGetCommand;
extern const CommandDefinition kDiffCommand;
extern const CommandDefinition kSetCommand;
extern const CommandDefinition kApplyCommand;
extern const CommandDefinition kWatchCommand;

namespace {

void Say(const std::string& text) {
    Print(stderr, "tq73ctl: {}\n", text);
}

void PrintState(const DeviceState& state) {
    Print(stdout, "port      {}\nfirmware  {}\nhardware  {}\n", state.port, DeviceText(state.identity.firmwareText),
          DeviceText(state.identity.hardwareId));
    Print(stdout, "{:<6} {:<8} {:<5} {:<7} {:<5} {:<5} {:<4} {:<5} {}\n", "", "rate", "data", "parity", "stop", "flow",
          "xon", "xoff", "rate error");
    for (const DevicePort port : kDevicePorts) {
        const LineSettings& line = state.lines[Index(port)];
        const FlowCharacters& characters = state.characters[Index(port)];
        Print(stdout, "port {} {:<8} {:<5} {:<7} {:<5} {:<5} {:<4} {:<5} {} %\n", Letter(port), DeviceText(line.rate),
              DeviceText(line.dataBits), DeviceText(line.parity), DeviceText(line.stopBits), DeviceText(line.flow),
              DeviceText(characters.xon), DeviceText(characters.xoff), DeviceText(line.rateError));
    }
}

void PrintWritten(const PortResult& result, bool verify) {
    for (const Difference& difference : result.differences) {
        Print(stdout, "{}\n", DifferenceLine(difference));
    }
    if (result.written.empty()) {
        Print(stdout, "nothing to change: the device holds these settings already\n");
        return;
    }
    Print(stdout, "{}\n", msg::kSettingsApplied);
    for (const DevicePort port : kDevicePorts) {
        const LineSettings& line = result.after->lines[Index(port)];
        Print(stdout, "port {}  {} bps ({} %)\n", Letter(port), DeviceText(line.rate), DeviceText(line.rateError));
    }
    Print(stdout, "{}\n", verify ? "verified: the device reports what was written" : "not read back (--no-verify)");
}

// get, diff, set and apply on one port, the one named or chosen: a run of one. The port's failures have been
// shown as they happened; what there is to say beyond them is said here. With --json, diff, set and apply print
// the run's document whatever became of the port, get the configuration when it was loaded.
ExitStatus RunOne(const Options& options, const PortEnumeration& enumerate, const Job& job) {
    ExitStatus status = ExitStatus::Ok;
    const std::optional<std::string> port = ChoosePort(options, enumerate, job.Writes(), status);
    Tally tally;
    std::vector<PortResult> results;
    if (port) {
        results.push_back(RunJob({{"", *port}, DeviceNamesOf(*port), Target::Found::Named}, job));
        for (const std::string& note : results.front().notes) {
            Say(note);
        }
        tally.Add(results.front().outcome, results.front().status);
        status = tally.Status();
    }
    if (options.json && job.action != Job::Action::Get) {
        PrintJson(RunJson(status, tally, Counted(job), results));
        return status;
    }
    if (!port || results.front().status != ExitStatus::Ok) {
        return status;
    }
    const PortResult& result = results.front();
    switch (job.action) {
    case Job::Action::Get:
        if (options.json) {
            PrintJson(Configuration{*result.before, result.names});
        } else {
            PrintState(*result.before);
        }
        break;
    case Job::Action::Diff:
        for (const Difference& difference : result.differences) {
            Print(stdout, "{}\n", DifferenceLine(difference));
        }
        break;
    case Job::Action::Apply:
    case Job::Action::Undo:
        PrintWritten(result, options.verify);
        break;
    }
    return status;
}

// The settings of the SETTING words; none, said, when a word is no setting.
std::optional<std::vector<Setting>> WordSettings(const Options& options) {
    std::vector<Setting> settings;
    for (const std::string& word : options.arguments) {
        std::string error;
        const std::optional<Setting> setting = ParseSetting(word, error);
        if (!setting) {
            Say(error);
            return std::nullopt;
        }
        settings.push_back(*setting);
    }
    return settings;
}

// The settings of the FILE argument; none, said, when the file is refused.
std::optional<std::vector<Setting>> FileSettings(const Options& options) {
    const std::string& path = options.arguments.front();
    std::string error;
    const std::optional<std::string> text = ReadConfigurationFile(path, error);
    std::optional<std::vector<Setting>> settings = text ? ParseConfiguration(*text, error) : std::nullopt;
    if (!settings) {
        Say(ShowableText(path) + ": " + error);
    }
    return settings;
}

// The records of --undo's receipt, in the job; the status of a refusal, which has been said.
ExitStatus ReadUndo(const std::string& path, Job& job) {
    job.action = Job::Action::Undo;
    std::string error;
    const std::optional<std::string> text = ReadTextFile(path, kMaxReceiptSize, error);
    if (!text) {
        Say(ShowableText(path) + ": " + error);
        return ExitStatus::File;
    }
    std::vector<std::string> skipped;
    job.undoRecords = ReadReceipt(*text, skipped);
    for (const std::string& line : skipped) {
        Say(ShowableText(path) + ": " + line);
    }
    job.undoPath = path;
    return ExitStatus::Ok;
}

// The settings of the job, each checked alone as the window checks it; the status of a refusal, which has been
// said.
ExitStatus ReadSettings(const Options& options, SettingsFrom from, Job& job) {
    std::optional<std::vector<Setting>> settings =
        from == SettingsFrom::Words ? WordSettings(options) : FileSettings(options);
    if (!settings) {
        return from == SettingsFrom::Words ? ExitStatus::Usage : ExitStatus::File;
    }
    job.settings = std::move(*settings);
    if (const std::string refusal = FirstRefusal(job.settings); !refusal.empty()) {
        Say(refusal);
        return ExitStatus::ValueRefused;
    }
    return ExitStatus::Ok;
}

} // namespace

std::optional<std::string> ChoosePort(const Options& options, const PortEnumeration& enumerate, bool writes,
                                      ExitStatus& status) {
    if (options.port) {
        std::string error;
        std::optional<std::string> port = PortNamed(*options.port, error);
        if (!port) {
            Say(error);
            status = ExitStatus::CannotOpen;
        }
        return port;
    }
    PortTable table;
    enumerate(table);
    const std::vector<const PortEntry*> preferred = UsbPorts(table);
    if (preferred.empty()) {
        Say("no USB serial port found; name the port with -p");
        status = ExitStatus::NoPort;
        return std::nullopt;
    }
    if (preferred.size() > 1) {
        if (writes) {
            Say(std::to_string(preferred.size()) + " USB serial ports found; name the one to write to with -p");
            status = ExitStatus::NoPort;
            return std::nullopt;
        }
        Say("using " + preferred.front()->port + ", the first of " + std::to_string(preferred.size()) +
            " USB serial ports; -p names another");
    }
    return preferred.front()->port;
}

ExitStatus RunJobCommand(const Options& options, const PortEnumeration& enumerate, Job::Action action,
                         SettingsFrom from, JobRunner runner) {
    Job job;
    job.action = action;
    job.choices = {options.force, options.verify};
    job.trace = options.trace;
    const ExitStatus refusal = options.undo                 ? ReadUndo(*options.undo, job)
                               : from == SettingsFrom::None ? ExitStatus::Ok
                                                            : ReadSettings(options, from, job);
    if (refusal != ExitStatus::Ok) {
        return refusal;
    }
    // The receipt is opened before anything is written, so that nothing is written that it cannot record.
    std::unique_ptr<Receipt> receipt;
    if (options.receipt) {
        std::string error;
        if (!(receipt = Receipt::Open(*options.receipt, error))) {
            Say(ShowableText(*options.receipt) + ": " + error);
            return ExitStatus::File;
        }
        job.receipt = receipt.get();
    }
    return runner(options, enumerate, job);
}

ExitStatus RunOneOrAll(const Options& options, const PortEnumeration& enumerate, const Job& job) {
    return options.all ? RunBatch(options, enumerate, job) : RunOne(options, enumerate, job);
}

std::span<const CommandDefinition* const> Commands() {
    static constexpr const CommandDefinition* kCommands[] = {&kListCommand, &kGetCommand,   &kDiffCommand,
                                                             &kSetCommand,  &kApplyCommand, &kWatchCommand};
    return kCommands;
}
