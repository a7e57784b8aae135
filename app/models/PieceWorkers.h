#pragma once
// Numbered pieces of independent work (bootstrap refits, rows of a contour
// grid) done by a pool of worker threads, each worker on state of its own,
// and taken back by the calling thread in the order they were added.
// Whatever a piece's work hands to the main thread on the way
// (OnMainThread: message boxes, the error log) is kept with the piece and
// replayed when the piece is taken, and an error it raised is raised again
// there: the caller sees what doing the pieces in order itself would show,
// and reports progress and checks Cancel between pieces as it would.
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "MainThreadCalls.h"

// The CPUs the process may run on: its affinity mask (taskset, a batch
// system's cpuset, a container's limit), not the machine's count, since
// workers beyond it only take turns on the same CPUs. At least 1; the
// machine's count where the mask cannot be read.
inline int32_t UsableCpus() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0)
        if (const int n = CPU_COUNT(&mask); n > 0) return n;
    return std::max<int32_t>(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
}

template <class Worker, class Piece>
class PieceWorkers {
  public:
    using Work = std::function<void(Worker&, Piece&)>;

    // One thread per worker. With a single worker no thread starts: Take
    // does each piece on the calling thread, on that worker.
    PieceWorkers(std::vector<Worker*> workers, Work work)
        : workers_(std::move(workers)), work_(std::move(work)) {
        if (workers_.size() > 1)
            for (Worker* w : workers_) threads_.emplace_back([this, w] { Serve(*w); });
    }
    PieceWorkers(const PieceWorkers&) = delete;
    PieceWorkers& operator=(const PieceWorkers&) = delete;
    // Stops the dispatch; pieces under way finish and are dropped.
    ~PieceWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Pieces added so far (only the calling thread adds).
    size_t Added() const { return slots_.size(); }
    void Add(Piece piece) {
        auto slot = std::make_unique<Slot>();
        slot->piece = std::move(piece);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slots_.push_back(std::move(slot));
        }
        wake_.notify_one();
    }
    // Piece i (0-based, in the order added) once done: what its work
    // deferred is replayed, then its error, if any, raised again.
    Piece& Take(size_t i) {
        Slot* s = nullptr;
        if (threads_.empty()) {
            s = slots_[i].get();
            Do(*workers_.front(), *s);
        } else {
            std::unique_lock<std::mutex> lock(mutex_);
            done_.wait(lock, [&] { return slots_[i]->done; });
            s = slots_[i].get();
        }
        s->calls.Replay();
        if (s->error) std::rethrow_exception(s->error);
        return s->piece;
    }
    // Frees a piece the caller has taken.
    void Release(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_[i].reset();
    }

  private:
    struct Slot {
        Piece piece;
        bool done = false;
        mivo::DeferredCalls calls;
        std::exception_ptr error;
    };

    void Serve(Worker& w) {
        for (;;) {
            Slot* s = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || next_ < slots_.size(); });
                if (stopping_) return;
                s = slots_[next_++].get();
            }
            Do(w, *s);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                s->done = true;
            }
            done_.notify_all();
        }
    }

    void Do(Worker& w, Slot& s) {
        mivo::DeferScope defer(s.calls);
        try {
            work_(w, s.piece);
        } catch (...) {
            s.error = std::current_exception();
        }
    }

    std::vector<Worker*> workers_;
    Work work_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::unique_ptr<Slot>> slots_;
    size_t next_ = 0;
    bool stopping_ = false;
};
