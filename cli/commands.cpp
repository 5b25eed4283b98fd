#include "cli/commands.h"

#include "cli/apply_to_all.h"
#include "cli/configuration.h"
#include "cli/connection.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/probe.h"
#include "cli/setting.h"
#include "cli/write_settings.h"
#include "device/load_device.h"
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

// Chooses the port, opens it and loads the device. Anything but Ok has been said on standard error.
ExitStatus OpenAndLoad(const Options& options, const PortEnumeration& enumerate, Connection& connection,
                       DeviceState& state) {
    ExitStatus status = ExitStatus::Ok;
    const std::optional<std::string> port = ChoosePort(options, enumerate, status);
    if (!port) {
        return status;
    }
    state.port = *port;
    connection.shown.SetPort(*port);
    if (Failed(connection.link.OpenPort(*port)) || Failed(LoadDevice(connection.link, KeepIn(state), state.identity))) {
        return StatusOf(connection.link.LastFailure());
    }
    return ExitStatus::Ok;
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
    if (const ExitStatus status = OpenAndLoad(options, enumerate, connection, state); status != ExitStatus::Ok) {
        return status;
    }
    if (options.json) {
        PrintJson(ConfigurationJson(state));
    } else {
        PrintState(state);
    }
    return ExitStatus::Ok;
}

ExitStatus Write(const Options& options, const PortEnumeration& enumerate, const std::vector<Setting>& settings) {
    for (const Setting& setting : settings) {
        if (const std::string refusal = RefusalAlone(setting); !refusal.empty()) {
            Say(refusal);
            return ExitStatus::ValueRefused;
        }
    }
    if (options.all) {
        return ApplyToAll(options, enumerate, settings);
    }
    Connection connection(options.trace, Connection::Failures::Shown);
    DeviceState state;
    if (const ExitStatus status = OpenAndLoad(options, enumerate, connection, state); status != ExitStatus::Ok) {
        return status;
    }
    const WriteOutcome written = WriteSettings(connection.link, state, settings);
    if (!written.refusal.empty()) {
        Say(written.refusal);
        return ExitStatus::ValueRefused;
    }
    if (Failed(written.result)) {
        if (!written.accepted.empty()) {
            Say(written.accepted);
        }
        return StatusOf(connection.link.LastFailure());
    }
    Print(stdout, "%s\n", msg::kSettingsApplied);
    for (const DevicePort port : kDevicePorts) {
        Print(stdout, "port %c  %s\n", Letter(port),
              DeviceText(RateInfoText(written.applied.rateErrors[Index(port)])).c_str());
    }
    return ExitStatus::Ok;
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

ExitStatus Apply(const Options& options, const PortEnumeration& enumerate) {
    const std::string& path = options.arguments.front();
    std::string error;
    const std::optional<std::string> text = ReadConfigurationFile(path, error);
    const std::optional<std::vector<Setting>> settings = text ? ParseConfiguration(*text, error) : std::nullopt;
    if (!settings) {
        Say(path + ": " + error);
        return ExitStatus::File;
    }
    return Write(options, enumerate, *settings);
}

} // namespace

ExitStatus RunCommand(const Options& options, const PortEnumeration& enumerate) {
    switch (options.command) {
    case Options::Command::List:
        return List(options, enumerate);
    case Options::Command::Get:
        return Get(options, enumerate);
    case Options::Command::Set:
        return Set(options, enumerate);
    case Options::Command::Apply:
        return Apply(options, enumerate);
    case Options::Command::Help:
    case Options::Command::Version:
        break;
    }
    return ExitStatus::Ok;
}
