#pragma once

// The cases of the real tq73ctl that run alike on Linux (in a umockdev testbed) and on Windows (tq73ctl.exe under
// Wine): each against one of the simulated TQ-73s of tests/link/simulators.cmake, which the enumeration finds as
// the one USB serial port, with port B at 38400,7,E,2,H and Xon/Xoff 01,7F so that a mix-up of the ports shows.
// Where the systems differ the texts hold a placeholder, which each system's test fills in (Filled):
//   {port}           the system's name of the simulator's port (ttyACM0, COM19)
//   {path}           another way to name it (/dev/ttyACM0, \\.\COM19)
//   {missing}        a port that does not exist
//   {missing-error}  the system's description of its error code 2, with which opening that port fails
//   {file}           a file that holds the case's `file` text
//   {receipt}        a file that does not exist before the case

#include "tests/support/exchanges.h"
#include "text/messages.h"

#include <ostream>
#include <string>
#include <vector>

struct Tq73ctlCase {
    const char* name;
    const char* simulator;
    std::vector<std::string> args;
    int status;
    // Texts that standard output and standard error must hold, with LF line ends.
    std::vector<std::string> out;
    std::vector<std::string> err;
    // The commands the device receives, in order.
    std::vector<std::string> commands;
    // The text of {file}.
    std::string file{};
    // A run before the case's own, which must end with status 0; the commands it sends come first.
    std::vector<std::string> first{};

    friend void PrintTo(const Tq73ctlCase& c, std::ostream* os) { *os << c.name; }
};

struct SystemNames {
    std::string port;
    std::string path;
    std::string missing;
    std::string missingError;
    std::string file{};
    std::string receipt{};
};

inline std::string Filled(std::string text, const SystemNames& names) {
    const std::pair<std::string, const std::string*> fills[] = {
        {"{port}", &names.port},       {"{path}", &names.path},
        {"{missing}", &names.missing}, {"{missing-error}", &names.missingError},
        {"{file}", &names.file},       {"{receipt}", &names.receipt}};
    for (const auto& [placeholder, value] : fills) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value->size())) {
            text.replace(at, placeholder.size(), *value);
        }
    }
    return text;
}

inline std::vector<std::string> Filled(std::vector<std::string> texts, const SystemNames& names) {
    for (std::string& text : texts) {
        text = Filled(std::move(text), names);
    }
    return texts;
}

namespace tq73ctl_cases {

using Strings = std::vector<std::string>;

inline Strings Then(Strings commands, const Strings& more) {
    commands.insert(commands.end(), more.begin(), more.end());
    return commands;
}

// A configuration file of these port objects.
inline std::string File(const std::string& ports) {
    return R"({"format": "tq73ctl", "version": 1, )" + ports + "}";
}

} // namespace tq73ctl_cases

