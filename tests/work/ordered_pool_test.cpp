#include "glyph/work/ordered_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "glyph/work/job_count.h"

namespace {

using glyph::OrderedPool;

struct Job {
  int Index = 0;
  long Result = 0;
};

// Work whose time grows and shrinks with the index, so that later jobs often
// finish first.
long Busy(int index) {
  long sum = 0;
  const int rounds = (index * 7919) % 5000;
  for (int i = 0; i < rounds; ++i) sum += (i ^ index) % 13;
  return sum + index;
}

OrderedPool<Job>::MakeWork BusyWork() {
  return [] { return [](Job& job) { job.Result = Busy(job.Index); }; };
}

// Submits `count` jobs, never more than the pool's window in flight, and
// takes them all; returns the indexes in the order they came back.
std::vector<int> RunAll(OrderedPool<Job>& pool, int count) {
  std::vector<int> order;
  int submitted = 0;
  while (static_cast<int>(order.size()) < count) {
    while (submitted < count && pool.InFlight() < pool.Window()) pool.Submit(Job{submitted++});
    const Job job = pool.TakeOldest();
    EXPECT_EQ(job.Result, Busy(job.Index));
    order.push_back(job.Index);
  }
  return order;
}

TEST(OrderedPool, HandsTheJobsBackInTheOrderTheyWereSubmitted) {
  for (int threads : {1, 2, 3, 8}) {
    SCOPED_TRACE(threads);
    OrderedPool<Job> pool(threads, BusyWork());
    EXPECT_EQ(pool.Threads(), threads == 1 ? 0u : static_cast<std::size_t>(threads));
    EXPECT_EQ(pool.Window(), threads == 1 ? 1u : 2u * threads + 2);
    std::vector<int> expected(600);
    for (int i = 0; i < 600; ++i) expected[i] = i;
    EXPECT_EQ(RunAll(pool, 600), expected);
    EXPECT_EQ(pool.InFlight(), 0u);
  }
}

// Job 0 cannot finish before job 1 has: it still comes back first.
TEST(OrderedPool, AJobThatFinishesLateStillComesBackInItsTurn) {
  std::promise<void> secondDone;
  std::shared_future<void> second = secondDone.get_future().share();
  OrderedPool<Job> pool(2, [&]() -> OrderedPool<Job>::Work {
    return [&](Job& job) {
      if (job.Index == 0) second.wait();
      if (job.Index == 1) secondDone.set_value();
      job.Result = job.Index + 100;
    };
  });
  pool.Submit(Job{0});
  pool.Submit(Job{1});
  EXPECT_EQ(pool.TakeOldest().Result, 100);
  EXPECT_EQ(pool.TakeOldest().Result, 101);
}

// Every worker makes its state on its own thread and keeps it for its jobs.
TEST(OrderedPool, EveryWorkerHasItsOwnStateMadeOnItsThread) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::mutex m;
    std::set<std::thread::id> madeOn, ranOn;
    std::atomic<int> states{0};
    std::atomic<bool> foreign{false};
    {
      OrderedPool<Job> pool(threads, [&]() -> OrderedPool<Job>::Work {
        ++states;
        const std::thread::id home = std::this_thread::get_id();
        {
          std::lock_guard lock(m);
          madeOn.insert(home);
        }
        return [&, home](Job& job) {
          if (std::this_thread::get_id() != home) foreign = true;
          std::lock_guard lock(m);
          ranOn.insert(home);
          job.Result = Busy(job.Index);
        };
      });
      RunAll(pool, 200);
    }
    EXPECT_FALSE(foreign);
    EXPECT_EQ(states, threads);
    EXPECT_EQ(madeOn.size(), static_cast<std::size_t>(threads));
    EXPECT_EQ(madeOn.count(std::this_thread::get_id()), threads == 1 ? 1u : 0u);
    EXPECT_TRUE(std::includes(madeOn.begin(), madeOn.end(), ranOn.begin(), ranOn.end()));
  }
}

TEST(OrderedPool, AnExceptionFromAJobComesBackInItsTurn) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    OrderedPool<Job> pool(threads, [] {
      return [](Job& job) {
        if (job.Index == 37) throw std::runtime_error("job 37 failed");
        job.Result = Busy(job.Index);
      };
    });
    int submitted = 0;
    for (int taken = 0; taken < 100; ++taken) {
      while (submitted < 100 && pool.InFlight() < pool.Window()) pool.Submit(Job{submitted++});
      if (taken == 37) {
        try {
          pool.TakeOldest();
          ADD_FAILURE() << "job 37 came back";
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "job 37 failed");
        }
        continue;
      }
      const Job job = pool.TakeOldest();
      EXPECT_EQ(job.Index, taken);
      EXPECT_EQ(job.Result, Busy(taken));
    }
  }
}

