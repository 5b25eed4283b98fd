/*
 * Turns bytes from the serial line into reply lines for the simulated device, applying the
 * configured faults and keeping a transcript. Receive feeds each byte to the line assembler and,
 * for every completed command, records it, asks Answer for the reply unless the device is silent,
 * adds CR or CR LF, records the reply and returns it with any one-time lateness. Answer takes its
 * reply from the first of these that applies: a configured error, a canned reply, a throwaway copy
 * of the model for ignored words, or the real model. Every public member takes the one mutex.
 */
#include "sim/device.h"

#include "sim/device_error.h"
#include "sim/reply_faults.h"

#include <utility>

namespace tq73sim {
namespace {

std::string CommandWord(const std::string& line) {
    // With no comma, find gives npos and substr keeps the whole line: "GINF" stays "GINF", and
    // "SBRTA,9600,8,N,1,N" gives "SBRTA".
    return line.substr(0, line.find(','));
}

} // namespace

Device::Device(Identity identity) : m_model(std::move(identity)) {}

std::vector<Reply> Device::Receive(std::string_view bytes) {
    std::lock_guard lock(m_mutex);
    std::vector<Reply> out;
    for (const char byte : bytes) {
        const std::optional<CommandLine> line = m_assembler.Push(byte);
        if (!line) {
            continue;
        }
        // Recorded before the silent check, so a silent device still shows in its transcript what
        // it was sent.
        Record(Received(line->text));
        if (m_faults.silent) {
            continue;
        }
        // The lateness is taken before the answer is built, so it is used up even when the reply
        // is an error or a canned line.
        Reply reply{.late = TakeLateness(*line), .bytes = Answer(*line) + (m_faults.trailingLf ? "\r\n" : "\r")};
        Record(Sent(reply.bytes));
        out.push_back(std::move(reply));
    }
    return out;
}

std::chrono::milliseconds Device::TakeLateness(const CommandLine& line) {
    // A silent device never gets here, so its lateness faults stay in place until it answers
    // again.
    const auto late = m_faults.late.find(CommandWord(line.text));
    if (late == m_faults.late.end()) {
        return std::chrono::milliseconds::zero();
    }
    const std::chrono::milliseconds lateness = late->second;
    // Erasing the entry makes the fault once-only: the next reply to the same word comes on time.
    m_faults.late.erase(late);
    return lateness;
}

std::string Device::Answer(const CommandLine& line) {
    if (line.tooLong) {
        // Returned straight away, so neither the fault maps nor the short and long reply faults
        // touch an overlong line.
        return ErrorReply(DeviceError::LineTooLong);
    }
    const std::string word = CommandWord(line.text);
    std::string reply;
    if (const auto error = m_faults.errors.find(word); error != m_faults.errors.end()) {
        reply = ErrorReply(error->second);
    } else if (const auto canned = m_faults.replies.find(word); canned != m_faults.replies.end()) {
        reply = canned->second;
    } else if (m_faults.ignored.contains(word)) {
        // The command runs on a copy that is thrown away, so the reply reads as if carried out
        // while m_model keeps its old settings.
        reply = DeviceModel(m_model).Execute(line.text);
    } else {
        reply = m_model.Execute(line.text);
    }
    // Applied after whichever source gave the reply, so error and canned replies lose their last
    // field too.
    if (m_faults.shortReplies.contains(word)) {
        reply = WithoutLastField(reply);
    }
    return m_faults.longReply ? Lengthened(reply) : reply;
}

void Device::Record(WireLine line) {
    if (m_listener) {
        // The listener sees the line before it is appended, while the caller still holds m_mutex.
        m_listener(line);
    }
    m_transcript.push_back(std::move(line));
}

Faults Device::faults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void Device::SetFaults(Faults faults) {
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

Identity Device::identity() const {
    std::lock_guard lock(m_mutex);
    return m_model.identity();
}

void Device::SetIdentity(Identity identity) {
    std::lock_guard lock(m_mutex);
    m_model.SetIdentity(std::move(identity));
}

PortSettings Device::settings(Port port) const {
    std::lock_guard lock(m_mutex);
    return m_model.settings(port);
}

Transcript Device::transcript() const {
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

void Device::ClearTranscript() {
    std::lock_guard lock(m_mutex);
    m_transcript.clear();
}

void Device::SetListener(std::function<void(const WireLine&)> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

} // namespace tq73sim
