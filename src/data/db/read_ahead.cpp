#include "data/db/read_ahead.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace db {

void WorkerThreads::run(int count, const std::function<void(int)>& job) {
    std::lock_guard one_run(run_m_);
    run_locked(count, job);
}

bool WorkerThreads::try_run(int count, const std::function<void(int)>& job) {
    std::unique_lock one_run(run_m_, std::try_to_lock);
    if (!one_run.owns_lock()) return false;
    run_locked(count, job);
    return true;
}

WorkerThreads& WorkerThreads::make_kept() { return *new WorkerThreads; }

WorkerThreads& WorkerThreads::make_kept(std::function<void()> warm) {
    WorkerThreads& pool = make_kept();
    pool.warm_ = std::move(warm);
    return pool;
}

void WorkerThreads::run_locked(int count, const std::function<void(int)>& job) {
    std::unique_lock lock(m_);
    while (static_cast<int>(threads_.size()) < count) {
        const int slot = static_cast<int>(threads_.size());
        threads_.emplace_back([this, slot, seen = round_] { serve(slot, seen); });
    }
    job_ = &job;
    count_ = count;
    left_ = count;
    ++round_;
    cv_.notify_all();
    done_cv_.wait(lock, [&] { return left_ == 0; });
    job_ = nullptr;
}

void WorkerThreads::serve(int slot, std::uint64_t seen) {
    if (warm_) warm_();
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return round_ != seen; });
        seen = round_;
        if (slot >= count_ || job_ == nullptr) continue;
        const std::function<void(int)>* job = job_;
        lock.unlock();
        (*job)(slot);
        lock.lock();
        if (--left_ == 0) done_cv_.notify_all();
    }
}

int worker_count(int most) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, std::max(1, most));
}

}  // namespace db
