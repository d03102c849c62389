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

namespace {

struct WarmedPool {
    WorkerThreads* pool;
    int threads;
};

std::mutex g_pools_mutex;
std::vector<WarmedPool>& warmed_pools() {
    static auto* v = new std::vector<WarmedPool>;  // outlives every static, as the pools do
    return *v;
}

}  // namespace

WorkerThreads& WorkerThreads::make_kept() { return *new WorkerThreads; }

WorkerThreads& WorkerThreads::make_kept(int threads, std::function<void()> warm) {
    WorkerThreads& pool = make_kept();
    pool.warm_ = std::move(warm);
    std::lock_guard lock(g_pools_mutex);
    warmed_pools().push_back({&pool, threads});
    return pool;
}

void WorkerThreads::warm_kept_pools(const std::atomic<bool>& stop) {
    std::vector<WarmedPool> pools;
    {
        std::lock_guard lock(g_pools_mutex);
        pools = warmed_pools();
    }
    // Every pool's threads side by side; then the threads that were there
    // before run it as a job (their connections may have been closed since).
    std::vector<int> existing(pools.size(), 0);
    for (std::size_t i = 0; i < pools.size() && !stop; ++i) {
        WorkerThreads& p = *pools[i].pool;
        std::lock_guard lock(p.m_);
        existing[i] = std::min(pools[i].threads, static_cast<int>(p.threads_.size()));
        while (static_cast<int>(p.threads_.size()) < pools[i].threads) p.add_thread();
    }
    for (std::size_t i = 0; i < pools.size(); ++i) {
        WorkerThreads& p = *pools[i].pool;
        std::unique_lock lock(p.m_);
        p.done_cv_.wait(lock, [&] { return p.warmed_ == static_cast<int>(p.threads_.size()); });
    }
    for (std::size_t i = 0; i < pools.size() && !stop; ++i) {
        WorkerThreads& p = *pools[i].pool;
        if (existing[i] > 0) p.try_run(existing[i], [&p](int) { p.warm_(); });
    }
}

// Called with m_ held.
void WorkerThreads::add_thread() {
    const int slot = static_cast<int>(threads_.size());
    threads_.emplace_back([this, slot, seen = round_] { serve(slot, seen); });
}

void WorkerThreads::run_locked(int count, const std::function<void(int)>& job) {
    std::unique_lock lock(m_);
    while (static_cast<int>(threads_.size()) < count) add_thread();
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
    ++warmed_;
    done_cv_.notify_all();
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
