/*
 * Splits the frame computation across worker threads and gathers the outcome. TComputeDriver sizes
 * the frame array, packs the shared inside cells once, and creates one TWatekOblicz per thread
 * with its own scratch before starting the threads. Each worker computes the frames Worker_Frames
 * assigns it, checking both stop flags around every frame. Its failure or stop is recorded in its
 * own fields, which Result reads only after every worker has counted itself in finished_.
 * Compute_All_Frames runs the same start with the caller's stop flag and waits for it.
 */
#include "compute/unt_watek_oblicz.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "model/frame_fast.h"
#include "text/skorva_error.h"

int Processor_Count() {
    // hardware_concurrency may report 0 when unknown, so at least 1 is returned, and the cap of
    // 1024 keeps the value within int.
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(std::min(n, 1024u));
}

std::vector<int> Worker_Frames(int thread_no, int thread_count) {
    std::vector<int> list;
    // Out-of-range arguments give an empty list rather than an error.
    if (thread_count < 1 || thread_no < 0 || thread_no >= thread_count) return list;
    // Example with 7 threads and 360 frames: 51 each, so worker 2 takes 102..152, and frames
    // 357..359 go to workers 0, 1 and 2.
    const int frames_per_thread = frame_count / thread_count;
    for (int i = 0; i < frames_per_thread; ++i)
        list.push_back(frames_per_thread * thread_no + i);
    // The frames after the last block go one each to the first workers.
    const int leftover_start = thread_count * frames_per_thread;
    if (leftover_start + thread_no < frame_count) list.push_back(leftover_start + thread_no);
    return list;
}

TWatekOblicz::TWatekOblicz(int thread_no_, int thread_count, const TGlobal& model,
                           TTabRamka& frame_list, Progress_Callback progress,
                           const std::atomic<bool>* stop, const std::atomic<bool>* stop_2)
    : thread_no(thread_no_), model_(model), frame_list_(frame_list), progress_(std::move(progress)),
      stop_(stop), stop_2_(stop_2), frames_(Worker_Frames(thread_no_, thread_count)) {}

bool TWatekOblicz::Stop_Requested() const {
    // Either flag ends the worker, and a null flag is ignored; acquire pairs with the release
    // store in Request_Stop.
    return (stop_ && stop_->load(std::memory_order_acquire)) ||
           (stop_2_ && stop_2_->load(std::memory_order_acquire));
}

void TWatekOblicz::Drop_Frames_From(std::size_t position) noexcept {
    // Emptied entries leave no frame of an earlier or a partial computation in the array.
    for (std::size_t p = position; p < frames_.size(); ++p)
        frame_list_[std::size_t(frames_[p])].reset();
}

void TWatekOblicz::Mark_Failed() noexcept {
    failed = true;
    // Building the error may itself throw; the worker is still failed, with failure left empty.
    try {
        failure = Current_Error();
    } catch (...) {
    }
    // Starts from 0, so on failure even the frames this worker completed are emptied.
    Drop_Frames_From(0);
}

void TWatekOblicz::Mark_Frame_Failed(int frame) noexcept {
    failed = true;
    try {
        Skorva_Error e = Current_Error();
        // The frame index is added so the reported error names the frame that failed.
        e.Add_Context(Err::ctx_frame, {std::to_string(frame)});
        failure = std::move(e);
    } catch (...) {
    }
    Drop_Frames_From(0);
}

void TWatekOblicz::Execute() noexcept {
    // Moved out of the member so the shared cells are released when Execute returns, even while
    // the driver keeps the worker.
    const std::shared_ptr<const TInsideCells> cells =
        std::move(cells_);           // released when the worker ends
    TConcreteScratchPtr own_scratch; // when the driver gave none
    TConcreteScratch* scratch = scratch_;
    for (std::size_t p = 0; p < frames_.size(); ++p) {
        const int k = frames_[p];
        if (Stop_Requested()) {
            stopped = true;
            Drop_Frames_From(p);
            return;
        }
        try {
            // Emptied before the new frame is built, so if building fails the entry does not keep
            // the previous computation's frame.
            frame_list_[std::size_t(k)].reset(); // the previous computation's frame
            auto frame = std::make_unique<TRamka_DXF>(model_, k);
            if (cells) frame->Use_Inside_Cells(cells);
            // A scratch is made only when the driver gave none, on the first frame, and the later
            // frames reuse it.
            if (!scratch) {
                own_scratch = New_Concrete_Scratch();
                scratch = own_scratch.get();
            }
            frame->Use_Scratch(scratch);
            frame->Prepare();
            frame->Compute_Curve();
            // Stored only after Compute_Curve returns, so an entry never holds a half-computed
            // frame.
            frame_list_[std::size_t(k)] = std::move(frame);
        } catch (...) {
            Mark_Frame_Failed(k);
            return;
        }
        if (Stop_Requested()) {
            stopped = true;
            // The frame just finished is complete and stays; only the later ones are emptied.
            Drop_Frames_From(p + 1);
            return;
        }
        if (progress_) {
            try {
                progress_(k);
            } catch (...) {
                // A callback that throws fails the worker, which then empties all its frames.
                Mark_Failed();
                return;
            }
        }
    }
}

