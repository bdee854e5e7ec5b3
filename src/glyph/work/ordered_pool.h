#pragma once
// Runs jobs on a fixed set of worker threads and hands them back in the order
// they were submitted, so what a run writes is the same for any number of
// workers. Every worker has a state of its own (a canvas, a converter), made
// on its own thread. One thread submits and takes; it bounds how many jobs
// are in flight (Window()).
//
// Each step wakes one thread at most: a submitted job wakes one idle worker,
// and a finished job wakes the taker only when it is the very job the taker
// waits for. Broadcasting every step to every thread makes a run on all cores
// a convoy on the mutex.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace glyph {

// What TakeOldest throws for a job that CancelPending dropped.
struct PoolCancelled : std::exception {
  const char* what() const noexcept override { return "job dropped before it began"; }
};

// The wake-ups a pool has sent so far, each a waiting thread signalled.
struct PoolWakes {
  std::size_t Workers = 0;  // an idle worker, for a submitted job
  std::size_t Taker = 0;    // the taker, for the job it waits for
};

template <class Job>
class OrderedPool {
 public:
  // What one worker does with a job. A job whose work throws is handed back
  // by TakeOldest as that exception, in its turn.
  using Work = std::function<void(Job&)>;
  // Makes one worker's Work, on that worker's thread. When it throws, every
  // job that worker takes fails with its exception.
  using MakeWork = std::function<Work()>;

  // threads <= 1 starts no thread: Submit does the job at once, on the
  // caller's thread.
  OrderedPool(int threads, MakeWork makeWork) : makeWork_(std::move(makeWork)) {
    try {
      for (int i = 0; threads > 1 && i < threads; ++i) threads_.emplace_back([this] { Serve(); });
    } catch (...) {
      Stop();
      throw;
    }
  }

  // Drops the jobs no worker has begun and waits for the running ones.
  ~OrderedPool() { Stop(); }

  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;

  std::size_t Threads() const { return threads_.size(); }

  // The jobs a run keeps in flight at most: every worker busy, and as many
  // again done and waiting while the taker writes.
  std::size_t Window() const { return threads_.empty() ? 1 : 2 * threads_.size() + 2; }

  // Jobs submitted and not yet taken.
  std::size_t InFlight() const { return order_.size(); }

  void Submit(Job job) {
    order_.push_back(std::make_unique<Entry>(std::move(job)));
    Entry* entry = order_.back().get();
    if (threads_.empty()) {
      RunInline(*entry);
      return;
    }
    bool wake = false;
    try {
      std::lock_guard lock(m_);
      if (stop_) {  // cancelled: no worker takes it
        entry->error = std::make_exception_ptr(PoolCancelled());
        entry->done = true;
        return;
      }
      queue_.push_back(entry);
      if (idle_ > signalled_) {
        ++signalled_;
        ++wakes_.Workers;
        wake = true;
      }
    } catch (...) {
      order_.pop_back();
      throw;
    }
    if (wake) work_.notify_one();
  }

  // Whether the oldest job in flight is done.
  bool OldestDone() const {
    if (order_.empty()) return false;
    std::lock_guard lock(m_);
    return order_.front()->done;
  }

  // The oldest job in flight, once it is done; one must be in flight.
  Job TakeOldest() {
    Entry& oldest = *order_.front();
    {
      std::unique_lock lock(m_);
      while (!oldest.done) {
        waitingFor_ = &oldest;
        ready_.wait(lock);
      }
      waitingFor_ = nullptr;
    }
    return PopOldest();
  }

  // The same, calling `whileWaiting` about every `every` until the job is
  // done; what it throws propagates and leaves the job in flight.
  template <class WhileWaiting>
  Job TakeOldest(std::chrono::milliseconds every, WhileWaiting&& whileWaiting) {
    Entry& oldest = *order_.front();
    {
      std::unique_lock lock(m_);
      while (!oldest.done) {
        waitingFor_ = &oldest;
        if (ready_.wait_for(lock, every) == std::cv_status::timeout && !oldest.done) {
          waitingFor_ = nullptr;
          lock.unlock();
          whileWaiting();
          lock.lock();
        }
      }
      waitingFor_ = nullptr;
    }
    return PopOldest();
  }

  // Drops the jobs no worker has begun, and those submitted from now on:
  // TakeOldest throws PoolCancelled for them. The running ones finish.
  void CancelPending() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
      for (Entry* e : queue_) {
        e->error = std::make_exception_ptr(PoolCancelled());
        e->done = true;
      }
      queue_.clear();
      if (waitingFor_ && waitingFor_->done) waitingFor_ = nullptr;
    }
    work_.notify_all();
    ready_.notify_all();
  }

  // For tests: the wake-ups sent so far, and the workers waiting for a job.
  PoolWakes Wakes() const {
    std::lock_guard lock(m_);
    return wakes_;
  }
  std::size_t IdleWorkers() const {
    std::lock_guard lock(m_);
    return idle_;
  }

 private:
  struct Entry {
    explicit Entry(Job j) : job(std::move(j)) {}
    Job job;
    std::exception_ptr error;
    bool done = false;  // under m_ while workers run
  };

  // Makes a worker's Work; what that throws fails the worker's jobs.
  void MakeWorkInto(Work& work, std::exception_ptr& setupError) {
    try {
      work = makeWork_();
    } catch (...) {
      setupError = std::current_exception();
    }
  }

  static void Run(Entry& entry, const Work& work, const std::exception_ptr& setupError) {
    entry.error = setupError;
    if (entry.error) return;
    try {
      work(entry.job);
    } catch (...) {
      entry.error = std::current_exception();
    }
  }

  void RunInline(Entry& entry) {
    if (!inlineWork_ && !inlineSetupError_) MakeWorkInto(inlineWork_, inlineSetupError_);
    Run(entry, inlineWork_, inlineSetupError_);
    entry.done = true;
  }

  void Serve() {
    Work work;
    std::exception_ptr setupError;
    MakeWorkInto(work, setupError);  // while the first jobs are being put together
    std::unique_lock lock(m_);
    for (;;) {
      while (!stop_ && queue_.empty()) {
        ++idle_;
        work_.wait(lock);
        --idle_;
        if (signalled_ > 0) --signalled_;
      }
      if (stop_) return;
      Entry* entry = queue_.front();
      queue_.pop_front();
      lock.unlock();
      Run(*entry, work, setupError);
      lock.lock();
      entry->done = true;
      if (waitingFor_ == entry) {
        waitingFor_ = nullptr;
        ++wakes_.Taker;
        ready_.notify_one();
      }
    }
  }

  Job PopOldest() {
    std::unique_ptr<Entry> taken = std::move(order_.front());
    order_.pop_front();
    if (taken->error) std::rethrow_exception(taken->error);
    return std::move(taken->job);
  }

  void Stop() {
    CancelPending();
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

  MakeWork makeWork_;
  Work inlineWork_;  // with no threads, made on the first Submit
  std::exception_ptr inlineSetupError_;
  std::deque<std::unique_ptr<Entry>> order_;  // in flight, in submitted order; the taker's alone

  mutable std::mutex m_;
  std::condition_variable work_;   // idle workers wait for a job
  std::condition_variable ready_;  // the taker waits for waitingFor_
  std::deque<Entry*> queue_;       // submitted, not begun
  Entry* waitingFor_ = nullptr;
  std::size_t idle_ = 0;       // workers waiting on work_
  std::size_t signalled_ = 0;  // of them, signalled and not yet awake
  PoolWakes wakes_;
  bool stop_ = false;
  std::vector<std::thread> threads_;  // last: they start when everything else is set up
};

}  // namespace glyph
