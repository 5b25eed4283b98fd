// The worker pool of the batch, list --probe and watch: order, bounds, failures, and threads the system refuses.

#include "jobs/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Tasks that take their time and count how many run at once.
struct Load {
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::vector<int> done = std::vector<int>(40, 0);

    std::function<void()> Task(std::size_t i, std::chrono::milliseconds takes) {
        return [this, i, takes] {
            const int now = ++running;
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(takes);
            done[i] = 1;
            --running;
        };
    }
};

// Later tasks end first, yet each is awaited in turn, and no more run at once than the pool allows.
TEST(WorkerPool, AwaitsInOrderWithAtMostItsWorkersAtOnce) {
    Load load;
    {
        WorkerPool pool(4);
        std::vector<std::size_t> tasks;
        for (std::size_t i = 0; i < 12; ++i) {
            tasks.push_back(pool.Add(load.Task(i, std::chrono::milliseconds(2 * (12 - i)))));
        }
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(tasks[i], i);
            pool.Await(tasks[i]);
            EXPECT_EQ(load.done[i], 1) << i;
        }
        EXPECT_EQ(pool.Unfinished(), 0U);
    }
    EXPECT_EQ(load.most, 4);
}

// Each ended task is told once, however the calls fall; a call waits only as long as it is told to.
TEST(WorkerPool, TellsEachEndedTaskOnce) {
    WorkerPool pool;
    std::atomic<bool> release = false;
    pool.Add([] {});
    pool.Add([&] {
        while (!release) {
            std::this_thread::sleep_for(1ms);
        }
    });
    std::vector<std::size_t> told = pool.TakeEnded(5s);
    EXPECT_EQ(told, std::vector<std::size_t>{0});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(pool.TakeEnded(20ms).empty());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    EXPECT_EQ(pool.Unfinished(), 1U);
    release = true;
    pool.Add([] {});
    while (told.size() < 3) {
        for (const std::size_t number : pool.TakeEnded(5s)) {
            told.push_back(number);
        }
    }
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(pool.TakeEnded(0ms).empty());
}

// What a task throws reaches the caller; the other tasks still run to their end.
TEST(WorkerPool, AFailingTaskIsThrownToTheCallerOnce) {
    Load load;
    {
        WorkerPool pool(2);
        pool.Add([] { throw std::runtime_error("out of memory"); });
        for (std::size_t i = 1; i < 6; ++i) {
            pool.Add(load.Task(i, 1ms));
        }
        EXPECT_THROW(pool.Await(0), std::runtime_error);
        EXPECT_NO_THROW(pool.Await(5));
    }
    EXPECT_EQ(std::count(load.done.begin(), load.done.end(), 1), 5);
}

// In a child process, with at most `threads` more threads for its user: every task is done (the child's status
// is 0), with no more at once than the threads the system gave; 2 when a task went undone, 3 when more ran at
// once. std::terminate would end it with SIGABRT.
int RunWithThreadLimit(rlim_t threads) {
    const pid_t child = fork();
    if (child == 0) {
        // The limit does not hold for root: the child becomes nobody, whose only process it is.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(4);
        }
        const rlimit limit = {threads + 1, threads + 1};
        if (setrlimit(RLIMIT_NPROC, &limit) != 0) {
            _exit(5);
        }
        Load load;
        {
            WorkerPool pool;
            for (std::size_t i = 0; i < 20; ++i) {
                pool.Add(load.Task(i, 2ms));
            }
        }
        const bool allDone = std::count(load.done.begin(), load.done.begin() + 20, 1) == 20;
        _exit(!allDone ? 2 : load.most > static_cast<int>(std::max<rlim_t>(threads, 1)) ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(WorkerPool, ThreadsTheSystemRefusesLeaveTheWorkToThoseRunning) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a child as a user of its own";
    }
    for (const rlim_t threads : {rlim_t{0}, rlim_t{2}}) {
        const int status = RunWithThreadLimit(threads);
        EXPECT_TRUE(WIFEXITED(status)) << threads << " threads: signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << threads << " threads";
    }
}

} // namespace
