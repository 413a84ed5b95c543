#pragma once
// The winning streak's screens: the ladder view "UIManager/WinningStreak/WinningStreakView" (a bar and one
// widget per tier from tier 1), its tier widget and bonus cell, the status badge the lose, retry and
// quit dialogs place while something is at stake, and the home page's badge, which shows the tier
// reached and opens the view.

#include "engine/core/ComponentFields.h"
#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class TemplateReader;
class TextGraphic;
struct Sprite;
} // namespace engine

/// The atlas of the streak's pictures.
inline constexpr const char* kStreakAtlas = "Shop2Atlas";

/// One bonus: the rocket (30011) or the clock (30012) and its count.
class WinningStreakItem : public engine::Component {
public:
    WinningStreakItem() = default;
    WinningStreakItem(const WinningStreakItem& other) : engine::Component(other) {}

    engine::Ref<engine::Image> m_ImgIcon;
    engine::Ref<engine::TextGraphic> m_TxtNum;
    std::shared_ptr<const engine::Sprite> m_SprRocket;
    std::shared_ptr<const engine::Sprite> m_SprClock;

    void Init(std::int32_t itemId, std::int32_t itemNum);

protected:
    void Awake() override;
};

/// Cells i show reward i of the text, the rest hide; rewards past the cells are not shown.
void SetStreakAwards(const std::vector<engine::Ref<WinningStreakItem>>& cells, std::string_view awards);
/// The cells among an object's children.
std::vector<engine::Ref<WinningStreakItem>> StreakCellsUnder(engine::GameObject* parent);

/// What a template sets on a WinningStreakLevel (a base, so that the value stays a public member).
struct WinningStreakLevelFields {
    /// The bar's fill at this tier.
    float m_Value = 0.0f;

    bool operator==(const WinningStreakLevelFields&) const = default;
};

/// What a WinningStreakLevel binds and builds; a copy starts without it.
struct WinningStreakLevelRuntime {
    engine::Ref<engine::Image> m_ImgBg;
    engine::Ref<engine::Image> m_ImgIocn;
    std::vector<engine::Ref<WinningStreakItem>> m_Items;
};

/// A tier of the view: passed, current or still ahead.
class WinningStreakLevel : public engine::Component,
                           public WinningStreakLevelFields,
                           public engine::RuntimeOnly<WinningStreakLevelRuntime> {
public:
    WinningStreakLevel() = default;
    using Fields = WinningStreakLevelFields;
    WinningStreakLevel(const WinningStreakLevel& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    float Value() const { return m_Value; }
    void SetDefault(std::string_view rewards);
    void SetActive(std::string_view awards);
    void SetInactive(std::string_view awards);

    /// Template field "value".
    static void ReadTemplate(engine::TemplateReader& reader, WinningStreakLevel& level);

protected:
    void Awake() override;

private:
    void Set(int background, int icon, std::string_view awards);
};

/// The ladder view.
class WinningStreakView : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/WinningStreak/WinningStreakView";

    WinningStreakView() = default;
    WinningStreakView(const WinningStreakView& other) : DialogBase(other) {}

    engine::Ref<engine::Image> m_ImgBar;
    std::vector<engine::Ref<WinningStreakLevel>> m_Levels;

    static void ShowView();
    /// Its start does nothing: it shows through ShowEx.
    void Show() override {}
    /// Fills the ladder, then opens with the standard animation.
    void ShowEx() override;
    void InitUI();
    void OnCloseClick();

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;
};

/// The badge of what the current level has at stake.
class WinningStreakStatus : public engine::Component {
public:
    WinningStreakStatus() = default;
    WinningStreakStatus(const WinningStreakStatus& other) : engine::Component(other) {}

    engine::Ref<engine::Image> m_ImgIcon;

protected:
    void Start() override;
};

/// The home page's badge: the tier reached and its bonuses; a tap opens the view.
class WinningStreakButton : public engine::Component {
public:
    WinningStreakButton() = default;
    WinningStreakButton(const WinningStreakButton& other) : engine::Component(other) {}

    engine::Ref<engine::Image> m_ImgIcon;
    std::vector<engine::Ref<WinningStreakItem>> m_Items;

    void OnClick();
    /// Shows the tier reached while the streak shows its icon.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
};
