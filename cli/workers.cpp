/*
 * Runs numbered jobs on a pool of threads while the calling thread hands their results on in index
 * order. Workers take the next start position from a shared atomic counter, then mark their index
 * finished under a mutex and wake the caller. The caller waits for index 0, then 1 and so on,
 * calling done for each. The first exception, from a job or from done, is kept and thrown again
 * after every thread is joined.
 */
#include "cli/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void RunInOrder(std::size_t count, const std::function<void(std::size_t)>& job,
                const std::function<void(std::size_t)>& done, const std::vector<std::size_t>& startOrder) {
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<char> finished(count, 0);
    std::exception_ptr failure;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // next++ gives each position to exactly one thread; a position at or past count ends that
        // thread's loop.
        for (std::size_t n = next++; n < count; n = next++) {
            // A startOrder of any other size than count is ignored and the jobs start in order of
            // i.
            const std::size_t i = startOrder.size() == count ? startOrder[n] : n;
            try {
                job(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                failure = failure ? failure : std::current_exception();
            }
            const std::lock_guard lock(mutex);
            finished[i] = 1;
            ended.notify_all();
        }
    };
    std::vector<std::thread> workers;
    try {
        while (workers.size() < std::min(count, kMaxWorkers)) {
            workers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // The system gives no more threads: those there are do the work, or this one when there is none.
        if (workers.empty()) {
            work();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return finished[i] != 0; });
        // Once a failure is stored, done is called for no later index, but the loop still waits
        // for each job to end.
        if (failure) {
            continue;
        }
        lock.unlock();
        try {
            done(i);
        } catch (...) {
            const std::lock_guard relock(mutex);
            failure = std::current_exception();
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
