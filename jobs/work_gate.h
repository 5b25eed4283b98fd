#pragma once

#include <atomic>
#include <mutex>
#include <optional>

class Receipt;

// Whether more work may begin in a run: asked by each port's job before it starts and before it begins on a
// TQ-73, and by watch's loop before it looks for more. No more begins once the receipt has been given up (nothing
// more may be written that it cannot record), once the run is ending, or once `count` devices have been begun.
class WorkGate {
public:
    enum class Closed {
        No,             // work may begin
        ReceiptGivenUp, // the receipt took no more lines
        Ending,         // the run is ending: what is at work is finished, nothing more is begun
        CountReached,   // `count` devices have been begun
    };

    // No receipt: nothing to give up. No count: no limit.
    WorkGate(const Receipt* receipt, std::optional<int> count) : m_receipt(receipt), m_count(count) {}

    // Why no more work may begin; Closed::No when it may.
    Closed Why() const;
    // Takes one of the `count` devices for a TQ-73 about to be loaded, and says Closed::No; Closed::CountReached,
    // taking none, when every one is taken. A port already at work when the receipt was given up or the run
    // began to end is finished: its receipt lines say what became of it.
    Closed Begin();
    // The run is ending.
    void End() { m_ending = true; }

private:
    bool CountReachedLocked() const { return m_count && m_begun >= *m_count; }

    const Receipt* const m_receipt;
    const std::optional<int> m_count;
    std::atomic<bool> m_ending = false;
    mutable std::mutex m_mutex;
    int m_begun = 0;
};