inline const std::vector<Tq73ctlCase> kTq73ctlCases = [] {
    using namespace tq73ctl_cases;
    return std::vector<Tq73ctlCase>{
        {"List", "Tq73ctl", {"list"}, 0, {"* {port}  TQ-73 USB Serial Device ({port})\n"}, {}, {}},
        {"ListJson", "Tq73ctl", {"list", "--json"}, 0, {R"("port": "{port}")", R"("preferred": true)"}, {}, {}},
        {"Get",
         "Tq73ctl",
         {"get"},
         0,
         {"port      {port}\n", "Firmware Version 1.23", "TQ73-0001",
          "port A 9600     8     N       1     N     11   13    0.00 %\n",
          "port B 38400    7     E       2     H     01   7F    0.00 %\n"},
         {},
         kLoad},
        {"GetByPath",
         "Tq73ctl",
         {"get", "-p", "{path}", "--json"},
         0,
         {R"("format": "tq73ctl")", R"("hardwareId": "TQ73-0001")"},
         {},
         kLoad},
        {"Trace", "Tq73ctl", {"get", "--trace"}, 0, {}, {"> GINF\n< OKTQ-73,TQ73-0001,123\\r\n> GBRTA\n"}, kLoad},
        {"Set",
         "Tq73ctl",
         {"set", "a.rate=38400", "b.parity=O", "a.xon=a"},
         0,
         {"a.rate  9600 -> 38400\na.xon  11 -> a\nb.parity  E -> O\n", std::string(msg::kSettingsApplied) + "\n",
          "port A  38400 bps (0.00 %)\nport B  38400 bps (0.00 %)\n",
          "verified: the device reports what was written\n"},
         {},
         Then(kLoad, {"SBRTA,38400,8,N,1,N", "SBRTB,38400,7,O,2,H", "SXCHA,0A,13", "GBRTA", "GBRTB", "GXCHA"})},
        // With --json, the run's document, whatever became of the port.
        {"SetAsJson",
         "Tq73ctl",
         {"set", "--json", "a.rate=19200"},
         0,
         {R"("format": "tq73ctl-run")", R"("outcome": "set")", R"("SBRTA,19200,8,N,1,N")", R"("verified": true)",
          R"("rate": "19200")"},
         {},
         Then(kLoad, {"SBRTA,19200,8,N,1,N", "GBRTA"})},
        {"SetAsJsonFailsHalfWay",
         "Tq73ctlHalfWay",
         {"set", "--json", "--force", "a.rate=19200"},
         6,
         {R"("status": 6,)", R"("outcome": "failed")", R"("SBRTB,38400,7,E,2,H")", R"("verified": false)"},
         {"code: 8"},
         Then(kLoad, {"SBRTA,19200,8,N,1,N", "SBRTB,38400,7,E,2,H", "SXCHA,11,13"})},
        {"SetRateOutOfRangeSendsNothing",
         "Tq73ctl",
         {"set", "a.rate=100"},
         8,
         {},
         {"a.rate: 通信速度は 200 - 1000000 の範囲で設定してください。\n"},
         {}},
        {"SetWrongCodeSendsNothing", "Tq73ctl", {"set", "b.flow=X"}, 8, {}, {"b.flow takes N, H or S"}, {}},
        {"SetSevenNoneOneWritesNothing", "Tq73ctl", {"set", "a.data=7"}, 8, {}, {msg::kSevenNoneOneRefused}, kLoad},
        {"SetBadWordIsUsage", "Tq73ctl", {"set", "a.speed=1"}, 2, {}, {"a.speed=1"}, {}},
        // Not Windows' own style of option, which would take /p for -p.
        {"SlashIsNoOption", "Tq73ctl", {"get", "/p", "{port}"}, 2, {}, {"/p", "Try 'tq73ctl get --help'."}, {}},
        {"SetFailsHalfWay",
         "Tq73ctlHalfWay",
         {"set", "--force", "a.rate=19200"},
         6,
         {},
         {"code: 8", "accepted SBRTA, SBRTB and no more"},
         Then(kLoad, {"SBRTA,19200,8,N,1,N", "SBRTB,38400,7,E,2,H", "SXCHA,11,13"})},
        {"Silent", "Silent", {"get"}, 6, {}, {msg::kNothingReceived}, {"GINF"}},
        {"AnotherModel", "Tq73ctlOtherModel", {"get"}, 7, {}, {msg::kUnsupportedDevice}, {"GINF"}},
        {"NoSuchPort",
         "Tq73ctl",
         {"get", "-p", "{missing}"},
         5,
         {},
         {"tq73ctl: 指定のCOMポートに接続できませんでした。\ncode: 2\ntq73ctl: {missing-error}\n"},
         {}},
        {"NoCommand", "Tq73ctl", {"--trace"}, 2, {}, {"tq73ctl --help"}, {}},
        // Settings are compared as values; only what differs is written, and what is written is read back.
        {"DiffNothingToChange",
         "Tq73ctl",
         {"diff", "{file}"},
         0,
         {},
         {},
         kLoad,
         File(R"("a": {"rate": " 009600", "xon": "11"}, "b": {"xoff": "7f", "flow": "H"})")},
        {"DiffOneSetting",
         "Tq73ctl",
         {"diff", "{file}"},
         1,
         {"a.parity  N -> E\n"},
         {},
         kLoad,
         File(R"("a": {"parity": "E", "stop": "1"})")},
        {"DiffBothPorts",
         "Tq73ctl",
         {"diff", "-p", "{port}", "{file}"},
         1,
         {"a.rate  9600 -> 19200\na.xoff  13 -> 14\nb.data  7 -> 8\n"},
         {},
         kLoad,
         File(R"("b": {"data": "8"}, "a": {"xoff": "14", "rate": 19200})")},
        {"DiffPortBOnlyAsJson",
         "Tq73ctl",
         {"diff", "--json", "{file}"},
         1,
         {R"("format": "tq73ctl-run")", R"("port": "{port}")", R"("setting": "b.flow",)", R"("device": "H",)",
          R"("wanted": "N")", R"("outcome": "differs")"},
         {},
         kLoad,
         File(R"("b": {"flow": "N"})")},
        {"SetWritesOnlyTheCommandThatChanges",
         "Tq73ctl",
         {"set", "b.xoff=14"},
         0,
         {"b.xoff  7F -> 14\n", "verified"},
         {},
         Then(kLoad, {"SXCHB,01,14", "GXCHB"})},
        {"ApplyWithNothingToChangeWritesNothing",
         "Tq73ctl",
         {"apply", "{file}"},
         0,
         {"nothing to change"},
         {},
         kLoad,
         File(R"("a": {"rate": "9600"}, "b": {"parity": "E"})")},
        {"ForceWritesAllFour",
         "Tq73ctl",
         {"set", "--force", "a.rate=9600"},
         0,
         {std::string(msg::kSettingsApplied) + "\n"},
         {},
         Then(kLoad, {"SBRTA,9600,8,N,1,N", "SBRTB,38400,7,E,2,H", "SXCHA,11,13", "SXCHB,01,7F", "GBRTA", "GBRTB",
                      "GXCHA", "GXCHB"})},
        {"ASettingTheDeviceDoesNotKeepFailsItsReadBack",
         "Tq73ctlKeepsLineA",
         {"set", "a.parity=E", "b.stop=1"},
         9,
         {},
         {"tq73ctl: a.parity: wrote E, the device reports N\n"},
         Then(kLoad, {"SBRTA,9600,8,E,1,N", "SBRTB,38400,7,E,1,H", "GBRTA", "GBRTB"})},
        {"NoVerifyTakesTheDevicesWord",
         "Tq73ctlKeepsLineA",
         {"set", "--no-verify", "a.parity=E"},
         0,
         {"not read back (--no-verify)\n"},
         {},
         Then(kLoad, {"SBRTA,9600,8,E,1,N"})},
        {"UndoPutsBackWhatTheReceiptFound",
         "Tq73ctl",
         {"apply", "--undo", "{receipt}"},
         0,
         {"a.rate  38400 -> 9600\n", "b.parity  O -> E\n", "verified"},
         {},
         Then(Then(kLoad, {"SBRTA,38400,8,N,1,N", "SBRTB,38400,7,O,2,H", "GBRTA", "GBRTB"}),
              Then(kLoad, {"SBRTA,9600,8,N,1,N", "SBRTB,38400,7,E,2,H", "GBRTA", "GBRTB"})),
         File(R"("a": {"rate": "38400"}, "b": {"parity": "O"})"),
         {"apply", "--receipt", "{receipt}", "{file}"}},
        {"UndoRefusesADeviceTheReceiptHasNoLineFor",
         "Tq73ctl",
         {"apply", "--undo", "{file}"},
         3,
         {},
         {"has no line for the device"},
         {},
         R"({"time": "2026-12-01T09:00:00Z", "port": "elsewhere", "serial": "SOMEONE-ELSE", "before": {}})"
         "\n"},
        // The port is failed before it is asked anything: its document says so, with no probe.
        {"UndoAsJsonRefusesADeviceTheReceiptHasNoLineFor",
         "Tq73ctl",
         {"apply", "--undo", "{file}", "--json"},
         3,
         {R"("status": 3,)", R"("probe": null,)", R"("outcome": "failed",)", R"("failed": 1,)"},
         {"has no line for the device"},
         {},
         R"({"time": "2026-12-01T09:00:00Z", "port": "elsewhere", "serial": "SOMEONE-ELSE", "before": {}})"
         "\n"},
    };
}();
