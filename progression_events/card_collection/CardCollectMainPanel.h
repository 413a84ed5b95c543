#pragma once
// CardCollectMainPanel (".../CardsCollect/Prefabs/CardCollectMainPanel"): the collection's main screen,
// opened by the home entry button: the time left, the completion box with a preview of its coins and
// props, the overall progress "{owned}/{all}" with its bar, and one tile per theme (CardCollectThemeItem)
// that opens the theme's cards. It follows the collection through CardCollectUpdateCard.

#include "engine/core/ComponentFields.h"
#include "foundation/ui_base/DialogBaseEx.h"
#include "foundation/ui_base/ItemBase.h"

#include "engine/core/Ref.h"
#include "rewards/AwardTip.h"

#include <optional>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class TemplateReader;
class TextGraphic;
class Transform;
} // namespace engine
class CountDown;

/// What a template sets on a CardCollectThemeItem (a base, so that the theme stays a public member).
struct CardCollectThemeItemFields {
    std::int32_t themeId = 0;

    bool operator==(const CardCollectThemeItemFields&) const = default;
};

/// What a CardCollectThemeItem binds and tracks while it runs; a copy starts without it.
struct CardCollectThemeItemRuntime {
    engine::Ref<engine::GameObject> img_theme;
    engine::Ref<engine::TextGraphic> txt_themeName;
    engine::Ref<engine::GameObject> img_new;
    engine::Ref<engine::TextGraphic> txt_count;
    engine::Ref<engine::GameObject> img_unfinished;
    engine::Ref<engine::GameObject> img_finished;
    engine::Ref<engine::Image> img_Progress;
    engine::Ref<engine::TextGraphic> txt_Progress;
    engine::Ref<engine::Image> img_reward;
    engine::Ref<engine::TextGraphic> txt_rewardCount;
};

/// What a CardCollectThemeItem keeps for itself while it runs; a copy starts without it.
struct CardCollectThemeItemOwnRuntime {
    bool m_Bound = false;
};

/// One theme's tile on the main screen.
class CardCollectThemeItem : public ItemBase,
                             public CardCollectThemeItemFields,
                             public engine::RuntimeOnly<CardCollectThemeItemRuntime>,
                             private engine::RuntimeOnly<CardCollectThemeItemOwnRuntime> {
public:
    CardCollectThemeItem() = default;
    using Fields = CardCollectThemeItemFields;
    CardCollectThemeItem(const CardCollectThemeItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Fills the tile; a refresh keeps the name and the reward as they are.
    void SetTheme(const std::optional<std::string>& rewards, bool isRefresh);

    static void ReadTemplate(engine::TemplateReader& reader, CardCollectThemeItem& item);

protected:
    void OnItemAwake() override;

private:
    void Bind();
};

class CardCollectMainPanel : public DialogBaseEx {
public:
    static constexpr const char* kScreen = "CardCollectMainPanel";

    CardCollectMainPanel() = default;
    CardCollectMainPanel(const CardCollectMainPanel& other) : DialogBaseEx(other) {}

    static void ShowView(bool = false, bool = false, bool = false);

    /// A tap on the closed completion box: the box when the reward is due, else its preview.
    void OnBigBox();

    engine::Ref<engine::GameObject> btn_close;
    engine::Ref<engine::GameObject> Go_TipBtn;
    engine::Ref<engine::GameObject> Go_Tips;
    engine::Ref<engine::GameObject> Go_starBox;
    engine::Ref<engine::GameObject> Go_medal;
    engine::Ref<engine::Transform> Content;
    engine::Ref<CountDown> countDown;
    engine::Ref<engine::GameObject> Go_BigBox;
    engine::Ref<engine::GameObject> BigBoxOpened;
    engine::Ref<engine::TextGraphic> txt_coinCount;
    engine::Ref<engine::TextGraphic> txt_propCount;
    engine::Ref<engine::TextGraphic> txt_progress;
    engine::Ref<engine::Image> img_progress;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;
    void DoShow(std::function<void()> cb, bool force) override;
    void DoHide(std::function<void()> cb, bool force) override;

private:
    void ShowRewardPreview();
    void RefreshProgress();
    void RefreshThemes(bool isRefresh);

    engine::Ref<AwardTip> _awardTip;
};

/// Sets a bar image's width (its height fixed) by the share done of the whole width.
void SetBar(engine::Image* bar, float share, float width, float height);
