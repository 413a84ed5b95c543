// A small screen built from a template and driven as a player would: tap the close button by its
// path and see the dialog's handler run.

#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/testing/Recorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

#include <gtest/gtest.h>

namespace {

// The screen's own class binds its children by name when it is created, as screens do.
class DemoDialog : public engine::Component {
public:
    static engine::testing::Recorder* s_Recorder;

protected:
    void Awake() override
    {
        engine::GameObject* close = GetGameObject().Find("Frame/BtnClose");
        engine::GameObject* mask = GetGameObject().Find("Mask");
        ASSERT_NE(close, nullptr);
        ASSERT_NE(mask, nullptr);
        close->GetComponent<engine::Button>()->OnClick().Subscribe([this] {
            s_Recorder->Record("close");
            engine::Destroy(GetGameObject());
        });
        mask->AddComponent<engine::EventTrigger>()
            .On(engine::EventTrigger::EventType::PointerClick)
            .Subscribe([](engine::PointerEventData&) { s_Recorder->Record("mask"); });
    }
};

engine::testing::Recorder* DemoDialog::s_Recorder = nullptr;

TEST(DemoScreen, TappingTheCloseButtonByPathRunsTheDialogsHandler)
{
    engine::testing::Driver driver(ANT_TEST_FIXTURES_DIR "/testing/fixtures");
    engine::testing::Recorder rec;
    DemoDialog::s_Recorder = &rec;
    engine::ComponentRegistry::Register<DemoDialog>("DemoDialog");
    driver.SetScreenSize(1080, 1920);

    engine::GameObject* canvas = engine::Instantiate("Prefab/DemoCanvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(engine::Instantiate("UIManager/Demo/DemoDialog", canvas->Find("Root")), nullptr);
    driver.Step(1);

    EXPECT_EQ(driver.ReadLabel("Canvas/Root/DemoDialog/Frame/Title"), "Daily reward");
    EXPECT_TRUE(driver.IsActive("Canvas/Root/DemoDialog/Frame/BtnClose"));

    // The mask is under the frame in its middle; a corner of the screen reaches it.
    {
        const engine::ScopedLogCapture log;
        EXPECT_FALSE(driver.Tap("Canvas/Root/DemoDialog/Mask"));
        EXPECT_TRUE(log.Contains("landed on \"Canvas/Root/DemoDialog/Frame\""));
    }
    driver.TapAt({20, 20});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"mask"}));

    ASSERT_TRUE(driver.Tap("Canvas/Root/DemoDialog/Frame/BtnClose"));
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"mask", "close"}));
    EXPECT_EQ(driver.Find("Canvas/Root/DemoDialog"), nullptr) << "the handler closed the dialog";
    DemoDialog::s_Recorder = nullptr;
}

} // namespace
