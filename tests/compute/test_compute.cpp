// The workers: every frame computed exactly once for any thread count, the
// same bits for 1 and N threads, failures and stops reported, never a mix of
// frames of two computations.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "compute/unt_watek_oblicz.h"
#include "model/unt_struktury.h"
#include "tests/common/model_fixtures.h"
#include "text/skorva_error.h"

namespace {

TEST(Workers, FramesArePartitionedInBlocks) {
    // 359 leaves one spare frame for worker 0, and 360 gives each worker a single frame.
    for (int T : {1, 2, 3, 4, 6, 7, 8, 16, 359, 360}) {
        SCOPED_TRACE(T);
        // per is the floor of 360 / T. The 360 mod T frames left over go one each to the first
        // workers, so a list holds per or per + 1 frames. For T = 7: per is 51, three frames are
        // left, and workers 0..2 hold 52.
        const int per = 360 / T;
        std::vector<int> seen(360, 0);
        for (int t = 0; t < T; ++t) {
            const auto list = Worker_Frames(t, T);
            ASSERT_GE(list.size(), std::size_t(per));
            ASSERT_LE(list.size(), std::size_t(per) + 1);
            for (int i = 0; i < per; ++i)
                EXPECT_EQ(list[std::size_t(i)], t * per + i);
            for (int k : list)
                ++seen[std::size_t(k)];
        }
        for (int k = 0; k < 360; ++k)
            EXPECT_EQ(seen[std::size_t(k)], 1) << k;
    }
    // 16 workers: blocks of 22, frames 352..359 go one each to workers 0..7.
    EXPECT_EQ(Worker_Frames(0, 16).back(), 352);
    EXPECT_EQ(Worker_Frames(7, 16).back(), 359);
    EXPECT_EQ(Worker_Frames(8, 16).size(), 22u);
    // Here a count of zero just gives no frames, while Compute_All_Frames throws for it.
    EXPECT_TRUE(Worker_Frames(3, 0).empty());
}

bool Same_Bits(const TRamka_DXF& a, const TRamka_DXF& b) {
    return a.curve.size() == b.curve.size() &&
           std::memcmp(a.curve.data(), b.curve.data(), a.curve.size() * sizeof(TCurvePoint)) == 0 &&
           std::memcmp(&a.N_bottom, &b.N_bottom, sizeof(double)) == 0 &&
           std::memcmp(&a.N_top, &b.N_top, sizeof(double)) == 0 && a.depth == b.depth;
}

TEST(Workers, OneAndManyThreadsGiveIdenticalFrames) {
    const TGlobal g = Default_Model(8, 12, Four_Bars());
    TTabRamka reference;
    std::atomic<int> calls{0};
    // The single-thread run is the reference; every later thread count must match it bit for bit.
    ASSERT_TRUE(Compute_All_Frames(g, reference, 1, [&](int) { ++calls; }).ok());
    EXPECT_EQ(calls.load(), 360);
    ASSERT_EQ(reference.size(), 360u);
    for (int T : {2, 3, 4, 6, 8, 16}) {
        SCOPED_TRACE(T);
        TTabRamka frames;
        // Atomic counters are needed because progress is called from several worker threads at
        // once.
        std::vector<std::atomic<int>> per_frame(360);
        const TComputeResult r =
            Compute_All_Frames(g, frames, T, [&](int k) { ++per_frame[std::size_t(k)]; });
        ASSERT_TRUE(r.ok()) << r.First_Error();
        ASSERT_EQ(frames.size(), 360u);
        for (int k = 0; k < 360; ++k) {
            EXPECT_EQ(per_frame[std::size_t(k)].load(), 1) << k; // progress once per frame
            ASSERT_TRUE(frames[std::size_t(k)]) << k;
            EXPECT_EQ(frames[std::size_t(k)]->angle, k);
            EXPECT_TRUE(Same_Bits(*frames[std::size_t(k)], *reference[std::size_t(k)])) << k;
        }
    }
}

TEST(Workers, SecondComputationReplacesEveryFrame) {
    const TGlobal a = Default_Model(8, 8, {}, "30");
    const TGlobal b = Default_Model(8, 8, {}, "45");
    TTabRamka frames;
    ASSERT_TRUE(Compute_All_Frames(a, frames, 3).ok());
    // Four workers split the frames differently from three, so every frame must be overwritten,
    // whichever worker held it before.
    ASSERT_TRUE(Compute_All_Frames(b, frames, 4).ok());
    for (int k = 0; k < 360; ++k) {
        ASSERT_TRUE(frames[std::size_t(k)]);
        // 0.24 m² is the area of the default 0.4 x 0.6 m rectangle, which has no bars here; fck 45
        // gives a different fcd than 30, so a frame left from the first run would fail.
        EXPECT_NEAR(frames[std::size_t(k)]->curve[500].N, 1000 * b.fcd * 0.24, 1e-3) << k;
    }
}

TEST(Workers, FailingWorkerIsCountedAndLeavesNoFrames) {
    const TGlobal g = Default_Model(6, 6);
    struct Case {
        const char* name;
        void (*fail)();
        const char* message;
    };
    const Case cases[] = {
        {"error", [] { throw Skorva_Error(Err::internal_error, {"injected"}); }, "injected"},
        {"out of memory", [] { throw std::bad_alloc(); }, "not enough memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTabRamka frames;
        // Frames of an earlier computation must not survive in the failed block.
        ASSERT_TRUE(Compute_All_Frames(g, frames, 2).ok());
        auto fail = c.fail;
        // Worker 1 of 4 owns frames 90..179; it fails at frame 100.
        const TComputeResult r = Compute_All_Frames(g, frames, 4, [fail](int k) {
            if (k == 100) fail();
        });
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.stopped);
        // Only the worker that threw is counted; the other three complete their blocks.
        EXPECT_EQ(r.failed_workers, 1);
        // std::bad_alloc is reported as "not enough memory", while a thrown Skorva_Error keeps its
        // own text.
        EXPECT_NE(r.First_Error().find(c.message), std::string::npos) << r.First_Error();
        for (int k = 0; k < 360; ++k) {
            const bool in_failed_block = k >= 90 && k < 180;
            // The whole failed block is empty, including frames 90..99 that were computed before
            // the throw.
            EXPECT_EQ(frames[std::size_t(k)] == nullptr, in_failed_block) << k;
        }
    }
}

TEST(Workers, ErrorInEveryFrameFailsEveryWorker) {
    TGlobal g = Default_Model(6, 6);
    g.div_x = 7; // grid not rebuilt: every frame refuses to prepare
    TTabRamka frames;
    const TComputeResult r = Compute_All_Frames(g, frames, 3);
    // Each of the three workers fails and is counted once.
    EXPECT_EQ(r.failed_workers, 3);
    // The first error carries the frame prefix of frame 0, the first frame of worker 0.
    EXPECT_NE(r.First_Error().find("frame 0: "), std::string::npos) << r.First_Error();
    for (const auto& f : frames)
        EXPECT_EQ(f, nullptr);
}

TEST(Workers, StopEndsEarly) {
    const TGlobal g = Default_Model(6, 6);
    for (int T : {1, 4}) {
        SCOPED_TRACE(T);
        TTabRamka frames;
        std::atomic<bool> stop{false};
        std::atomic<int> calls{0}, late{0};
        const TComputeResult r = Compute_All_Frames(
            g, frames, T,
            [&](int) {
                if (stop.load()) ++late;
                // The tenth progress call overall raises the flag; any call made after that counts
                // as late.
                if (++calls == 10) stop.store(true);
            },
            &stop);
        EXPECT_TRUE(r.stopped);
        // A stopped run is not ok even though no worker failed.
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failed_workers, 0);
        // Each worker checks the flag before every progress call: at most the
        // others' calls already past that check come late.
        EXPECT_LE(late.load(), T - 1);
        int present = 0;
        for (const auto& f : frames)
            present += f != nullptr;
        EXPECT_LT(present, 360);
        // The ten frames whose progress ran are kept, and the stop leaves the rest of the frames
        // uncomputed.
        EXPECT_GE(present, 10);
    }
}

