/*
 * Finds out what answers on serial ports. ProbePort opens a port, asks GINF and sorts the result
 * into a Probe kind. The port stays open only for a TQ-73, so the caller can go on working on it.
 * ProbeEach runs ProbePort for the chosen ports on a WorkerPool, starting them in AskingOrder. It
 * reports the results in port order through a callback. kKindWords gives each kind its JSON word
 * and the prefix Describe puts before a failure message.
 */
#include "jobs/probe.h"

#include "device/load_device.h"
#include "jobs/connection.h"
#include "jobs/failure_text.h"
#include "jobs/system_text.h"
#include "jobs/worker_pool.h"
#include "link/open_advice.h"
#include "link/serial_port.h"
#include "ports/preferred_port.h"
#include "protocol/identification.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

namespace {

// In the order of Probe::Kind: its name for JSON, and what Describe puts before the message of a port where no
// TQ-73 answered.
constexpr std::pair<std::string_view, std::string_view> kKindWords[] = {{"tq73", ""},
                                                                        {"other-model", ""},
                                                                        {"no-answer", "no answer: "},
                                                                        {"failed", "no TQ-73 answer: "},
                                                                        {"in-use", "in use by another program: "},
                                                                        {"cannot-open", "cannot be opened: "}};

} // namespace

// Matches the model name only as a whole word: it must stand at an end of the label or next to a
// character that is not alphanumeric. If the name is followed by a digit, that occurrence is
// skipped and the search goes on.
bool NamesTq73(std::string_view label) {
    const std::string_view model = kModelName;
    for (std::size_t at = label.find(model); at != std::string_view::npos; at = label.find(model, at + 1)) {
        const std::size_t end = at + model.size();
        // The cast to unsigned char keeps isalnum defined for bytes above 127.
        const bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(label[at - 1]));
        const bool wordEnd = end == label.size() || !std::isalnum(static_cast<unsigned char>(label[end]));
        if (wordStart && wordEnd) {
            return true;
        }
    }
    return false;
}

std::vector<std::size_t> AskingOrder(const std::vector<const PortEntry*>& ports) {
    std::vector<std::size_t> order(ports.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_partition keeps the list order within each group. Labels [TQ-73, other, TQ-73, other]
    // give the order [1, 3, 0, 2].
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return !NamesTq73(ports[i]->label); });
    return order;
}

std::vector<const PortEntry*> PortsToProbe(const PortTable& table, bool allPorts) {
    // Without allPorts only USB ports are asked. With it, every entry of the table is asked.
    if (!allPorts) {
        return UsbPorts(table);
    }
    std::vector<const PortEntry*> ports;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        ports.push_back(table.At(i));
    }
    return ports;
}

Probe ProbePort(DeviceLink& link, const std::string& port) {
    Probe probe;
    // When the port cannot be opened, there is nothing to close. The failure's code decides
    // between InUse and CannotOpen.
    if (Failed(link.OpenPort(port))) {
        const Report& failure = *link.LastFailure();
        probe.kind = HeldByAnother(failure.code) ? Probe::Kind::InUse : Probe::Kind::CannotOpen;
        probe.message = WithOpenAdvice(OneLine(failure), port, failure.code);
        return probe;
    }
    DeviceIdentity identity;
    const Result identified = IdentifyDevice(link, identity);
    // Model and hardware id are kept even when identification fails, so a device of another model
    // can still be named.
    probe.model = std::move(identity.model);
    probe.hardwareId = std::move(identity.hardwareId);
    if (!Failed(identified)) {
        probe.kind = Probe::Kind::Tq73;
        probe.firmware = std::move(identity.firmwareText);
        return probe;
    }
    // The failure is copied before ClosePort, and every result that is not a TQ-73 leaves the port
    // closed.
    const Report failure = *link.LastFailure();
    link.ClosePort();
    if (failure.kind == Report::Kind::UnsupportedDevice) {
        probe.kind = Probe::Kind::OtherModel;
        // The model name matched but the device was still unsupported, so the reply lacked its
        // firmware.
        if (probe.model == kModelName) {
            probe.message = "its answer has no firmware field";
        }
        return probe;
    }
    // A time-out means nothing answered. Any other failure means something answered wrongly or the
    // I/O failed.
    probe.kind = failure.kind == Report::Kind::TimedOut ? Probe::Kind::NoAnswer : Probe::Kind::Failed;
    probe.message = OneLine(failure);
    return probe;
}

std::string_view JsonWord(Probe::Kind kind) {
    return kKindWords[static_cast<std::size_t>(kind)].first;
}

std::string Describe(const Probe& probe) {
    if (probe.kind == Probe::Kind::Tq73) {
        return std::string(kModelName) + ", " + DeviceText(probe.firmware) + ", " + DeviceText(probe.hardwareId);
    }
    if (probe.kind == Probe::Kind::OtherModel) {
        return "not a TQ-73: it answers as \"" + DeviceText(probe.model) + "\"" +
               (probe.message.empty() ? "" : ", " + probe.message);
    }
    // Tq73 and OtherModel return earlier, so only the failure kinds use their table prefix.
    return std::string(kKindWords[static_cast<std::size_t>(probe.kind)].second) + probe.message;
}

void ProbeEach(const std::vector<const PortEntry*>& ports, const std::vector<const PortEntry*>& asked,
               const Asking& asking, const std::function<void(std::size_t index, const std::optional<Probe>&)>& told) {
    // A port that is not in `asked` keeps an empty optional, which `told` receives as "not asked".
    std::vector<std::optional<Probe>> probes(ports.size());
    std::vector<std::size_t> tasks(ports.size());
    WorkerPool pool;
    for (const std::size_t index : AskingOrder(ports)) {
        // The task captures by reference: `probes`, `ports`, `asked` and `asking` outlive it,
        // because every task is awaited below. Each task writes only its own index. The task
        // handle is stored at the port's index, although tasks are added in asking order.
        tasks[index] = pool.Add([&, index] {
            if (std::ranges::find(asked, ports[index]) != asked.end()) {
                // Failures are quiet, and even a TQ-73 is closed right after, so each port is left
                // as it was found.
                Connection connection(ports[index]->port, asking.trace, Connection::Failures::Quiet, asking.listener);
                probes[index] = ProbePort(connection.link, ports[index]->port);
                connection.link.ClosePort();
            }
        });
    }
    // Awaiting in port order makes `told` run in port order, each call as soon as that port and
    // all before it are done, even if later ports finish first.
    for (std::size_t index = 0; index < ports.size(); ++index) {
        pool.Await(tasks[index]);
        told(index, probes[index]);
    }
}
