#pragma once
// The workers that compute the 360 angle frames.
//
// Worker t of T computes the contiguous block of frames
// t * frames_per_thread .. (t + 1) * frames_per_thread - 1 (frames_per_thread
// = 360 / T) in angle order, then, when T does not divide 360, one of the
// frames left over after the last block (worker t takes frame
// T * frames_per_thread + t, for t < 360 mod T). Every frame is computed
// exactly once. For each frame the worker destroys the previous computation's
// frame of that index, creates the new one, prepares and computes it, and
// then calls the progress callback, which it waits for.
//
// The workers only read the model and write only their own entries of the
// frame array (which must not be resized while they run), so no lock guards
// either; the stop flag and the counter of ended workers are atomics.
//
// A worker that fails (out of memory, an error in a frame, a progress
// callback that throws) ends at once, is counted, and its error is reported in
// TComputeResult; it empties every entry of its frames. A stopped worker
// empties the entries of the frames it has not completed. So the array never
// mixes frames of two computations: an entry is either a complete frame of
// this computation or empty. Nothing may use the frames unless the result is
// ok().
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/frame_fast.h"
#include "model/unt_struktury.h"
#include "text/skorva_error.h"

// Called in the worker thread after each finished frame, with the frame's
// index (= its angle); the worker waits until it returns. Workers call it
// concurrently: it must be safe to call from several threads at once (the
// window marshals it into the main thread, the command line counts atomically).
using Progress_Callback = std::function<void(int frame_index)>;

struct TComputeResult {
    int failed_workers = 0;
    // The error of the lowest-numbered failed worker, to be worded.
    std::optional<Skorva_Error> first_failure;
    bool stopped = false; // a stop was requested before every frame was done
    bool ok() const { return failed_workers == 0 && !stopped; }
    // The first failure in English (empty when none).
    std::string First_Error() const { return first_failure ? first_failure->what() : ""; }
};

// Number of processors the system reports (at least 1).
int Processor_Count();

// The frame indices worker thread_no of thread_count computes, in order.
std::vector<int> Worker_Frames(int thread_no, int thread_count);

// One worker. Execute() runs its frames and never throws.
class TWatekOblicz {
public:
    TWatekOblicz(int thread_no, int thread_count, const TGlobal& model, TTabRamka& frame_list,
                 Progress_Callback progress, const std::atomic<bool>* stop,
                 const std::atomic<bool>* stop_2 = nullptr);
    TWatekOblicz(const TWatekOblicz&) = delete;
    TWatekOblicz& operator=(const TWatekOblicz&) = delete;

    void Execute() noexcept;
    // The model's packed inside cells, shared by every frame of the
    // computation (each frame packs its own when none is given). The worker
    // lets go of them when Execute ends.
    void Use_Inside_Cells(std::shared_ptr<const TInsideCells> cells) { cells_ = std::move(cells); }
    // Memory for the frames' concrete sums, reused by every frame of the
    // worker (the driver keeps one per worker from computation to
    // computation). Without it the worker takes its own for its frames.
    void Use_Scratch(TConcreteScratch* scratch) { scratch_ = scratch; }
    // Marks the worker failed with the exception being handled and empties
    // its frames (also when its thread could not be started). Call only
    // inside a catch block.
    void Mark_Failed() noexcept;
    // The same for a failure inside frame `frame`, which the error then names.
    void Mark_Frame_Failed(int frame) noexcept;

    const int thread_no;
    // Written by the worker's own thread; read by others only after it ended.
    bool failed = false;
    bool stopped = false;
    std::optional<Skorva_Error> failure; // set when failed

private:
    bool Stop_Requested() const;
    void Drop_Frames_From(std::size_t position) noexcept;

    const TGlobal& model_;
    TTabRamka& frame_list_;
    Progress_Callback progress_;
    const std::atomic<bool>* stop_;
    const std::atomic<bool>* stop_2_;
    std::vector<int> frames_;
    std::shared_ptr<const TInsideCells> cells_;
    TConcreteScratch* scratch_ = nullptr;
};

// Runs the workers without blocking the caller (the window polls it or waits
// for the last on_worker_end).
class TComputeDriver {
public:
    TComputeDriver() = default;
    // Stops and waits for running workers.
    ~TComputeDriver();
    TComputeDriver(const TComputeDriver&) = delete;
    TComputeDriver& operator=(const TComputeDriver&) = delete;

    // Sizes frames to 360 entries, then starts min(thread_count, 360) workers.
    // on_worker_end is called in each worker thread as it ends, after the
    // worker has been counted. Skorva_Error when a computation is running or
    // thread_count < 1. The model and frames must outlive the computation and
    // must not change while it runs.
    void Start(const TGlobal& model, TTabRamka& frames, int thread_count,
               Progress_Callback progress, std::function<void()> on_worker_end = {});
    int Finished_Threads() const;
    int Thread_Count() const { return thread_count_; }
    // True once every worker of the last Start has ended (false before any Start).
    bool All_Finished() const;
    bool Running() const;
    // Each worker ends before its next frame or progress call.
    void Request_Stop();
    // Joins every worker of the last Start.
    void Wait();
    // Valid after All_Finished() or Wait(); Skorva_Error while workers run.
    TComputeResult Result() const;

private:
    friend TComputeResult Compute_All_Frames(const TGlobal&, TTabRamka&, int, Progress_Callback,
                                             const std::atomic<bool>*);
    void Start_Impl(const TGlobal& model, TTabRamka& frames, int thread_count,
                    Progress_Callback progress, std::function<void()> on_worker_end,
                    const std::atomic<bool>* external_stop);

    std::vector<std::unique_ptr<TWatekOblicz>> workers_;
    std::vector<std::thread> threads_;
    // One per worker, kept for the next computation: the frames of a worker
    // reuse the memory of its previous frames.
    std::vector<TConcreteScratchPtr> scratch_;
    std::atomic<bool> stop_{false};
    std::atomic<int> finished_{0};
    int thread_count_ = 0;
    std::function<void()> on_worker_end_;
};

// Blocking: computes all 360 frames with thread_count workers. A stop flag
// set by the caller (another thread, or the progress callback) ends the
// computation early.
TComputeResult Compute_All_Frames(const TGlobal& model, TTabRamka& frames, int thread_count,
                                  Progress_Callback progress = {},
                                  const std::atomic<bool>* stop = nullptr);
