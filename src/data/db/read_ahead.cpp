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
    std::function<void()> warm;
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
    std::lock_guard lock(g_pools_mutex);
    warmed_pools().push_back({&pool, threads, std::move(warm)});
    return pool;
}

void WorkerThreads::warm_kept_pools() {
    std::vector<WarmedPool> pools;
    {
        std::lock_guard lock(g_pools_mutex);
        pools = warmed_pools();
    }
    for (const WarmedPool& p : pools) p.pool->start(p.threads, p.warm);
}

// Called with m_ held.
void WorkerThreads::add_thread(const std::function<void()>* first, int* left) {
    const int slot = static_cast<int>(threads_.size());
    const std::uint64_t seen = round_;
    threads_.emplace_back([this, slot, seen, first, left] { serve(slot, seen, first, left); });
}

void WorkerThreads::start(int count, const std::function<void()>& first) {
    int existing = 0;
    {
        std::unique_lock lock(m_);
        existing = std::min(count, static_cast<int>(threads_.size()));
        // One thread after another: the work ahead takes one core, not all.
        while (static_cast<int>(threads_.size()) < count) {
            int left = 1;
            add_thread(&first, &left);
            done_cv_.wait(lock, [&] { return left == 0; });
        }
    }
    // Threads started before run it as a job, unless a run holds them.
    if (existing > 0) try_run(existing, [&](int) { first(); });
}

void WorkerThreads::run_locked(int count, const std::function<void(int)>& job) {
    std::unique_lock lock(m_);
    while (static_cast<int>(threads_.size()) < count) add_thread(nullptr, nullptr);
    job_ = &job;
    count_ = count;
    left_ = count;
    ++round_;
    cv_.notify_all();
    done_cv_.wait(lock, [&] { return left_ == 0; });
    job_ = nullptr;
}

void WorkerThreads::serve(int slot, std::uint64_t seen, const std::function<void()>* first, int* left) {
    if (first != nullptr) {
        (*first)();
        std::lock_guard lock(m_);
        if (--*left == 0) done_cv_.notify_all();
    }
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
