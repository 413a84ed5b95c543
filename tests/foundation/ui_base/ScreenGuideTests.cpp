// The examples of docs/screens.md: the guide quotes the blocks between the "guide:" marker comments,
// and a CTest check fails when a quoted block and this file differ.

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/ui_base/DialogBase.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>

namespace {

// guide: dialog
/// A dialog that counts the taps on its button. Its template is UIManager/Guide/CounterDialog.
class CounterDialog : public DialogBase {
public:
    engine::Ref<engine::Button> BtnAdd;
    engine::Ref<engine::Label> TextCount;

    void OnItemAwake() override
    {
        AutoBindingUI(); // binds BtnAdd and TextCount by their names
        RegisterCloseButton(GetGameObject());
        BtnAdd->OnClick().Subscribe([this] {
            ++m_Count;
            TextCount->SetText(std::to_string(m_Count));
        });
    }

protected:
    void AutoBindingMembers(AutoBinding& bind) override { bind(BtnAdd, "BtnAdd")(TextCount, "TextCount"); }

private:
    int m_Count = 0;
};
// guide: end

class ScreenGuideTest : public foundation_test::ScreenFixture {
protected:
    // guide: register
    ScreenGuideTest() { engine::ComponentRegistry::Register<CounterDialog>("CounterDialog"); }
    // guide: end
};

TEST_F(ScreenGuideTest, ACounterDialogOpensCountsTapsAndCloses)
{
    // guide: open
    engine::GameObject* dialog = ui.LoadUi("UIManager/Guide/CounterDialog");
    ASSERT_NE(dialog, nullptr);
    const std::string path = "UIManager/UIRootCanvas/Root/CounterDialog";
    EXPECT_EQ(driver.Find(path), dialog);
    driver.StepSeconds(0.4f); // the opening: the mask fades in, the frame comes down
    // guide: end

    // guide: tap
    EXPECT_EQ(driver.ReadLabel(path + "/Frame/TextCount"), "0");
    ASSERT_TRUE(driver.Tap(path + "/Frame/BtnAdd"));
    ASSERT_TRUE(driver.Tap(path + "/Frame/BtnAdd"));
    EXPECT_EQ(driver.ReadLabel(path + "/Frame/TextCount"), "2");
    // guide: end

    // guide: close
    ASSERT_TRUE(driver.Tap(path + "/Frame/Close"));
    EXPECT_NE(driver.Find(path), nullptr); // still fading out
    driver.StepSeconds(0.4f);
    EXPECT_EQ(driver.Find(path), nullptr);
    // guide: end
}

} // namespace