TEST(Workers, DriverRunsWithoutBlockingAndCanBeStopped) {
    const TGlobal g = Default_Model(6, 6);
    TTabRamka frames;
    TComputeDriver driver;
    EXPECT_FALSE(driver.All_Finished());
    EXPECT_FALSE(driver.Running());

    // Workers wait in their first progress call until released.
    std::atomic<bool> release{false};
    std::atomic<int> ended{0};
    driver.Start(
        g, frames, 3,
        [&](int) {
            // Each worker stays in its first progress call, so all three are still running when
            // the driver is checked.
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] { ++ended; });
    EXPECT_TRUE(driver.Running());
    EXPECT_FALSE(driver.All_Finished());
    // While workers run, both Result and a second Start throw.
    EXPECT_THROW(driver.Result(), Skorva_Error);
    EXPECT_THROW(driver.Start(g, frames, 2, {}), Skorva_Error); // already running
    // The stop is requested while the workers are still held, so they end early once released.
    driver.Request_Stop();
    release.store(true);
    driver.Wait();
    EXPECT_TRUE(driver.All_Finished());
    // The end callback runs once for each worker.
    EXPECT_EQ(driver.Finished_Threads(), 3);
    EXPECT_EQ(ended.load(), 3);
    EXPECT_TRUE(driver.Result().stopped);

    // The same driver runs a full computation afterwards.
    driver.Start(g, frames, 2, {}, [&] { ++ended; });
    driver.Wait();
    EXPECT_TRUE(driver.Result().ok());
    EXPECT_EQ(ended.load(), 5);
    // The full run fills the frames that the stopped run left null.
    for (const auto& f : frames)
        EXPECT_NE(f, nullptr);
}

TEST(Workers, ThreadCountOutOfRange) {
    const TGlobal g = Default_Model(6, 6);
    TTabRamka frames;
    EXPECT_THROW(Compute_All_Frames(g, frames, 0), Skorva_Error);
    EXPECT_THROW(Compute_All_Frames(g, frames, -2), Skorva_Error);
    // More workers than frames: each frame still computed once.
    std::atomic<int> calls{0};
    // With 400 workers per is 0, so the 360 leftover frames go one each to workers 0..359 and the
    // other workers get none.
    EXPECT_TRUE(Compute_All_Frames(g, frames, 400, [&](int) { ++calls; }).ok());
    EXPECT_EQ(calls.load(), 360);
    EXPECT_GE(Processor_Count(), 1);
}

} // namespace
