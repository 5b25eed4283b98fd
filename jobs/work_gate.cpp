/*
 * Reports why work may not begin. The begun count is read, and taken, under the mutex, while the
 * receipt and the ending flag are checked before it.
 */
#include "jobs/work_gate.h"

#include "jobs/receipt.h"

WorkGate::Closed WorkGate::Why() const {
    if (m_receipt != nullptr && !m_receipt->Failure().empty()) {
        return Closed::ReceiptGivenUp;
    }
    if (m_ending) {
        return Closed::Ending;
    }
    const std::lock_guard lock(m_mutex);
    return CountReachedLocked() ? Closed::CountReached : Closed::No;
}

WorkGate::Closed WorkGate::Begin() {
    const std::lock_guard lock(m_mutex);
    // The check and the increment happen under one lock, so two ports never both take the last
    // device.
    if (CountReachedLocked()) {
        return Closed::CountReached;
    }
    ++m_begun;
    return Closed::No;
}
