#include "jobs/job.h"

#include "jobs/connection.h"
#include "jobs/failure_text.h"
#include "jobs/receipt.h"
#include "jobs/work_gate.h"
#include "protocol/identification.h"

#include <chrono>
#include <thread>

bool Claims::Claim(const std::string& identity) {
    const std::lock_guard lock(m_mutex);
    return m_claimed.insert(identity).second || m_again;
}

void Claims::Release(const std::string& identity) {
    const std::lock_guard lock(m_mutex);
    m_claimed.erase(identity);
}

void Claims::PortGone(const std::string& port) {
    Release(IdentityOf(port, {}, ""));
}

std::string Claims::IdentityOf(const std::string& port, const DeviceNames& names, const std::string& hardwareId) {
    if (!names.serialNumber.empty()) {
        return "serial " + names.serialNumber;
    }
    return hardwareId.empty() ? "port " + port : "hardware " + hardwareId;
}

namespace {

// Fails the result with `message`; `note` is the part of it that goes beyond what the link has shown.
void Fail(PortResult& result, ExitStatus status, std::string message, const std::string& note = "") {
    result.outcome = Outcome::Failed;
    result.status = status;
    result.message = std::move(message);
    if (!note.empty()) {
        result.notes.push_back(note);
    }
}

void FailWith(PortResult& result, const DeviceLink& link, ExitStatus status, const std::string& note) {
    Fail(result, status, FailureText(link, note), note);
}

// The settings the job has for this device. None when it has none for it: the result failed, or, for a device a
// search found that the receipt never wrote to, NothingToUndo or NotInReceipt, which is no failure; a device the
// user named has its undo refused.
std::optional<std::vector<Setting>> SettingsFor(const Job& job, PortResult& result, bool named) {
    if (job.action != Job::Action::Undo) {
        return job.settings;
    }
    UndoFinding finding = UndoSettings(job.undoRecords, result.names.serialNumber, result.port);
    const bool wroteNothing =
        finding.kind == UndoFinding::Kind::NothingWritten || finding.kind == UndoFinding::Kind::NoLine;
    if (wroteNothing && !named) {
        result.outcome =
            finding.kind == UndoFinding::Kind::NothingWritten ? Outcome::NothingToUndo : Outcome::NotInReceipt;
        return std::nullopt;
    }
    if (finding.kind == UndoFinding::Kind::Settings) {
        finding.error = FirstRefusal(finding.settings);
        if (finding.error.empty()) {
            return std::move(finding.settings);
        }
    }
    const std::string refusal = job.undoPath + ": " + finding.error;
    Fail(result, ExitStatus::File, refusal, refusal);
    return std::nullopt;
}

Probe Identify(DeviceLink& link, const Target& target) {
    Probe probe = ProbePort(link, target.entry.port);
    if (target.found == Target::Found::Plugged && probe.kind != Probe::Kind::Tq73 &&
        probe.kind != Probe::Kind::OtherModel) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        probe = ProbePort(link, target.entry.port);
    }
    return probe;
}

// A port where no TQ-73 answered. A named port is one that failed, said as its link said it. Any other is a
// TQ-73 that failed when it would not open (it may hold one), when it says it is one, or when its USB identity
// says so: a device that fails to answer must never pass for an absent one.
void NotFound(PortResult& result, const DeviceLink& link, const Target& target) {
    const Probe& probe = *result.probe;
    if (target.found == Target::Found::Named) {
        Fail(result, StatusOf(link.LastFailure()), FailureText(link, ""));
        return;
    }
    if (probe.kind == Probe::Kind::InUse || probe.kind == Probe::Kind::CannotOpen) {
        // The probe's message already says why the port would not open and what to do.
        Fail(result, StatusOf(link.LastFailure()), probe.message);
        return;
    }
    if (!NamesTq73(target.entry.label) && probe.model != kModelName) {
        const bool otherModel = probe.kind == Probe::Kind::OtherModel;
        result.outcome = otherModel ? Outcome::Skipped : Outcome::NoAnswer;
        result.message = otherModel ? Describe(probe) : probe.message;
        return;
    }
    Fail(result, probe.kind == Probe::Kind::OtherModel ? ExitStatus::NotTq73 : ExitStatus::ExchangeFailed,
         Describe(probe) + (probe.model == kModelName ? "" : "; its USB identity names a TQ-73"));
}

// Whether a device gets its `done` line in the receipt: every device tried does, but one whose `writing` line the
// receipt did not take, which gets no more lines.
enum class DoneLineDue { Yes, No };

