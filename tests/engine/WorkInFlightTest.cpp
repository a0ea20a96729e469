// Headless frames on the manual clock that wait for work in flight off the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/HttpRequest.h"
#include "engine/WorkInFlight.h"
#include "support/DevServerFixture.h"
#include "support/Harness.h"
#include "support/HttpTestHelpers.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

class WorkInFlightTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runner().setHoldWhileWorkInFlight(std::chrono::seconds(10));
        step();  // what came before is news no more
    }
};

// The frame does not move the clock before the work has moved on, however long it takes.
TEST_F(WorkInFlightTest, AFrameWaitsForWorkInFlightToMoveOnBeforeItsClockMoves) {
    std::atomic<bool> finished{false};
    std::thread worker([&finished, work = WorkInFlight::Token()]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
        work.done();
    });
    const double start = clock::monotonicSeconds();
    runner().stepFrame();
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(clock::monotonicSeconds() - start, testsupport::kFrameSeconds);  // one frame
    worker.join();
}

// Work that goes on moving lets every frame through; work that stalls past the longest hold
// lets one frame go by per hold.
TEST_F(WorkInFlightTest, ProgressLetsTheFrameGoAndAStallPastTheHoldLetsOneGo) {
    runner().setHoldWhileWorkInFlight(std::chrono::milliseconds(20));
    WorkInFlight::Token work;
    const unsigned long frames = runner().getFramesRun();
    runner().stepFrame();  // stalled: runs once the hold is over
    work.progress();
    runner().stepFrame();
    EXPECT_EQ(runner().getFramesRun(), frames + 2);
    work.done();
    EXPECT_EQ(WorkInFlight::count(), 0u);
}

#ifdef KIDS_HAVE_DEVSERVER

// A request sent before a frame is answered in that frame: the frame waits for the reply to be
// handed over instead of running ahead of it.
TEST_F(WorkInFlightTest, ARequestInFlightIsAnsweredInTheNextFrame) {
    std::string base = startDevServer();
    ASSERT_FALSE(base.empty());
    devServer()->server().delayNext("/api/v1.0/gift", 100);
    auto reply = testsupport::sendHttp(HttpRequest::Type::GET, base + "/api/v1.0/gift");
    runner().stepFrame();
    EXPECT_TRUE(reply->called);
    EXPECT_EQ(reply->code, 401);  // no token
}

#endif  // KIDS_HAVE_DEVSERVER

}  // namespace
