#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// At most this many ports are worked on at once: a hub of eight devices and some adapters, with room to spare.
inline constexpr std::size_t kMaxWorkers = 16;

// Runs tasks on threads of its own, up to `maxWorkers` at once, so that a port that waits for its time-out holds
// up no other; tasks start in the order they were added. A thread the system refuses, or memory that runs out
// while one is being started, leaves the work to the threads already running; with none running, the task runs
// on the caller's thread before Add returns. What a task writes is the caller's to read once the pool has told
// that the task has ended (Await, TakeEnded).
class WorkerPool {
public:
    explicit WorkerPool(std::size_t maxWorkers = kMaxWorkers);
    // Waits for every task added to end.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues a task; its number, counting from 0 in the order they are added.
    std::size_t Add(std::function<void()> task);

    // Waits until task `number` has ended. What a task threw is thrown again by the first Await or TakeEnded
    // after it ended.
    void Await(std::size_t number);

    // The numbers of the tasks that have ended since the last call, in order, waiting up to `wait` for one when
    // none has.
    std::vector<std::size_t> TakeEnded(std::chrono::milliseconds wait);

    // The tasks added that have not ended.
    std::size_t Unfinished() const;

private:
    void StartWorker();
    void Work();
    void Run(std::size_t number, const std::function<void()>& task);
    void ThrowFailure();

    const std::size_t m_maxWorkers;
    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_ended;
    std::deque<std::pair<std::size_t, std::function<void()>>> m_queue;
    std::vector<std::thread> m_workers;
    std::size_t m_idle = 0;
    std::size_t m_endedCount = 0;
    std::size_t m_takenCount = 0;
    std::size_t m_firstUntaken = 0;
    // Each task's state, by its number.
    enum class State : char { Waiting, Ended, Taken };
    std::vector<State> m_states;
    std::exception_ptr m_failure;
    bool m_closing = false;
};