// Writes what differs and reads it back, once the receipt, when there is one, has the `writing` line; when it has
// not, the device is left untouched.
DoneLineDue Write(PortResult& result, DeviceLink& link, const DeviceState& state, const std::vector<Setting>& settings,
                  const Job& job) {
    const WritePlan plan = PlanWrite(state, settings, job.choices.force);
    result.differences = plan.differences;
    if (plan.status != ExitStatus::Ok) {
        FailWith(result, link, plan.status, plan.refusal);
        return DoneLineDue::Yes;
    }
    if (plan.sent.empty()) {
        result.outcome = Outcome::AlreadyMatched;
        result.verified = true;
        result.after = state;
        return DoneLineDue::Yes;
    }
    if (job.receipt != nullptr && !job.receipt->AppendWriting(result, plan.sent)) {
        const std::string note = job.receipt->Failure() + "; the device was left as it was";
        Fail(result, ExitStatus::File, note, note);
        return DoneLineDue::No;
    }
    WriteOutcome written = SendPlan(link, state, plan, job.choices.verify);
    result.written = std::move(written.written);
    result.unanswered = std::move(written.unanswered);
    result.verified = written.verified;
    result.after = std::move(written.after);
    if (written.status != ExitStatus::Ok) {
        Fail(result, written.status, FailureText(written.failure, written.message), written.message);
    } else {
        result.outcome = result.written.empty() ? Outcome::AlreadyMatched : Outcome::Set;
    }
    return DoneLineDue::Yes;
}

// Loads the TQ-73 that answered, and does with it what the job says. Without settings (a device an undo leaves as
// it is, its outcome said already), it only loads it.
DoneLineDue Work(PortResult& result, DeviceLink& link, const Job& job, const std::vector<Setting>* settings) {
    DeviceState state;
    state.port = result.port;
    state.identity = {result.probe->firmware, result.probe->hardwareId, result.probe->model};
    if (Failed(LoadSettings(link, KeepIn(state)))) {
        FailWith(result, link, StatusOf(link.LastFailure()), "");
        return DoneLineDue::Yes;
    }
    result.before = state;
    if (settings == nullptr) {
        result.after = state;
        return DoneLineDue::Yes;
    }
    switch (job.action) {
    case Job::Action::Get:
        // Compared with nothing, a load matches.
        result.outcome = Outcome::Matches;
        break;
    case Job::Action::Diff:
        result.differences = Differences(state, *settings);
        result.outcome = result.differences.empty() ? Outcome::Matches : Outcome::Differs;
        break;
    case Job::Action::Apply:
    case Job::Action::Undo:
        return Write(result, link, state, *settings, job);
    }
    return DoneLineDue::Yes;
}

// The device's `done` line in the job's receipt, when the job writes and has one; a line that cannot be written
// fails the device.
void Record(PortResult& result, const Job& job) {
    if (!job.Writes() || job.receipt == nullptr || job.receipt->AppendDone(result)) {
        return;
    }
    const std::string note = job.receipt->Failure();
    Fail(result, Worse(result.status, ExitStatus::File), result.message + (result.message.empty() ? "" : "; ") + note,
         note);
}

// Leaves the port alone when the gate says `closed`: not started, and failed when the receipt has been given up.
// False when the gate is open.
bool LeftAlone(PortResult& result, const Job& job, WorkGate::Closed closed) {
    if (closed == WorkGate::Closed::No) {
        return false;
    }
    result.outcome = Outcome::NotStarted;
    if (closed == WorkGate::Closed::ReceiptGivenUp) {
        result.status = ExitStatus::File;
        result.message = "not asked: " + job.receipt->Failure();
    }
    return true;
}

} // namespace

std::span<const Outcome> Counted(const Job& job) {
    switch (job.action) {
    case Job::Action::Diff:
        return kDiffCounted;
    case Job::Action::Undo:
        return kUndoCounted;
    default:
        return kApplyCounted;
    }
}

PortResult RunJob(const Target& target, const Job& job) {
    const bool named = target.found == Target::Found::Named;
    PortResult result{target.entry.port, target.names};
    if (job.gate != nullptr && LeftAlone(result, job, job.gate->Why())) {
        return result;
    }
    std::optional<std::vector<Setting>> settings;
    // A named port's settings are settled before it is opened: a receipt without a line for it touches nothing.
    if (named && !(settings = SettingsFor(job, result, named))) {
        return result;
    }
    Connection connection(target.entry.port, job.trace,
                          named ? Connection::Failures::Shown : Connection::Failures::Quiet, job.listener);
    DeviceLink& link = connection.link;
    result.probe = Identify(link, target);
    if (result.probe->kind != Probe::Kind::Tq73) {
        NotFound(result, link, target);
        if (result.outcome == Outcome::Failed) {
            Record(result, job);
        }
        return result;
    }
    const std::string identity = Claims::IdentityOf(result.port, result.names, result.probe->hardwareId);
    if (job.claims != nullptr && !job.claims->Claim(identity)) {
        result.outcome = Outcome::DoneBefore;
    } else if (job.gate != nullptr && LeftAlone(result, job, job.gate->Begin())) {
        if (job.claims != nullptr) {
            job.claims->Release(identity);
        }
    } else {
        if (!settings) {
            settings = SettingsFor(job, result, named);
        }
        const bool leftAsItIs = result.outcome == Outcome::NothingToUndo || result.outcome == Outcome::NotInReceipt;
        const DoneLineDue done =
            settings || leftAsItIs ? Work(result, link, job, settings ? &*settings : nullptr) : DoneLineDue::Yes;
        if (done == DoneLineDue::Yes) {
            Record(result, job);
        }
        if (job.claims != nullptr && result.outcome == Outcome::Failed) {
            job.claims->Release(identity);
        }
    }
    link.ClosePort();
    return result;
}
