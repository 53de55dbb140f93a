/*
 * Checks how coroutine and callback routines advance with the engine's frames and how they end: by
 * finishing, being stopped, throwing, or losing their component or active object. A counter of
 * live coroutine frames shows whether an ended routine has really been released, which the
 * component's own counters cannot show.
 */
#include "platform/scene/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/log.h"
#include "platform/scene/engine.h"

namespace {

using platform::CloneableComponent;
using platform::Engine;
using platform::GameObject;
using platform::Handle;

// Counts the coroutine frames alive, to see that ended routines release theirs.
int frames_alive = 0;
// Copying is disabled so that one probe stands for one coroutine frame.
struct FrameProbe {
    FrameProbe() { ++frames_alive; }
    ~FrameProbe() { --frames_alive; }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
};

struct Counter : CloneableComponent<Counter> {
    int steps = 0;
    int finished = 0;
    // The probe is a local of the coroutine, so it is destroyed even when the routine is ended
    // while suspended; finished rises only when the loop runs out.
    platform::Routine Count(int limit) {
        FrameProbe probe;
        for (int i = 0; i < limit; ++i) {
            ++steps;
            co_await platform::NextFrame();
        }
        ++finished;
    }
    platform::Routine Fail() {
        co_await platform::NextFrame();
        throw std::runtime_error("step failed");
    }
};

class RoutineTest : public testing::Test {
protected:
    void SetUp() override {
        object = GameObject::Create("counter");
        counter = object->AddComponent<Counter>();
    }
    Engine engine;
    Handle<GameObject> object;
    Handle<Counter> counter;
};

// Count(3) takes step 1 on starting and steps 2 and 3 in the next two frames; the third frame only
// leaves the loop.
TEST_F(RoutineTest, RunsItsFirstStepAtOnceThenOneStepPerFrame) {
    counter->StartRoutine(counter->Count(3));
    EXPECT_EQ(counter->steps, 1);
    engine.RunFrame(0.02f);
    EXPECT_EQ(counter->steps, 2);
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    EXPECT_EQ(counter->steps, 3);
    EXPECT_EQ(counter->finished, 1);
    EXPECT_EQ(counter->GetRoutineCount(), 0u);
    EXPECT_EQ(frames_alive, 0);

    int calls = 0;
    counter->StartRoutine([&calls]() {
        return ++calls < 3 ? platform::RoutineStep::CONTINUE : platform::RoutineStep::DONE;
    });
    // Five frames would allow more calls, but DONE on the third call ends the routine.
    engine.RunFrames(5, 0.02f);
    EXPECT_EQ(calls, 3);
}

TEST_F(RoutineTest, EndsWithItsComponentOrWhenItsObjectIsHidden) {
    counter->StartRoutine(counter->Count(100));
    engine.RunFrame(0.02f);
    EXPECT_EQ(frames_alive, 1);
    object->SetActive(false);
    // No frame is run in between, so hiding the object must release the routine immediately.
    EXPECT_EQ(frames_alive, 0);
    object->SetActive(true);

    const platform::RoutineId id = counter->StartRoutine(counter->Count(100));
    counter->StartRoutine(counter->Count(100));
    EXPECT_EQ(frames_alive, 2);
    counter->StopRoutine(id);
    EXPECT_EQ(frames_alive, 1);
    platform::Destroy(counter);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(counter.IsLive());
    EXPECT_EQ(frames_alive, 0);
}

TEST_F(RoutineTest, AFailingStepEndsOnlyThatRoutine) {
    platform::CapturedLog log;
    counter->StartRoutine(counter->Fail());
    counter->StartRoutine(counter->Count(10));
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(log.Count(platform::LogLevel::ERROR,
                        "Routine step of (anonymous namespace)::Counter on 'counter': step failed"),
              1u);
    EXPECT_EQ(counter->GetRoutineCount(), 1u);
    // One step at the start and one in each of two frames: the other routine's exception cost this
    // one nothing.
    EXPECT_EQ(counter->steps, 3);
    object->SetActive(false);
    EXPECT_THROW(counter->StartRoutine(counter->Count(1)), std::logic_error);
}

}  // namespace
