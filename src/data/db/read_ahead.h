#pragma once
// Reading the stocks of a run ahead on worker threads. A run over a market
// walks its stocks in order and reads each one's rows before it works on
// them; the reads are most of its time and do not depend on each other, so
// they go to worker threads that read the next stocks while the run works on
// the current one. The run takes each stock's read in its own order; what a
// read threw is thrown again by take(), so the run sees the same values and
// the same failures, at the same place, as when it reads on its own thread.
//
// The worker threads are kept for the program's life (WorkerThreads): each
// keeps its own connections (open_db), so the schema SQLite reads when a
// connection first runs a statement is read once per thread, not per run.
//
//   db::ReadAhead<Rows> ahead(reader_threads(), codes.size(), 0, [&](std::size_t i) { return read(codes[i]); });
//   for (std::size_t i = 0; i < codes.size(); ++i) use(ahead.take(i));

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace db {

// Threads that wait for work and end with the program. Each user of them has
// a pool of its own (a run inside another run's progress events cannot wait
// for a pool the outer run holds).
class WorkerThreads {
public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Runs job(0) .. job(count - 1), each on a thread of its own; returns when
    // all have returned. One job at a time.
    void run(int count, const std::function<void(int)>& job);
    // The same, unless another job holds the threads: then nothing is run
    // and false is returned.
    bool try_run(int count, const std::function<void(int)>& job);

    // A pool kept for the program's life (never destroyed: its threads
    // outlive every static).
    static WorkerThreads& make_kept();
    // The same for a pool of `threads` threads whose connections are opened
    // ahead of its first run: each of its threads runs `warm` (which opens
    // and reads the databases its jobs read) as it starts, before its first
    // job, and warm_kept_pools() starts them.
    static WorkerThreads& make_kept(int threads, std::function<void()> warm);
    // Starts the threads of every pool made with a `warm`, all at once, and
    // returns when each has run it; threads there already run it as a job,
    // unless a run holds them. Once `stop` is set no further pool is begun.
    static void warm_kept_pools(const std::atomic<bool>& stop);

private:
    void run_locked(int count, const std::function<void(int)>& job);
    void add_thread();
    void serve(int slot, std::uint64_t seen);

    std::function<void()> warm_;  // run by each thread as it starts
    int warmed_ = 0;              // threads that have run it

    std::mutex run_m_, m_;
    std::condition_variable cv_, done_cv_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0, left_ = 0;
    std::uint64_t round_ = 0;
};

// Worker threads for a run: one per core, at most `most`.
int worker_count(int most);

// Items 0 .. count - 1 read by `read` on the threads of `pool`, at most
// `window` items ahead of the one the run waits for. When the pool is busy
// with another run, or `threads` is below 2, take() reads on the caller's
// thread.
template <class T>
class ReadAhead {
public:
    ReadAhead(WorkerThreads& pool, std::size_t count, int threads, std::function<T(std::size_t)> read,
              std::size_t window = 0)
        : read_(std::move(read)), slots_(count), window_(window ? window : 16 * static_cast<std::size_t>(threads)) {
        if (threads < 2 || count < 2) return;
        job_ = [this](int) { work(); };
        started_ = true;
        driver_ = std::thread([this, &pool, threads] {
            if (!pool.try_run(threads, job_)) {
                std::lock_guard lock(m_);
                inline_ = true;
                cv_.notify_all();
            }
        });
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() {
        if (!started_) return;
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        ahead_cv_.notify_all();
        driver_.join();
    }

    // Item i, in order (each once); rethrows what its read threw. An item
    // the pool's threads have not begun is read here, unless `read_here` is
    // false: then the caller waits for them (a thread of another pool, which
    // would open its own connections for the one read), and reads here only
    // when the pool is busy with another run.
    T take(std::size_t i, bool read_here = true) {
        Slot* s = nullptr;
        if (started_) {
            std::unique_lock lock(m_);
            waiting_for_ = i;
            if (blocked_ > 0) ahead_cv_.notify_all();
            cv_.wait(lock, [&] { return inline_ || slots_[i].state == Slot::done || (read_here && next_ <= i); });
            if (slots_[i].state == Slot::done) s = &slots_[i];
            else if (next_ <= i) next_ = i + 1;  // not begun by a worker: read here
        }
        if (s == nullptr) return read_(i);
        if (s->error) std::rethrow_exception(s->error);
        T out = std::move(*s->value);
        s->value.reset();
        return out;
    }

private:
    struct Slot {
        enum State { waiting, reading, done } state = waiting;
        std::optional<T> value;
        std::exception_ptr error;
    };

    void work() {
        std::unique_lock lock(m_);
        for (;;) {
            while (!stop_ && next_ < slots_.size() && next_ >= waiting_for_ + window_) {
                ++blocked_;
                ahead_cv_.wait(lock);
                --blocked_;
            }
            if (stop_ || next_ >= slots_.size()) return;
            const std::size_t i = next_++;
            Slot& s = slots_[i];
            s.state = Slot::reading;
            lock.unlock();
            try {
                s.value.emplace(read_(i));
            } catch (...) {
                s.error = std::current_exception();
            }
            lock.lock();
            s.state = Slot::done;
            if (i == waiting_for_) cv_.notify_all();
        }
    }

    const std::function<T(std::size_t)> read_;
    std::vector<Slot> slots_;
    const std::size_t window_;
    std::mutex m_;
    std::condition_variable cv_, ahead_cv_;
    std::size_t next_ = 0;         // the next item no one has begun
    std::size_t waiting_for_ = 0;  // the item the run waits for
    int blocked_ = 0;              // workers waiting for the run to catch up
    bool stop_ = false, inline_ = false, started_ = false;
    std::function<void(int)> job_;
    std::thread driver_;  // hands the job to the pool and waits for it
};

}  // namespace db
