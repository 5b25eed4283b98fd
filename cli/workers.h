#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// At most this many ports are worked on at once: a hub of eight devices and some adapters, with room to spare.
inline constexpr std::size_t kMaxWorkers = 16;

// Runs job(0) to job(count - 1), up to kMaxWorkers of them at once, each on a thread of its own, so that a port
// that waits for its time-out holds up no other. done(i) is called on the calling thread, in order of i, as soon
// as job(i) and every job before it have ended: a batch's lines come in port order while later ports are still
// being asked. The jobs start in `startOrder` (every i once) where it is given, else in order of i. Something
// thrown by a job is thrown again here once every job has ended.
void RunInOrder(std::size_t count, const std::function<void(std::size_t)>& job,
                const std::function<void(std::size_t)>& done, const std::vector<std::size_t>& startOrder = {});
