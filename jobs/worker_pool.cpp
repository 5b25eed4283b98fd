/*
 * Tasks run on up to maxWorkers threads, and a new thread is started only when the idle ones
 * cannot cover the queue. One mutex guards the queue, each task's state and the counters; m_queued
 * wakes workers, and m_ended wakes Await and TakeEnded. A task goes from Waiting, to Ended when
 * Run finishes, to Taken once TakeEnded has returned it.
 */
#include "jobs/worker_pool.h"

#include <new>
#include <system_error>
#include <utility>

WorkerPool::WorkerPool(std::size_t maxWorkers) : m_maxWorkers(maxWorkers) {
    // So that keeping a thread that has started never fails.
    m_workers.reserve(maxWorkers);
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so that no waiting worker misses it. A worker leaves only when the
        // queue is empty, so queued tasks still run before the joins end.
        m_closing = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

std::size_t WorkerPool::Add(std::function<void()> task) {
    std::unique_lock lock(m_mutex);
    const std::size_t number = m_states.size();
    m_states.push_back(State::Waiting);
    try {
        m_queue.emplace_back(number, std::move(task));
    } catch (...) {
        // Drops the state again so that task numbers stay equal to positions in m_states.
        m_states.pop_back();
        throw;
    }
    // For example, with one idle worker and only this task queued, that worker takes it and no
    // thread is started.
    if (m_idle >= m_queue.size() || m_workers.size() >= m_maxWorkers) {
        lock.unlock();
        m_queued.notify_one();
        return number;
    }
    lock.unlock();
    StartWorker();
    lock.lock();
    // Reached only when StartWorker failed and no thread exists.
    if (m_workers.empty() && !m_queue.empty()) {
        // Not even one thread: this one does the work.
        auto [queued, next] = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        Run(queued, next);
    }
    return number;
}

void WorkerPool::StartWorker() {
    try {
        const std::lock_guard lock(m_mutex);
        m_workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // The system gives no more threads: those there are do the work.
    } catch (const std::bad_alloc&) {
        // Nor memory for one.
    }
}

void WorkerPool::Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        ++m_idle;
        m_queued.wait(lock, [&] { return !m_queue.empty() || m_closing; });
        --m_idle;
        if (m_queue.empty()) {
            return;
        }
        auto [number, task] = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        Run(number, task);
        lock.lock();
    }
}

void WorkerPool::Run(std::size_t number, const std::function<void()>& task) {
    std::exception_ptr failure;
    try {
        task();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        // Only the first failure is kept; later ones are dropped.
        m_failure = m_failure ? m_failure : failure;
        m_states[number] = State::Ended;
        ++m_endedCount;
    }
    // All waiters share m_ended, each for its own condition, so all of them are woken.
    m_ended.notify_all();
}

void WorkerPool::ThrowFailure() {
    if (m_failure) {
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
}

void WorkerPool::Await(std::size_t number) {
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [&] { return m_states[number] != State::Waiting; });
    ThrowFailure();
}

std::vector<std::size_t> WorkerPool::TakeEnded(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    m_ended.wait_for(lock, wait, [&] { return m_endedCount > m_takenCount; });
    ThrowFailure();
    std::vector<std::size_t> ended;
    // For example, with states Taken, Ended, Waiting, Ended and m_firstUntaken at 1, tasks 1 and 3
    // are returned and m_firstUntaken stops at 2.
    for (std::size_t number = m_firstUntaken; number < m_states.size(); ++number) {
        if (m_states[number] == State::Ended) {
            ended.push_back(number);
            m_states[number] = State::Taken;
        }
    }
    m_takenCount += ended.size();
    while (m_firstUntaken < m_states.size() && m_states[m_firstUntaken] == State::Taken) {
        ++m_firstUntaken;
    }
    return ended;
}

std::size_t WorkerPool::Unfinished() const {
    const std::lock_guard lock(m_mutex);
    // Counts queued and running tasks alike.
    return m_states.size() - m_endedCount;
}