TComputeDriver::~TComputeDriver() {
    // The stop comes first, so Wait does not sit through every remaining frame; the threads
    // capture this and must end before the members are destroyed.
    Request_Stop();
    Wait();
}

void TComputeDriver::Start(const TGlobal& model, TTabRamka& frames, int thread_count,
                           Progress_Callback progress, std::function<void()> on_worker_end) {
    Start_Impl(model, frames, thread_count, std::move(progress), std::move(on_worker_end), nullptr);
}

void TComputeDriver::Start_Impl(const TGlobal& model, TTabRamka& frames, int thread_count,
                                Progress_Callback progress, std::function<void()> on_worker_end,
                                const std::atomic<bool>* external_stop) {
    if (Running()) throw Skorva_Error(Err::computation_running);
    if (thread_count < 1) throw Skorva_Error(Err::threads_below_one);
    // Every earlier worker is counted, but its thread may still be running on_worker_end_.
    // Destroying a joinable std::thread calls std::terminate, so the threads are joined before
    // threads_ is cleared.
    Wait(); // threads of an earlier computation have ended; join them
    // At most one worker per frame, so every worker gets at least one frame.
    const int T = std::min(thread_count, frame_count);
    // Sized before any worker starts, since the workers index into the array and it must not be
    // resized while they run.
    frames.resize(std::size_t(frame_count));

    workers_.clear();
    threads_.clear();
    // Reset before the threads start, since a stop left from an earlier run would end the new
    // workers at once.
    stop_.store(false, std::memory_order_release);
    finished_.store(0, std::memory_order_release);
    on_worker_end_ = std::move(on_worker_end);
    // The inside cells are packed once here and shared by all frames; if
    // memory runs out for them, each frame packs its own (and a failure is
    // then reported by its worker).
    std::shared_ptr<const TInsideCells> cells;
    try {
        cells = std::make_shared<const TInsideCells>(Pack_Inside_Cells(model));
    } catch (const std::bad_alloc&) {
    }
    // The scratch list grows but never shrinks, so a later computation with fewer threads reuses
    // the first entries.
    while (scratch_.size() < std::size_t(T))
        scratch_.push_back(New_Concrete_Scratch());
    for (int t = 0; t < T; ++t) {
        workers_.push_back(
            std::make_unique<TWatekOblicz>(t, T, model, frames, progress, &stop_, external_stop));
        workers_.back()->Use_Inside_Cells(cells);
        workers_.back()->Use_Scratch(scratch_[std::size_t(t)].get());
    }
    // Set before any thread starts, so Running and All_Finished compare finished_ with T from the
    // beginning.
    thread_count_ = T;
    threads_.reserve(std::size_t(T));
    for (int t = 0; t < T; ++t) {
        TWatekOblicz* w = workers_[std::size_t(t)].get();
        try {
            threads_.emplace_back([this, w] {
                w->Execute();
                // Counted before on_worker_end_ runs, so the last callback sees All_Finished true;
                // its exceptions are swallowed so the thread still ends normally.
                finished_.fetch_add(1, std::memory_order_acq_rel);
                if (on_worker_end_) {
                    try {
                        on_worker_end_();
                    } catch (...) {
                    }
                }
            });
        } catch (const std::system_error&) {
            // Throwing a Skorva_Error and catching it puts it in flight, so Mark_Failed, which
            // must run inside a catch block, can record it.
            try {
                throw Skorva_Error(Err::thread_not_started);
            } catch (...) {
                w->Mark_Failed();
            }
            // A worker whose thread never started is still counted as ended, so the count reaches
            // T.
            finished_.fetch_add(1, std::memory_order_acq_rel);
            if (on_worker_end_) {
                try {
                    on_worker_end_();
                } catch (...) {
                }
            }
        }
    }
}

int TComputeDriver::Finished_Threads() const {
    return finished_.load(std::memory_order_acquire);
}

bool TComputeDriver::All_Finished() const {
    // thread_count_ is 0 before any Start, so both this and Running are false then.
    return thread_count_ > 0 && Finished_Threads() == thread_count_;
}

bool TComputeDriver::Running() const {
    return thread_count_ > 0 && Finished_Threads() < thread_count_;
}

void TComputeDriver::Request_Stop() {
    stop_.store(true, std::memory_order_release);
}

void TComputeDriver::Wait() {
    for (std::thread& th : threads_)
        if (th.joinable()) th.join();
}

TComputeResult TComputeDriver::Result() const {
    if (!All_Finished()) throw Skorva_Error(Err::computation_not_finished);
    TComputeResult r;
    for (const auto& w : workers_) {
        if (w->failed) {
            // Workers are kept in thread_no order, so the first failure found belongs to the
            // lowest-numbered worker.
            if (r.failed_workers == 0) r.first_failure = w->failure;
            ++r.failed_workers;
        }
        if (w->stopped) r.stopped = true;
    }
    return r;
}

TComputeResult Compute_All_Frames(const TGlobal& model, TTabRamka& frames, int thread_count,
                                  Progress_Callback progress, const std::atomic<bool>* stop) {
    TComputeDriver driver;
    // The caller's flag becomes each worker's second stop flag; no end callback is needed, since
    // this call waits.
    driver.Start_Impl(model, frames, thread_count, std::move(progress), {}, stop);
    driver.Wait();
    return driver.Result();
}