// A worker whose state cannot be made fails every job it takes, and the
// run still ends.
TEST(OrderedPool, AWorkerThatCannotStartFailsItsJobs) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    OrderedPool<Job> pool(threads, []() -> OrderedPool<Job>::Work { throw std::runtime_error("no canvas"); });
    for (int i = 0; i < 10; ++i) pool.Submit(Job{i});
    for (int i = 0; i < 10; ++i) EXPECT_THROW(pool.TakeOldest(), std::runtime_error);
  }
}

// The jobs no worker has begun are dropped; those running finish.
TEST(OrderedPool, CancelDropsTheJobsNotBegun) {
  std::latch started(2);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::mutex m;
  std::set<int> ran;
  OrderedPool<Job> pool(2, [&]() -> OrderedPool<Job>::Work {
    return [&](Job& job) {
      {
        std::lock_guard lock(m);
        ran.insert(job.Index);
      }
      if (job.Index < 2) {
        started.count_down();
        released.wait();
      }
      job.Result = job.Index;
    };
  });
  for (int i = 0; i < 10; ++i) pool.Submit(Job{i});
  started.wait();  // both workers hold a job; eight wait in the queue
  pool.CancelPending();
  release.set_value();
  EXPECT_EQ(pool.TakeOldest().Result, 0);
  EXPECT_EQ(pool.TakeOldest().Result, 1);
  for (int i = 2; i < 10; ++i) EXPECT_THROW(pool.TakeOldest(), glyph::PoolCancelled);
  std::lock_guard lock(m);
  EXPECT_EQ(ran, (std::set<int>{0, 1}));
}

// Jobs submitted after a cancel are dropped at once.
TEST(OrderedPool, JobsSubmittedAfterACancelAreDropped) {
  std::latch started(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran{0};
  OrderedPool<Job> pool(2, [&]() -> OrderedPool<Job>::Work {
    return [&](Job& job) {
      ++ran;
      if (job.Index == 0) {
        started.count_down();
        released.wait();
      }
      job.Result = 5;
    };
  });
  pool.Submit(Job{0});
  started.wait();
  pool.CancelPending();
  for (int i = 1; i < 50; ++i) pool.Submit(Job{i});
  release.set_value();
  EXPECT_EQ(pool.TakeOldest().Result, 5);
  for (int i = 1; i < 50; ++i) EXPECT_THROW(pool.TakeOldest(), glyph::PoolCancelled);
  EXPECT_EQ(ran, 1);
}

// A taker that waits long looks at its own state meanwhile, and may give up
// without losing the job.
TEST(OrderedPool, TheTakerLooksUpWhileItWaits) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  OrderedPool<Job> pool(2, [&]() -> OrderedPool<Job>::Work {
    return [&](Job& job) {
      released.wait();
      job.Result = 7;
    };
  });
  pool.Submit(Job{0});
  struct GaveUp {};
  int looks = 0;
  EXPECT_THROW(pool.TakeOldest(std::chrono::milliseconds(1),
                               [&] {
                                 if (++looks == 3) throw GaveUp();
                               }),
               GaveUp);
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(pool.InFlight(), 1u);
  release.set_value();
  EXPECT_EQ(pool.TakeOldest(std::chrono::milliseconds(1), [] {}).Result, 7);
}

// With every worker idle, a submitted job wakes exactly one of them, and a
// finished job wakes the taker only when it waits for that job.
TEST(OrderedPool, AJobWakesOneWorkerNotAll) {
  constexpr std::size_t kThreads = 6;
  OrderedPool<Job> pool(static_cast<int>(kThreads), BusyWork());
  for (int i = 0; i < 30; ++i) {
    while (pool.IdleWorkers() < kThreads) std::this_thread::yield();
    const glyph::PoolWakes before = pool.Wakes();
    pool.Submit(Job{i});
    EXPECT_EQ(pool.TakeOldest().Index, i);
    const glyph::PoolWakes after = pool.Wakes();
    EXPECT_EQ(after.Workers - before.Workers, 1u) << i;
    EXPECT_LE(after.Taker - before.Taker, 1u) << i;
  }
}

TEST(OrderedPool, ALongRunSendsAtMostOneWakeUpEachWayPerJob) {
  OrderedPool<Job> pool(8, BusyWork());
  RunAll(pool, 3000);
  const glyph::PoolWakes wakes = pool.Wakes();
  EXPECT_LE(wakes.Workers, 3000u);
  EXPECT_LE(wakes.Taker, 3000u);
}

TEST(JobCount, IsWhatWasAskedOrOnePerCore) {
  EXPECT_EQ(glyph::JobCount(3), 3);
  EXPECT_EQ(glyph::JobCount(1), 1);
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int asked : {0, -1}) EXPECT_EQ(glyph::JobCount(asked), cores > 0 ? cores : 1);
  EXPECT_EQ(glyph::JobCount(), glyph::JobCount(0));
}

}  // namespace
