// The asynchronous load: done on the next frame (never inside the call), by callback or co_await.
#include "engine/resources/ResourceRequest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a load the way a game component would: Start begins a routine, which suspends on the
// operation and then publishes the outcome in the public fields. The path has to be set before
// Start runs, since the routine reads it there.
class Loader : public engine::Component {
public:
    std::string path;
    bool done = false;
    bool isTemplate = false;

protected:
    void Start() override { StartRoutine(Load()); }

private:
    engine::Routine Load()
    {
        // The request is a local of the coroutine, so it lives on in the coroutine's frame while
        // the routine is suspended.
        engine::ResourceRequest request = engine::LoadResourceAsync(path);
        co_await request.operation;
        // Takes the success flag, so a failed load leaves done false, just like one still under
        // way.
        done = request.operation.Succeeded();
        isTemplate = request.IsTemplate();
    }
};

class ResourceRequestTest : public ::testing::Test {
protected:
    engine::testing::Driver driver{ANT_TEST_FIXTURES_DIR "/resources/fixtures"};
};

TEST_F(ResourceRequestTest, CompletesOnTheNextFrameWithTheTextAndWhetherItIsATemplate)
{
    engine::ResourceRequest request = engine::LoadResourceAsync("Templates/Award");
    int completions = 0;
    // The handler can be attached after the call because completion waits for the next frame. It
    // captures the counter by reference, and the count of 1 shows it ran once.
    request.operation.OnCompleted([&](const engine::AsyncOperation&) { ++completions; });
    EXPECT_FALSE(request.operation.IsDone());
    EXPECT_FALSE(request.Text().has_value());
    driver.Step(1);
    ASSERT_TRUE(request.operation.IsDone());
    EXPECT_TRUE(request.operation.Succeeded());
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(request.operation.Progress(), 1.0f);
    ASSERT_TRUE(request.Text().has_value());
    EXPECT_TRUE(request.IsTemplate());
    ASSERT_TRUE(request.Asset().has_value());
    EXPECT_TRUE(request.Asset()->contains("name"));
}

TEST_F(ResourceRequestTest, AMissingResourceFailsWithAWarningAndNoText)
{
    engine::ScopedLogCapture capture;
    engine::ResourceRequest request = engine::LoadResourceAsync("Templates/NoSuchThing");
    driver.Step(1);
    EXPECT_TRUE(request.operation.IsDone());
    EXPECT_FALSE(request.operation.Succeeded());
    EXPECT_FALSE(request.Text().has_value());
    EXPECT_FALSE(request.IsTemplate());
    EXPECT_TRUE(capture.Contains("Templates/NoSuchThing", engine::LogLevel::Warning));
}

TEST_F(ResourceRequestTest, ARoutineAwaitsTheLoad)
{
    Loader& loader = engine::GameObject::Create("Loader").AddComponent<Loader>();
    loader.path = "Templates/Award";
    driver.Step(1); // Start: the load is queued
    EXPECT_FALSE(loader.done);
    // Two frames leave room both for the load to finish and for the routine to resume after it.
    driver.Step(2);
    EXPECT_TRUE(loader.done);
    EXPECT_TRUE(loader.isTemplate);
}

} // namespace
