/*
 * Turns a read command line into what a command runs on: the port (ChoosePort), the prepared job
 * (PrepareJob) and the table of commands (Commands). PrepareJob reads the settings from the
 * SETTING words or the FILE, or reads the --undo receipt's records instead, and checks each
 * setting. It then opens any receipt and builds the WorkGate from the receipt and --count. Each
 * refusal is printed as it comes and handed back as an exit status.
 */
#include "cli/commands.h"

#include "cli/output.h"
#include "cli/printing_listener.h"
#include "jobs/configuration.h"
#include "jobs/job.h"
#include "jobs/json_documents.h"
#include "jobs/receipt.h"
#include "jobs/setting.h"
#include "jobs/work_gate.h"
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

// The settings of the SETTING words; none, said, when a word is no setting.
std::optional<std::vector<Setting>> WordSettings(const Options& options) {
    std::vector<Setting> settings;
    for (const std::string& word : options.arguments) {
        std::string error;
        const std::optional<Setting> setting = ParseSetting(word, error);
        // The first word that is no setting ends the reading, so the words after it are not
        // checked and only one error is printed.
        if (!setting) {
            PrintError(error);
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
    // A file that cannot be read and text that is no configuration both leave settings empty. In
    // both cases error says which, and the path is put before it.
    std::optional<std::vector<Setting>> settings = text ? ParseConfiguration(*text, error) : std::nullopt;
    if (!settings) {
        PrintError(ShowableText(path) + ": " + error);
    }
    return settings;
}

// The records of --undo's receipt, in the job; the status of a refusal, which has been said.
ExitStatus ReadUndo(const std::string& path, Job& job) {
    job.action = Job::Action::Undo;
    std::string error;
    // The receipt is refused only when it cannot be read. Lines ReadReceipt skips are printed one
    // by one, and the rest are still used.
    const std::optional<std::string> text = ReadTextFile(path, kMaxReceiptSize, error);
    if (!text) {
        PrintError(ShowableText(path) + ": " + error);
        return ExitStatus::File;
    }
    std::vector<std::string> skipped;
    job.undoRecords = ReadReceipt(*text, skipped);
    for (const std::string& line : skipped) {
        PrintError(ShowableText(path) + ": " + line);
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
        // A word that is no setting is a usage error, and an unreadable file is a file error. A
        // value that FirstRefusal refuses afterwards gets ValueRefused, whichever source it came
        // from.
        return from == SettingsFrom::Words ? ExitStatus::Usage : ExitStatus::File;
    }
    job.settings = std::move(*settings);
    if (const std::string refusal = FirstRefusal(job.settings); !refusal.empty()) {
        PrintError(refusal);
        return ExitStatus::ValueRefused;
    }
    return ExitStatus::Ok;
}

} // namespace

std::optional<std::string> ChoosePort(const Options& options, const PortEnumeration& enumerate, bool writes,
                                      ExitStatus& status) {
    // With -p the ports are not enumerated at all. A name that PortNamed refuses gives CannotOpen.
    if (options.port) {
        std::string error;
        std::optional<std::string> port = PortNamed(*options.port, error);
        if (!port) {
            PrintError(error);
            status = ExitStatus::CannotOpen;
        }
        return port;
    }
    PortTable table;
    enumerate(table);
    const std::vector<const PortEntry*> preferred = UsbPorts(table);
    if (preferred.empty()) {
        PrintError("no USB serial port found; name the port with -p");
        status = ExitStatus::NoPort;
        return std::nullopt;
    }
    // For example, with two USB ports, set and apply end with NoPort, while get and diff take the
    // first port and say which one they used.
    if (preferred.size() > 1) {
        if (writes) {
            PrintError(std::to_string(preferred.size()) + " USB serial ports found; name the one to write to with -p");
            status = ExitStatus::NoPort;
            return std::nullopt;
        }
        PrintError("using " + preferred.front()->port + ", the first of " + std::to_string(preferred.size()) +
                   " USB serial ports; -p names another");
    }
    return preferred.front()->port;
}

std::optional<PreparedJob> PrepareJob(const Options& options, Job::Action action, SettingsFrom from,
                                      ExitStatus& refusal) {
    PreparedJob prepared;
    Job& job = prepared.job;
    job.action = action;
    job.choices = {options.force, options.verify};
    job.trace = options.trace;
    // Static, so the pointer each job keeps stays valid. Every job prepared in the run shares this
    // one listener.
    static PrintingListener listener;
    job.listener = &listener;
    // --undo takes precedence: with it no SETTING words or FILE are read, whatever `from` says.
    refusal = options.undo                 ? ReadUndo(*options.undo, job)
              : from == SettingsFrom::None ? ExitStatus::Ok
                                           : ReadSettings(options, from, job);
    if (refusal != ExitStatus::Ok) {
        return std::nullopt;
    }
    // The receipt is opened before anything is written, so that nothing is written that it cannot record.
    if (options.receipt) {
        std::string error;
        if (!(prepared.receipt = Receipt::Open(*options.receipt, error))) {
            PrintError(ShowableText(*options.receipt) + ": " + error);
            refusal = ExitStatus::File;
            return std::nullopt;
        }
        job.receipt = prepared.receipt.get();
    }
    // The gate is built after the receipt is opened because it takes job.receipt. It is built for
    // every job, with or without --receipt or --count.
    prepared.gate = std::make_unique<WorkGate>(job.receipt, options.count);
    job.gate = prepared.gate.get();
    return prepared;
}

std::span<const CommandDefinition* const> Commands() {
    static constexpr const CommandDefinition* kCommands[] = {&kListCommand, &kGetCommand,   &kDiffCommand,
                                                             &kSetCommand,  &kApplyCommand, &kWatchCommand};
    return kCommands;
}
