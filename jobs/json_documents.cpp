/*
 * Builds the JSON documents the commands print: configurations, differences, port results, listed
 * ports, run summaries and watch lines. Every document starts from DocumentHead, and ordered_json
 * keeps keys in the order they are inserted, so "format" and "version" come first and a port's
 * keys keep the order the header gives. The to_json overloads let nlohmann convert nested values
 * on assignment. For example, `document["ports"] = ports` converts each PortResult, and a result's
 * before and after become full Configuration documents, each with its own head.
 */
#include "jobs/json_documents.h"

#include "jobs/probe.h"
#include "jobs/system_text.h"

using json = nlohmann::ordered_json;

namespace {

// One device port's line settings and its flow characters as a flat object, each value passed
// through DeviceText.
json PortSettingsJson(const LineSettings& line, const FlowCharacters& characters) {
    return {{"rate", DeviceText(line.rate)},       {"data", DeviceText(line.dataBits)},
            {"parity", DeviceText(line.parity)},   {"stop", DeviceText(line.stopBits)},
            {"flow", DeviceText(line.flow)},       {"xon", DeviceText(characters.xon)},
            {"xoff", DeviceText(characters.xoff)}, {"rateError", DeviceText(line.rateError)}};
}

json ConfigurationOrNull(const std::optional<DeviceState>& state, const DeviceNames& names) {
    // An unknown state is written as an explicit null, so the key is always present.
    return state ? json(Configuration{*state, names}) : json(nullptr);
}

// What answered on the port: its kind, null when the port was not asked, and the device's model, firmware and
// hardware id, empty where it gave none.
void AddProbe(json& object, const std::optional<Probe>& probe) {
    // All four keys are written even without a probe, so a port's key order is the same whether or
    // not it was asked.
    object["probe"] = probe ? json(JsonWord(probe->kind)) : json(nullptr);
    object["model"] = probe ? DeviceText(probe->model) : "";
    object["firmware"] = probe ? DeviceText(probe->firmware) : "";
    object["hardwareId"] = probe ? DeviceText(probe->hardwareId) : "";
}

// {"set": 3, "already-matched": 1, ...}.
json CountsJson(const Tally& tally, std::span<const Outcome> counted) {
    // Starting from an empty object makes an empty `counted` give {} rather than null.
    json counts = json::object();
    for (const Outcome outcome : counted) {
        // Keys follow the order of `counted`, so they match the order of the counts line.
        counts[std::string(JsonWord(outcome))] = tally.Count(outcome);
    }
    return counts;
}

} // namespace

json DocumentHead(DocumentKind kind) {
    return {{"format", kind.format}, {"version", kind.version}};
}

void to_json(json& document, const Configuration& configuration) {
    const DeviceState& state = configuration.state;
    // Assigning the head replaces anything `document` held, and it must come first so format and
    // version lead.
    document = DocumentHead(kConfigurationDocument);
    document["device"] = {{"port", state.port},
                          {"serial", configuration.names.serialNumber},
                          {"link", configuration.names.lastingPort},
                          {"firmware", DeviceText(state.identity.firmwareText)},
                          {"hardwareId", DeviceText(state.identity.hardwareId)}};
    // Each device port becomes its own object, keyed by Key(port), and settings and characters are
    // taken at the same Index.
    for (const DevicePort port : kDevicePorts) {
        document[std::string(Key(port))] = PortSettingsJson(state.lines[Index(port)], state.characters[Index(port)]);
    }
}

void to_json(json& object, const Difference& difference) {
    object = {{"setting", SettingName(difference.port, difference.field)},
              {"device", difference.device},
              {"wanted", difference.wanted}};
}

void to_json(json& object, const PortResult& result) {
    // Assignment sets port, serial and link first, and the keys after follow in the header's
    // order: probe, model, firmware, hardwareId, outcome and so on.
    object = {{"port", result.port}, {"serial", result.names.serialNumber}, {"link", result.names.lastingPort}};
    AddProbe(object, result.probe);
    object["outcome"] = JsonWord(result.outcome);
    object["status"] = static_cast<int>(result.status);
    object["message"] = result.message;
    object["differences"] = result.differences;
    object["written"] = result.written;
    // No unanswered command gives null, not an empty string.
    object["unanswered"] = result.unanswered.empty() ? json(nullptr) : json(result.unanswered);
    object["verified"] = result.verified;
    object["before"] = ConfigurationOrNull(result.before, result.names);
    object["after"] = ConfigurationOrNull(result.after, result.names);
}

void to_json(json& object, const ListedPort& port) {
    object = {{"port", port.entry.port}, {"label", port.entry.label}, {"preferred", port.preferred}};
    // Without --probe a port has only port, label and preferred. A port that was probed but not
    // asked gets a null probe and an empty message.
    if (port.probed) {
        object["serial"] = port.names.serialNumber;
        object["link"] = port.names.lastingPort;
        AddProbe(object, port.probe);
        object["message"] = port.probe ? port.probe->message : "";
    }
}

json RunJson(ExitStatus status, const Tally& tally, std::span<const Outcome> counted,
             const std::vector<PortResult>& ports) {
    json document = DocumentHead(kRunDocument);
    document["status"] = static_cast<int>(status);
    document["counts"] = CountsJson(tally, counted);
    document["ports"] = ports;
    return document;
}

json WatchDeviceJson(const PortResult& result, double seconds) {
    json line = DocumentHead(kWatchDocument);
    line["event"] = "device";
    // update appends the result's keys after "event", and it overwrites none of the head's keys
    // because a port result has none of them. "seconds" comes last.
    line.update(json(result));
    line["seconds"] = seconds;
    return line;
}

json WatchEndJson(const Tally& tally) {
    json line = DocumentHead(kWatchDocument);
    line["event"] = "end";
    // The status goes through Tally::Status, so a TQ-73 that differs raises it, and "done" counts
    // only the TQ-73s that were worked on.
    line["status"] = static_cast<int>(tally.Status());
    line["done"] = tally.Tq73s();
    line["counts"] = CountsJson(tally, kWatchCounted);
    return line;
}
