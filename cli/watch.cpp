// tq73ctl watch.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/port_lines.h"
#include "cli/stop_signals.h"
#include "jobs/json_documents.h"
#include "jobs/watch_loop.h"

#include <fmt/format.h>

#include <cstdio>

namespace watch_command {

// One line per device as it is done, and after each TQ-73 the running count; or a JSON line per device.
class PrintingWatchListener : public WatchListener {
public:
    explicit PrintingWatchListener(bool json) : m_json(json) {}

    // Called once per device when it is done. In text mode the port line ends with the seconds to
    // two places ("  3.14 s"). The running count follows only when the outcome was a TQ-73, so a
    // port that never answered as one adds no count line. The flush after each device lets a pipe
    // or log see each line as it happens rather than at the end of the watch.
    void DeviceDone(const PortResult& result, double seconds, const Tally& tally) override {
        if (m_json) {
            PrintJsonLine(WatchDeviceJson(result, seconds));
        } else {
            PrintPortLine(result, {}, fmt::format("  {:.2f} s", seconds));
            if (IsTq73(result.outcome)) {
                Print(stdout, "{} done: {}\n", tally.Tq73s(), tally.CountsLine(kWatchCounted));
            }
        }
        std::fflush(stdout);
    }

    // Output that cannot be written stops it as a first stop signal does.
    bool StopAsked() override { return ::StopAsked() || OutputFailed(); }

private:
    bool m_json;
};

// The job is prepared from FILE first, so a refusal ends the command before signal handling
// changes or any port is watched. StopGentlyOnStopSignals comes before Watch starts, so Ctrl-C
// then only makes StopAsked true, which the listener passes to Watch. The banner goes through
// PrintError, which keeps stdout for device lines. The command's status is the tally's.
ExitStatus RunWatch(const Options& options, const PortEnumeration& enumerate) {
    ExitStatus refusal = ExitStatus::Ok;
    const std::optional<PreparedJob> prepared = PrepareJob(options, Job::Action::Apply, SettingsFrom::File, refusal);
    if (!prepared) {
        return refusal;
    }
    StopGentlyOnStopSignals();
    PrintError(fmt::format("watching for TQ-73s{}; Ctrl-C ends",
                           options.count ? fmt::format(" until {} are done", *options.count) : ""));
    PrintingWatchListener listener(options.json);
    const Tally tally = Watch({options.allPorts, options.again}, enumerate, prepared->job, listener);
    if (options.json) {
        PrintJsonLine(WatchEndJson(tally));
    } else {
        Print(stdout, "watch ended: {}\n", tally.CountsLine(kWatchCounted));
    }
    return tally.Status();
}

constexpr const OptionDefinition* kOptions[] = {&option::kAllPorts, &option::kCount, &option::kAgain,
                                                &option::kJson,     &option::kForce, &option::kNoVerify,
                                                &option::kReceipt};
constexpr std::string_view kExamples[] = {"watch --receipt line.jsonl ref.json  set each TQ-73 plugged in"};

} // namespace watch_command

extern constinit const CommandDefinition kWatchCommand{
    .name = "watch",
    .description =
        "a production line: applies FILE to every TQ-73 present and to each plugged in afterwards, as apply --all "
        "does, several at once, one line per device as it is done and a running count. A device is known by its "
        "USB serial number (else its hardware id, else its port) and done once per run, unless --again; one that "
        "failed is tried again when plugged in again. Ends once --count N TQ-73s have been begun on and are done "
        "(one done before in this run, or a port that never answered as a TQ-73, is not counted), or on Ctrl-C "
        "once the devices at work are done, with a summary line",
    .options = watch_command::kOptions,
    .rules = {},
    .operands = {"FILE"},
    .examples = watch_command::kExamples,
    .run = watch_command::RunWatch,
};
