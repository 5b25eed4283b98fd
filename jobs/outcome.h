#pragma once

#include "jobs/exit_status.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// What became of one port. Each outcome's words stand in one table (outcome.cpp).
enum class Outcome {
    Set,            // apply: a TQ-73 that was set
    AlreadyMatched, // apply: a TQ-73 that already held the settings
    NothingToUndo,  // apply --undo --all: a TQ-73 whose lines in the receipt wrote nothing to it, left as it is
    NotInReceipt,   // apply --undo --all: a TQ-73 the receipt has no line for, left as it is
    Differs,        // diff: a TQ-73 whose settings differ
    Matches,        // diff: a TQ-73 that holds the settings; get: a TQ-73 that was loaded
    DoneBefore,     // watch: a TQ-73 done before in this run, left alone
    Failed,         // a TQ-73 that was not done, or a port that could not be asked
    NoAnswer,       // a port whose USB identity names no TQ-73, and where none answered
    Skipped,        // a device of another model
    NotStarted,     // a port left alone: the receipt can no longer be written, or watch has its --count
};
inline constexpr std::size_t kOutcomes = 11;

// "already matched": as a port's line and a counts line say it.
std::string_view LineWord(Outcome outcome);
// "already-matched": as JSON says it, a port's outcome and the key of its count.
std::string_view JsonWord(Outcome outcome);

// True for the outcomes of a TQ-73 that was worked on.
bool IsTq73(Outcome outcome);

// The outcomes each command counts, in the order its counts line says them.
inline constexpr std::array kApplyCounted = {Outcome::Set, Outcome::AlreadyMatched, Outcome::Failed, Outcome::NoAnswer,
                                             Outcome::Skipped};
inline constexpr std::array kUndoCounted = {Outcome::Set,          Outcome::AlreadyMatched, Outcome::NothingToUndo,
                                            Outcome::NotInReceipt, Outcome::Failed,         Outcome::NoAnswer,
                                            Outcome::Skipped};
inline constexpr std::array kDiffCounted = {Outcome::Differs, Outcome::Matches, Outcome::Failed, Outcome::NoAnswer,
                                            Outcome::Skipped};
inline constexpr std::array kWatchCounted = {Outcome::Set, Outcome::AlreadyMatched, Outcome::Failed};

// What became of the ports of a run: how many came to each outcome, and the worst status among them.
class Tally {
public:
    void Add(Outcome outcome, ExitStatus status);

    int Count(Outcome outcome) const { return m_counts[static_cast<std::size_t>(outcome)]; }
    // The TQ-73s worked on.
    int Tq73s() const;
    // The worst status of the ports; Differs when none is worse and a TQ-73 differs.
    ExitStatus Status() const;

    // "3 set, 1 already matched, 1 failed, 1 no answer, 2 skipped".
    std::string CountsLine(std::span<const Outcome> counted) const;

private:
    std::array<int, kOutcomes> m_counts{};
    ExitStatus m_worst = ExitStatus::Ok;
};

// A port's outcome with its status and message, as its line says it: "set, verified", "failed (6): ...".
std::string LineText(Outcome outcome, bool verified, ExitStatus status, const std::string& message);
