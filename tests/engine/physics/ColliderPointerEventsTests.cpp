// A release of the primary pointer reaches the 2D collider under it through the main camera.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/render/Camera.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vector2;

// Writes the name of the hit collider's object into a log that belongs to the test; the component
// only keeps a pointer to it.
class ReleaseRecorder : public engine::Component, public engine::IPointerReleaseOverColliderHandler {
public:
    explicit ReleaseRecorder(std::vector<std::string>* log) : m_Log(log) {}
    void OnPointerReleaseOverCollider(engine::Collider2D& collider) override
    {
        m_Log->push_back(collider.GetGameObject().Name());
    }

private:
    std::vector<std::string>* m_Log;
};

class ColliderPointerEventsTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the driver already exists when the first
    // object is created. The camera sits at z -10, which makes a lower z in the cells nearer to
    // it.
    ColliderPointerEventsTest()
    {
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        camera->SetMainCamera(true);
    }

    // Collider and recorder share one object, so a release that hits the collider finds its
    // handler there.
    engine::GameObject& Cell(const char* name, float x, float z = 0)
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition({x, 0, z});
        object.AddComponent<engine::BoxCollider2D>();
        object.AddComponent<ReleaseRecorder>(&log);
        return object;
    }
    // Lets the tests name places in world units: the point at height 0 is projected to the screen
    // and its depth is dropped.
    Vector2 ScreenOf(float x) const { return Vector2(camera->WorldToScreenPoint({x, 0, 0})); }

    engine::testing::Driver driver;
    engine::Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(ColliderPointerEventsTest, TheReleaseGoesToTheColliderUnderThePointer)
{
    Cell("Left", -2);
    engine::GameObject& right = Cell("Right", 2);
    driver.Step(1);

    // No frame is stepped between the input calls and the checks, so the tests rely on PointerDown
    // and PointerUp having delivered their events on return.
    driver.PointerDown(ScreenOf(-2));
    EXPECT_TRUE(log.empty()) << "a press is not a release";
    driver.PointerUp(ScreenOf(-2));
    EXPECT_EQ(log, (std::vector<std::string>{"Left"}));

    // Released over the other cell: that one gets it (the press does not matter).
    driver.PointerDown(ScreenOf(-2));
    driver.PointerUp(ScreenOf(2));
    EXPECT_EQ(log, (std::vector<std::string>{"Left", "Right"}));

    // World x 0 lies between the cells at -2 and 2.
    driver.TapAt(ScreenOf(0));
    EXPECT_EQ(log.size(), 2u) << "nothing there";

    // First the collider is off while its recorder stays on, then the other way round, so each
    // switch is shown to be enough by itself.
    right.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    driver.TapAt(ScreenOf(2));
    EXPECT_EQ(log.size(), 2u) << "a disabled collider is not hit";
    right.GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    right.GetComponent<ReleaseRecorder>()->SetEnabled(false);
    driver.TapAt(ScreenOf(2));
    EXPECT_EQ(log.size(), 2u) << "a disabled handler is not called";
}

TEST_F(ColliderPointerEventsTest, TheNearestColliderTakesItAndNoMainCameraMeansNothing)
{
    // Both cells share the same screen position; from the camera at z -10, Front is 9 away and
    // Back 11. A single entry shows that Back is not told as well.
    Cell("Back", 0, 1);
    Cell("Front", 0, -1);
    driver.Step(1);
    driver.TapAt(ScreenOf(0));
    EXPECT_EQ(log, (std::vector<std::string>{"Front"}));

    // The cells are still in place, so the unchanged count comes from the missing main camera
    // alone.
    camera->SetMainCamera(false);
    driver.TapAt(ScreenOf(0));
    EXPECT_EQ(log.size(), 1u);
}

} // namespace

namespace {

// Marks its entries with "press" or "release", which keeps them apart from the bare names
// ReleaseRecorder writes to the same log. The release callback is given no collider, so it logs
// the name of its own object.
class PressRecorder : public engine::Component, public engine::IPointerPressOnColliderHandler {
public:
    explicit PressRecorder(std::vector<std::string>* log) : m_Log(log) {}
    void OnPointerPressOnCollider(engine::Collider2D& collider) override
    {
        m_Log->push_back("press " + collider.GetGameObject().Name());
    }
    void OnPointerPressReleased() override { m_Log->push_back("release " + GetGameObject().Name()); }

private:
    std::vector<std::string>* m_Log;
};

TEST_F(ColliderPointerEventsTest, APressGoesToTheColliderUnderItAndItsReleaseBackWhereverItEnds)
{
    // Item gets no ReleaseRecorder, so a pointer release over it adds no bare name to the log.
    engine::GameObject& item = engine::GameObject::Create("Item");
    item.GetTransform().SetPosition({-2, 0, -0.5f});
    item.AddComponent<engine::BoxCollider2D>();
    item.AddComponent<PressRecorder>(&log);
    Cell("Cell", 2);
    driver.Step(1);

    driver.PointerDown(ScreenOf(-2));
    EXPECT_EQ(log, (std::vector<std::string>{"press Item"}));
    // Leaving the item does not end its press: the item still hears the release, although that
    // happens over Cell.
    driver.PointerMove(ScreenOf(0));
    driver.PointerUp(ScreenOf(2));
    // The press's own release, then the release over the collider it ended on.
    EXPECT_EQ(log, (std::vector<std::string>{"press Item", "release Item", "Cell"}));

    log.clear();
    // Cell has no press handler and Item was not the one pressed, so the release over Item leaves
    // the log empty.
    driver.PointerDown(ScreenOf(2));
    driver.PointerUp(ScreenOf(-2));
    EXPECT_EQ(log, (std::vector<std::string>{})) << "a press elsewhere is not this item's";

    log.clear();
    driver.PointerDown(ScreenOf(-2));
    // Disabled between press and release, so the press is logged and its release is not.
    item.GetComponent<PressRecorder>()->SetEnabled(false);
    driver.PointerUp(ScreenOf(-2));
    EXPECT_EQ(log, (std::vector<std::string>{"press Item"})) << "a disabled receiver hears no release";
}

} // namespace
