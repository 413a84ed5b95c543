#pragma once
// ThreeBoxView: the three boxes' view "UIManager/ThreeBox/ThreeBoxView": the lamps still needed, the bar
// of lamps along the chests, the chests (a reached one opens through the chest view and grants; any
// other tap shows its rewards) and a Play button, greyed while the event is closed.

#include "engine/core/ComponentFields.h"
#include "shop/ThreeBoxConfig.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
class TemplateReader;
} // namespace engine

class AwardTip;
class CountDown;
enum class BoxType : std::int32_t;

/// One chest slot.
class ThreeBoxItem : public engine::Component {
public:
    ThreeBoxItem() = default;
    ThreeBoxItem(const ThreeBoxItem& other) : engine::Component(other) {}

    void InitBox(const ThreeBoxData& data);
    void OnBoxClick();
    /// 31, 32, 33 for "bx01", "bx02", "bx03"; 31 for any other style.
    static BoxType BoxTypeOf(const std::string& style);

    engine::Ref<engine::SkeletonGraphic> m_Ske;
    engine::Ref<AwardTip> m_AwardTip;
    std::optional<ThreeBoxData> m_Data;
    ThreeBoxStatus m_Status = ThreeBoxStatus::Default;

protected:
    void Awake() override;

private:
    void OnClaim();
};

/// What a template sets on a ThreeBoxView (a base, so that the lists stay public members).
struct ThreeBoxViewFields {
    std::vector<float> m_ProgressStartValues;
    std::vector<float> m_ProgressEndValues;

    bool operator==(const ThreeBoxViewFields&) const = default;
};

/// What a ThreeBoxView binds and builds; a copy starts without it.
struct ThreeBoxViewRuntime {
    engine::Ref<engine::GameObject> m_BtnPlay;
    engine::Ref<engine::Image> m_ImgProgress;
    engine::Ref<CountDown> m_Timer;
    std::vector<engine::Ref<ThreeBoxItem>> m_Boxes;
};

class ThreeBoxView : public DialogBaseEx, public ThreeBoxViewFields, public engine::RuntimeOnly<ThreeBoxViewRuntime> {
public:
    static constexpr const char* kPath = "UIManager/ThreeBox/ThreeBoxView";
    static constexpr const char* kDescribe =
        "Beat levels to collect <color=#9C49FA><size=40>{0}</size></color> more\nlamps to open the next chest!";

    ThreeBoxView() = default;
    using Fields = ThreeBoxViewFields;
    ThreeBoxView(const ThreeBoxView& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Opens the view (an open one is reused) with its start animation.
    static void ShowView();
    void RefreshUI();
    void OnPlayClick();

    /// Template fields: "progressStart", "progressEnd" (lists of fill amounts per chest).
    static void ReadTemplate(engine::TemplateReader& reader, ThreeBoxView& view);

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void OneSecondExecute() override;
};
