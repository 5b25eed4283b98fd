#include "cli/commands.h"

#include "cli/batch.h"
#include "cli/configuration.h"
#include "cli/connection.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/receipt.h"
#include "cli/setting.h"
#include "cli/watch.h"
#include "cli/write_settings.h"
#include "device/load_device.h"
#include "ports/device_names.h"
#include "text/messages.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

void Say(const std::string& text) {
    Print(stderr, "tq73ctl: %s\n", text.c_str());
}

// The port to use: the one named, else the one the window would prefer. None when there is none, or when the
// choice would be a guess for a command that writes.
std::optional<std::string> ChoosePort(const Options& options, const PortEnumeration& enumerate, ExitStatus& status) {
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
    const std::vector<const PortEntry*> preferred = PreferredPorts(table);
    if (preferred.empty()) {
        Say("no USB serial port found; name the port with -p");
        status = ExitStatus::NoPort;
        return std::nullopt;
    }
    const bool writes = options.command == Options::Command::Set || options.command == Options::Command::Apply;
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

// Opens the port and loads the device. Anything but Ok has been said on standard error.
ExitStatus OpenAndLoad(Connection& connection, const std::string& port, DeviceState& state) {
    state.port = port;
    connection.shown.SetPort(port);
    if (Failed(connection.link.OpenPort(port)) || Failed(LoadDevice(connection.link, KeepIn(state), state.identity))) {
        return StatusOf(connection.link.LastFailure());
    }
    return ExitStatus::Ok;
}

// Chooses the port, opens it and loads the device. Anything but Ok has been said on standard error.
ExitStatus ChooseAndLoad(const Options& options, const PortEnumeration& enumerate, Connection& connection,
                         DeviceState& state) {
    ExitStatus status = ExitStatus::Ok;
    const std::optional<std::string> port = ChoosePort(options, enumerate, status);
    return port ? OpenAndLoad(connection, *port, state) : status;
}

void PrintState(const DeviceState& state) {
    Print(stdout, "port      %s\nfirmware  %s\nhardware  %s\n", state.port.c_str(),
          DeviceText(state.identity.firmwareText).c_str(), DeviceText(state.identity.hardwareId).c_str());
    Print(stdout, "%-6s %-8s %-5s %-7s %-5s %-5s %-4s %-5s %s\n", "", "rate", "data", "parity", "stop", "flow", "xon",
          "xoff", "rate error");
    for (const DevicePort port : kDevicePorts) {
        const LineSettings& line = state.lines[Index(port)];
        const FlowCharacters& characters = state.characters[Index(port)];
        Print(stdout, "port %c %-8s %-5s %-7s %-5s %-5s %-4s %-5s %s %%\n", Letter(port), DeviceText(line.rate).c_str(),
              DeviceText(line.dataBits).c_str(), DeviceText(line.parity).c_str(), DeviceText(line.stopBits).c_str(),
              DeviceText(line.flow).c_str(), DeviceText(characters.xon).c_str(), DeviceText(characters.xoff).c_str(),
              DeviceText(line.rateError).c_str());
    }
}

ExitStatus Get(const Options& options, const PortEnumeration& enumerate) {
    Connection connection(options.trace, Connection::Failures::Shown);
    DeviceState state;
    if (const ExitStatus status = ChooseAndLoad(options, enumerate, connection, state); status != ExitStatus::Ok) {
        return status;
    }
    if (options.json) {
        PrintJson(ConfigurationJson(state));
    } else {
        PrintState(state);
    }
    return ExitStatus::Ok;
}

// The first setting the window's checks refuse alone, said; false when there is none.
bool AnyRefused(const std::vector<Setting>& settings, std::string& refusal) {
    for (const Setting& setting : settings) {
        if (refusal = RefusalAlone(setting); !refusal.empty()) {
            return true;
        }
    }
    return false;
}

// The settings of a file, or of the SETTING words: the same for every device.
SettingsFor Fixed(const std::vector<Setting>& settings) {
    return [&settings](const std::string&, const DeviceNames&, std::string&) {
        return std::optional<std::vector<Setting>>(settings);
    };
}

// apply --undo: for each device, the settings its latest line in the receipt found it with.
SettingsFor FromReceipt(const std::string& text, const std::string& path) {
    return [&text, &path](const std::string& port, const DeviceNames& names, std::string& error) {
        std::optional<std::vector<Setting>> settings = UndoSettings(text, names.serialNumber, port, error);
        if (settings && AnyRefused(*settings, error)) {
            settings.reset();
        }
        if (!settings) {
            error = path + ": " + error;
        }
        return settings;
    };
}

void PrintWritten(const WriteOutcome& written, bool verify) {
    for (const Difference& difference : written.differences) {
        Print(stdout, "%s\n", DifferenceLine(difference).c_str());
    }
    if (written.written.empty()) {
        Print(stdout, "nothing to change: the device holds these settings already\n");
        return;
    }
    Print(stdout, "%s\n", msg::kSettingsApplied);
    for (const DevicePort port : kDevicePorts) {
        Print(stdout, "port %c  %s\n", Letter(port),
              DeviceText(RateInfoText(written.after->lines[Index(port)].rateError)).c_str());
    }
    Print(stdout, "%s\n", verify ? "verified: the device reports what was written" : "not read back (--no-verify)");
}

// set, apply and apply --undo on one device, recorded in the receipt when there is one.
ExitStatus WriteOne(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor,
                    Receipt* receipt) {
    ExitStatus status = ExitStatus::Ok;
    const std::optional<std::string> port = ChoosePort(options, enumerate, status);
    if (!port) {
        return status;
    }
    ReceiptEntry record = {*port, DeviceNamesOf(*port)};
    std::string error;
    const std::optional<std::vector<Setting>> settings = settingsFor(*port, record.names, error);
    if (!settings) {
        Say(error);
        return ExitStatus::File;
    }
    Connection connection(options.trace, Connection::Failures::Shown);
    DeviceState state;
    status = OpenAndLoad(connection, *port, state);
    WriteOutcome written;
    if (status == ExitStatus::Ok) {
        record.before = state;
        written = WriteSettings(connection.link, state, *settings, {options.force, options.verify});
        status = written.status;
        if (!written.message.empty()) {
            Say(written.message);
        }
    }
    record.firmware = state.identity.firmwareText;
    record.after = written.after;
    record.written = written.written;
    record.verified = written.verified;
    record.status = status;
    record.message = status == ExitStatus::Ok ? "" : FailureText(connection.link, written.message);
    if (receipt != nullptr && !receipt->Append(record)) {
        Say(receipt->path() + ": cannot be written");
        status = Worse(status, ExitStatus::File);
    }
    if (status == ExitStatus::Ok) {
        PrintWritten(written, options.verify);
    }
    return status;
}

// set, apply and watch with these settings, or apply --undo with none.
ExitStatus Write(const Options& options, const PortEnumeration& enumerate, const std::vector<Setting>& settings) {
    std::string error;
    if (AnyRefused(settings, error)) {
        Say(error);
        return ExitStatus::ValueRefused;
    }
    std::string undoText;
    if (options.undo) {
        const std::optional<std::string> text = ReadTextFile(*options.undo, kMaxReceiptSize, error);
        if (!text) {
            Say(*options.undo + ": " + error);
            return ExitStatus::File;
        }
        undoText = *text;
    }
    const SettingsFor settingsFor = options.undo ? FromReceipt(undoText, *options.undo) : Fixed(settings);
    // The receipt is opened before anything is written, so that nothing is written that it cannot record.
    std::unique_ptr<Receipt> receipt;
    if (options.receipt && !(receipt = Receipt::Open(*options.receipt, error))) {
        Say(*options.receipt + ": " + error);
        return ExitStatus::File;
    }
    if (options.command == Options::Command::Watch) {
        return Watch(options, enumerate, settingsFor, receipt.get());
    }
    return options.all ? ApplyToAll(options, enumerate, settingsFor, receipt.get())
                       : WriteOne(options, enumerate, settingsFor, receipt.get());
}

ExitStatus Set(const Options& options, const PortEnumeration& enumerate) {
    std::vector<Setting> settings;
    for (const std::string& word : options.arguments) {
        std::string error;
        const std::optional<Setting> setting = ParseSetting(word, error);
        if (!setting) {
            Say(error);
            return ExitStatus::Usage;
        }
        settings.push_back(*setting);
    }
    return Write(options, enumerate, settings);
}

// The settings of the FILE argument; none when the file has been refused, which has been said.
std::optional<std::vector<Setting>> FileSettings(const Options& options) {
    const std::string& path = options.arguments.front();
    std::string error;
    const std::optional<std::string> text = ReadConfigurationFile(path, error);
    std::optional<std::vector<Setting>> settings = text ? ParseConfiguration(*text, error) : std::nullopt;
    if (!settings) {
        Say(path + ": " + error);
    }
    return settings;
}

// apply and watch.
ExitStatus Apply(const Options& options, const PortEnumeration& enumerate) {
    if (options.undo) {
        return Write(options, enumerate, {});
    }
    const std::optional<std::vector<Setting>> settings = FileSettings(options);
    return settings ? Write(options, enumerate, *settings) : ExitStatus::File;
}

ExitStatus Diff(const Options& options, const PortEnumeration& enumerate) {
    const std::optional<std::vector<Setting>> settings = FileSettings(options);
    if (!settings) {
        return ExitStatus::File;
    }
    std::string error;
    if (AnyRefused(*settings, error)) {
        Say(error);
        return ExitStatus::ValueRefused;
    }
    if (options.all) {
        return DiffAll(options, enumerate, Fixed(*settings));
    }
    Connection connection(options.trace, Connection::Failures::Shown);
    DeviceState state;
    if (const ExitStatus status = ChooseAndLoad(options, enumerate, connection, state); status != ExitStatus::Ok) {
        return status;
    }
    const std::vector<Difference> differences = Differences(state, *settings);
    if (options.json) {
        PrintJson({{"port", state.port},
                   {"serial", DeviceNamesOf(state.port).serialNumber},
                   {"differences", DifferencesJson(differences)}});
    } else {
        for (const Difference& difference : differences) {
            Print(stdout, "%s\n", DifferenceLine(difference).c_str());
        }
    }
    return differences.empty() ? ExitStatus::Ok : ExitStatus::Differs;
}

} // namespace

ExitStatus RunCommand(const Options& options, const PortEnumeration& enumerate) {
    switch (options.command) {
    case Options::Command::List:
        return List(options, enumerate);
    case Options::Command::Get:
        return Get(options, enumerate);
    case Options::Command::Diff:
        return Diff(options, enumerate);
    case Options::Command::Set:
        return Set(options, enumerate);
    case Options::Command::Apply:
    case Options::Command::Watch:
        return Apply(options, enumerate);
    case Options::Command::Help:
    case Options::Command::Version:
        break;
    }
    return ExitStatus::Ok;
}
