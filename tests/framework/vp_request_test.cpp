/*
 * Tests requests that run a generator either at once on the calling thread or in the background. A
 * background request is only registered when it is created; the manager's frame update starts it,
 * within the thread limit and by priority, and later lets go of it. The tests therefore have to
 * keep calling Update to make progress. GateGenerator makes the timing visible: it counts entries
 * and completions, and while hold is set it keeps its thread busy.
 */
#include "framework/vp_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "framework/vp_manager.h"
#include "platform/base/log.h"
#include "test_nodes.h"

namespace {

using framework_test::FrameworkTest;
using framework_test::GateGenerator;
using vexaPLY::vPManager;
using vexaPLY::vPRequest;

class RequestTest : public FrameworkTest {
protected:
    // The flag passed as true asks for a background thread. The request is waiting when this
    // returns, and nothing runs before the next frame update.
    std::shared_ptr<vPRequest> Background(const std::shared_ptr<GateGenerator>& generator,
                                          std::int32_t priority) {
        return vPRequest::Create(nullptr, generator, nullptr, true, priority);
    }
    // Frame updates until `done` holds, for at most a few seconds.
    template <class Done>
    bool UpdateUntil(Done done) {
        // A steady clock is used because a change of the system time must not shorten or stretch
        // the limit.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is checked before each update, so one that already holds returns without
        // running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) {
                // Running out of time makes the calling assertion fail instead of leaving the test
                // hanging.
                return false;
            }
            vPManager::Instance()->Update(0.0f);
            // Gives the worker threads time to run between frames and keeps the loop from
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(RequestTest, ImmediateRequestIsDoneWhenCreated) {
    auto generator = vexaPLY::Create<GateGenerator>();
    auto request = vPRequest::Create(nullptr, generator, nullptr, false, 0);
    // No frame update has run, so the generator must have finished inside Create, and no thread
    // may have been counted for it.
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsRunning());
    EXPECT_EQ(generator->finished.load(), 1);
    EXPECT_EQ(vPManager::Instance()->GetCurrentThreads(), 0u);
    EXPECT_THROW(vPRequest::Create(nullptr, nullptr, nullptr, false, 0),
                 vexaPLY::MissingObjectError);
}

TEST_F(RequestTest, ImmediateFailurePropagates) {
    auto generator = vexaPLY::Create<GateGenerator>();
    generator->fail = true;
    // With no thread in between, the generator's exception comes straight out of Create. A
    // background failure ends up in the log instead.
    EXPECT_THROW(vPRequest::Create(nullptr, generator, nullptr, false, 0), std::runtime_error);
}

TEST_F(RequestTest, BackgroundRequestWaitsForTheFrameUpdate) {
    auto generator = vexaPLY::Create<GateGenerator>();
    auto request = Background(generator, 0);
    // Gives a thread that was wrongly started at creation time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(request->IsRunning());
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(generator->entered.load(), 0);
    // A request that is still waiting for its start is counted as well, although nothing is
    // running yet.
    EXPECT_EQ(vPManager::Instance()->GetCurrentThreads(), 1u);

    ASSERT_TRUE(UpdateUntil([&] { return request->IsDone(); }));
    EXPECT_FALSE(request->IsRunning());
    EXPECT_EQ(generator->finished.load(), 1);
    EXPECT_EQ(vPManager::Instance()->GetCurrentThreads(), 0u);
}

TEST_F(RequestTest, ThreadLimitAndPriorityDecideWhatStarts) {
    // Priorities 1, 3, 3, 7, 0 with two threads: 7 and the first 3 start first.
    std::vector<std::shared_ptr<GateGenerator>> generators;
    std::vector<std::shared_ptr<vPRequest>> requests;
    for (int priority : {1, 3, 3, 7, 0}) {
        generators.push_back(vexaPLY::Create<GateGenerator>());
        // Set before the request is registered, so the first two to start keep both threads
        // occupied while the others are checked.
        generators.back()->hold = true;
        requests.push_back(Background(generators.back(), priority));
    }
    auto manager = vPManager::Instance();
    manager->Update(0.0f);
    // Index 3 has priority 7, and index 1 is the first of the two with priority 3.
    ASSERT_TRUE(UpdateUntil([&] { return requests[3]->IsRunning() && requests[1]->IsRunning(); }));
    EXPECT_EQ(manager->GetCurrentRunningThreads(), 2u);
    // These have priorities 1, 3 and 0. Index 2 ties with index 1 but was registered later, so it
    // has to wait.
    for (int i : {0, 2, 4}) {
        EXPECT_EQ(generators[i]->entered.load(), 0) << "request " << i;
    }

    // Frees exactly one of the two threads. Index 2 takes it, since its priority 3 beats the 1 and
    // the 0 of the others.
    generators[3]->hold = false;
    ASSERT_TRUE(UpdateUntil([&] { return requests[3]->IsDone(); }));
    ASSERT_TRUE(UpdateUntil([&] { return generators[2]->entered.load() == 1; }));
    EXPECT_EQ(generators[0]->entered.load(), 0);
    EXPECT_EQ(generators[4]->entered.load(), 0);
    // Opens every gate, so that all requests can finish and no held thread is left behind.
    for (auto& generator : generators) {
        generator->hold = false;
    }
    ASSERT_TRUE(UpdateUntil([&] { return manager->GetCurrentThreads() == 0; }));
}

TEST_F(RequestTest, EqualPrioritiesStartInRegistrationOrder) {
    // With a single thread the requests run one after another, which makes their start ranks a
    // complete order.
    vPManager::Instance()->SetMaxThreads(1);
    std::vector<std::shared_ptr<GateGenerator>> generators;
    std::vector<std::shared_ptr<vPRequest>> requests;
    for (int priority : {5, 5, 9}) {
        generators.push_back(vexaPLY::Create<GateGenerator>());
        requests.push_back(Background(generators.back(), priority));
    }
    ASSERT_TRUE(UpdateUntil([&] { return vPManager::Instance()->GetCurrentThreads() == 0; }));
    // Priorities 5, 5 and 9 must start as index 2, then 0, then 1: the highest first, and the tie
    // in order of registration.
    EXPECT_LT(generators[2]->start_rank.load(), generators[0]->start_rank.load());
    EXPECT_LT(generators[0]->start_rank.load(), generators[1]->start_rank.load());
}

TEST_F(RequestTest, NoThreadsMeansNothingStarts) {
    vPManager::Instance()->SetMaxThreads(0);
    auto generator = vexaPLY::Create<GateGenerator>();
    auto request = Background(generator, 0);
    // Repeated frames show that the request is still held back and not merely late by one update.
    for (int i = 0; i < 20; ++i) {
        vPManager::Instance()->Update(0.0f);
    }
    EXPECT_EQ(generator->entered.load(), 0);
    EXPECT_FALSE(request->IsDone());
}

TEST_F(RequestTest, BackgroundFailureEndsTheThreadWithALogLine) {
    platform::CapturedLog log;
    auto generator = vexaPLY::Create<GateGenerator>();
    generator->fail = true;
    auto request = Background(generator, 0);
    // A failed request counts as done too, so code waiting for it does not wait forever.
    ASSERT_TRUE(UpdateUntil([&] { return request->IsDone(); }));
    const auto entries = log.Entries();
    // Exactly one line is expected, and it has to name both the error and the type of generator
    // that failed.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, platform::LogLevel::ERROR);
    EXPECT_NE(entries[0].line.find("the gate generator was told to fail"), std::string::npos);
    EXPECT_NE(entries[0].line.find("GateGenerator"), std::string::npos);
}

TEST_F(RequestTest, DestroyingTheManagerAsksRunningThreadsToStop) {
    auto generator = vexaPLY::Create<GateGenerator>();
    generator->hold = true;
    auto request = Background(generator, 0);
    // The thread must really be inside the generator first; otherwise there would be no running
    // thread to ask.
    ASSERT_TRUE(UpdateUntil([&] { return generator->entered.load() == 1; }));
    EXPECT_TRUE(vPManager::Instance()->Destroy());
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits without frame updates, because the stop request must reach the thread from Destroy
    // alone.
    while (!generator->stop_seen.load() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(generator->stop_seen.load());
    // Seeing the request to stop comes before the end of the thread, so at this moment it may be
    // either still alive or already aborted.
    EXPECT_EQ(request->thread->GetState() == platform::BackgroundThread::State::ALIVE ||
                  request->thread->GetState() == platform::BackgroundThread::State::ABORTED,
              true);
}

TEST_F(RequestTest, DroppingARequestWithALiveThreadLetsTheThreadFinishOnItsOwn) {
    auto generator = vexaPLY::Create<GateGenerator>();
    generator->hold = true;
    {
        auto request = Background(generator, 0);
        ASSERT_TRUE(UpdateUntil([&] { return generator->entered.load() == 1; }));
        // Ends the manager's hold on the request; the local pointer goes with the block right
        // after it.
        vPManager::Instance()->Destroy();
    }
    // The manager and the request are gone; the thread still holds the generator.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!generator->stop_seen.load() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
    }
    // The generator stays usable here through the test's own pointer, so the flag can be read
    // after the request has gone.
    EXPECT_TRUE(generator->stop_seen.load());
}

/// A generator whose end-of-life step asks the manager about its requests.
class RequestCountingGenerator : public vexaPLY::vPGenerator {
public:
    using vPGenerator::vPGenerator;
    void Setup() override {}
    void Terminate() override {
        if (ends != nullptr) {
            // Asks about the requests while one is being released. If the manager still held the
            // request lock then, this call would wait for its own thread.
            static_cast<void>(vPManager::Instance()->GetCurrentThreads());
            ++*ends;
        }
    }
    void Generate(const std::shared_ptr<vexaPLY::vPResource>&) override {}
    // Atomic, so the count is right on whichever thread the last reference is dropped.
    std::atomic<int>* ends = nullptr;
};

TEST_F(RequestTest, AReapedRequestIsReleasedOutsideTheRequestLock) {
    std::atomic<int> ends{0};
    {
        auto generator = vexaPLY::Create<RequestCountingGenerator>();
        generator->ends = &ends;
        // The manager holds the only reference to the request, and through it
        // the last one to the generator once the thread has let its own go.
        vPRequest::Create(nullptr, generator, nullptr, true, 0);
    }
    // Only frame updates can bring this about: one starts the thread, and a later one lets go of
    // the finished request and so ends the generator.
    ASSERT_TRUE(UpdateUntil([&] { return ends.load() == 1; }));
    EXPECT_EQ(vPManager::Instance()->GetCurrentThreads(), 0u);
}

// A process whose request thread never finishes still exits.
TEST(RequestExitDeathTest, BackgroundThreadsNeverKeepTheProcessAlive) {
    // The threadsafe style runs the test program anew for the child, instead of going on from a
    // fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 3 tells the intended exit from a crash or a normal end, and a process kept alive
    // by its thread would not exit at all.
    EXPECT_EXIT(
        {
            auto generator = vexaPLY::Create<GateGenerator>();
            generator->hold = true;
            // Ignores abort requests: the thread runs until the process ends.
            auto request = vPRequest::Create(nullptr, generator, nullptr, true, 0);
            while (generator->entered.load() == 0) {
                // Updates are needed for the thread to start; the exit comes only once the
                // generator has been entered.
                vPManager::Instance()->Update(0.0f);
                std::this_thread::yield();
            }
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(RequestTest, ConcurrencyCreatingAndRegisteringWhileTheFrameUpdates) {
    auto manager = vPManager::Instance();
    manager->SetMaxThreads(4);
    auto root = Node("root");
    manager->SetRootNode(root);
    std::atomic<bool> stop{false};
    std::atomic<int> registered{0};
    std::vector<std::thread> workers;
    std::vector<std::shared_ptr<GateGenerator>> generators(4);
    // Filled before the workers start, so from then on they only read the vector. Each worker uses
    // its own generator for all its requests.
    for (auto& generator : generators) {
        generator = vexaPLY::Create<GateGenerator>();
    }
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            while (!stop.load()) {
                // Objects made off the frame thread draw identities under the lock.
                auto made = vexaPLY::Create<framework_test::JournalNode>(std::string("x"), nullptr);
                // Every worker has a name of its own, so they compete for the registry's lock but
                // not for the same entry.
                vPManager::Instance()->AddTool("tool " + std::to_string(w), generators[w]);
                // The local pointer is dropped at the end of each round, so from then on the
                // request depends on the manager to be kept and started.
                auto request = vPRequest::Create(made, generators[w], made, true, w);
                vPManager::Instance()->RemoveTool("tool " + std::to_string(w));
                registered.fetch_add(1);
                // Limits the surplus: a worker stops as soon as it sees more than 400, so four
                // workers register at most 404 requests however slow the main thread is.
                if (registered.load() > 400) {
                    break;
                }
            }
        });
    }
    while (registered.load() < 400) {
        // The main thread plays the frame thread, starting and reaping requests while the workers
        // add more.
        manager->Update(0.016f);
        static_cast<void>(manager->GetCurrentRunningThreads());
    }
    stop = true;
    // The workers refer to locals of this test and may still be registering, so they have to end
    // before the remaining requests are waited for.
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_TRUE(UpdateUntil([&] { return manager->GetCurrentThreads() == 0; }));
    int finished = 0;
    for (auto& generator : generators) {
        finished += generator->finished.load();
    }
    // At least 400 requests were registered and each runs its generator once, so a smaller sum
    // would mean that a request was lost.
    EXPECT_GE(finished, 400);
}

}  // namespace
