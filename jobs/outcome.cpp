/*
 * Gives each Outcome its words for a port's line and for JSON from one table indexed by the enum's
 * value, and tallies the ports of a run. A Tally counts each outcome and keeps the worst status it
 * was given. From these it derives the TQ-73 count, the run's status and the counts line.
 */
#include "jobs/outcome.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace {

// The same outcome is spelled two ways: with spaces for people and hyphenated for JSON keys.
struct OutcomeWords {
    std::string_view line; // in a port's line and in a counts line
    std::string_view json; // in JSON, as a port's outcome and as the key of its count
};

// In the order of Outcome.
constexpr std::array<OutcomeWords, kOutcomes> kWords = {{
    {"set", "set"},
    {"already matched", "already-matched"},
    {"nothing to undo", "nothing-to-undo"},
    {"not in this receipt", "not-in-receipt"},
    {"differs", "differs"},
    {"matches", "matches"},
    {"done before in this run", "done-before"},
    {"failed", "failed"},
    {"no answer", "no-answer"},
    {"skipped", "skipped"},
    {"not started", "not-started"},
}};

const OutcomeWords& WordsOf(Outcome outcome) {
    // The enum's value indexes the table, so the entries of kWords must follow the order of
    // Outcome.
    return kWords[static_cast<std::size_t>(outcome)];
}

} // namespace

std::string_view LineWord(Outcome outcome) {
    return WordsOf(outcome).line;
}

std::string_view JsonWord(Outcome outcome) {
    return WordsOf(outcome).json;
}

bool IsTq73(Outcome outcome) {
    return outcome != Outcome::DoneBefore && outcome != Outcome::NoAnswer && outcome != Outcome::Skipped &&
           outcome != Outcome::NotStarted;
}

void Tally::Add(Outcome outcome, ExitStatus status) {
    // The worst status is kept as ports are added, so Status needs no second pass.
    ++m_counts[static_cast<std::size_t>(outcome)];
    m_worst = Worse(m_worst, status);
}

int Tally::Tq73s() const {
    int tq73s = 0;
    for (std::size_t i = 0; i < kOutcomes; ++i) {
        // Each count whose outcome passes IsTq73 is summed. DoneBefore, NoAnswer, Skipped and
        // NotStarted are left out.
        tq73s += IsTq73(static_cast<Outcome>(i)) ? m_counts[i] : 0;
    }
    return tq73s;
}

ExitStatus Tally::Status() const {
    // A Differs outcome raises an Ok run to Differs even when its port's own status was Ok. A
    // worse status seen earlier still wins.
    return Count(Outcome::Differs) > 0 ? Worse(m_worst, ExitStatus::Differs) : m_worst;
}

std::string Tally::CountsLine(std::span<const Outcome> counted) const {
    std::vector<std::string> counts(counted.size());
    // Counts {3 Set, 1 Failed} with counted {Set, Failed} give "3 set, 1 failed".
    std::ranges::transform(counted, counts.begin(),
                           [this](Outcome outcome) { return fmt::format("{} {}", Count(outcome), LineWord(outcome)); });
    return fmt::format("{}", fmt::join(counts, ", "));
}

std::string LineText(Outcome outcome, bool verified, ExitStatus status, const std::string& message) {
    std::string line(LineWord(outcome));
    // "verified" is added only to Set, because other outcomes wrote nothing to verify.
    if (outcome == Outcome::Set && verified) {
        line += ", verified";
    }
    // Failed with status 6 and message "x" gives "failed (6): x". An Ok status adds no number.
    if (status != ExitStatus::Ok) {
        line += " (" + std::to_string(static_cast<int>(status)) + ")";
    }
    return line + (message.empty() ? "" : ": " + message);
}
