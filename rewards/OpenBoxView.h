#pragma once
// OpenBoxView ("UIManager/OpenBox/OpenBoxView"): the shared dialog in which a reward box is opened. The
// box's skeleton jumps from the caller's icon to the centre, the player taps to open it, the rewards
// spread out of it, and a second tap hands them to the fly-in overlay (card packs and the collection
// badge take their own exits). It only presents; the caller credits the rewards and learns the taps
// through the options' callbacks, whose exceptions are logged as warnings.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/DialogBase.h"
#include "rewards/OpenBoxParam.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
class TemplateReader;
class Transform;
} // namespace engine
class BoxItem;
class I18nText;

/// The box skeletons of the box-opening view.
enum class OpenBoxSkeType : std::int32_t {
    None = 0,
    StarLevel = 1,
    RewardBox = 2,
    SailingRace = 3,
    ClimbingTower = 4,
    TeamCollect = 5,
    ConvertStore = 6,
    ThreeBox = 7,
    CardCollectAward = 8,
    CardCollectComplete = 9,
    AirShipRace = 10,
};

/// What a template sets on an OpenBoxView (see ReadTemplate): the paths of its parts.
struct OpenBoxViewFields {
    enum Field { kTxtTip, kTxtTitle, kSkeRoot, kItemRoot, kStartPos, kEndPos, kItemPrefab, kContinueBtn, kFieldCount };
    std::array<std::string, kFieldCount> m_Paths;

    bool operator==(const OpenBoxViewFields&) const = default;
};

/// What an OpenBoxView binds and shows while it runs; a copy starts without it.
struct OpenBoxViewRuntime {
    bool m_Bound = false;

    engine::Ref<I18nText> m_TxtTip;
    engine::Ref<I18nText> m_TxtTitle;
    engine::Ref<engine::Transform> m_SkeRoot;
    engine::Ref<engine::Transform> m_ItemRoot;
    engine::Ref<engine::Transform> m_StartPos;
    engine::Ref<engine::Transform> m_EndPos;
    std::string m_ItemPrefab;
    engine::Ref<engine::Button> m_continueBtn;

    engine::Ref<engine::SkeletonGraphic> mSkeBox;
    OpenBoxSkeType mSkeType = OpenBoxSkeType::None;
    std::int32_t mClickFlag = 0;
    BoxType mBoxType = BoxType::Star;
    FlatTextMap<std::int32_t, std::int32_t> mRewardDict;
    std::optional<OpenBoxParam> mParam;
    bool containCardBag = false;
    std::vector<std::int32_t> bagIdList{500001, 500002, 500003, 500004, 500005};
    engine::RoutineHandle mCoOpen;
    std::int32_t _cardBagId = 0;
    engine::Vector2 _cardBagPos;
    std::vector<engine::Ref<BoxItem>> _boxItems;
    engine::Ref<BoxItem> _badgeItem;
};

/// The box-opening view.
class OpenBoxView : public DialogBase, private OpenBoxViewFields, private engine::RuntimeOnly<OpenBoxViewRuntime> {
public:
    using RewardMap = FlatTextMap<std::int32_t, std::int32_t>;

    static constexpr const char* kPath = "UIManager/OpenBox/OpenBoxView";
    static constexpr const char* kSkeletonFolder = "UIManager/OpenBox/";

    using SkeType = OpenBoxSkeType;
    /// The skeleton and skin a box kind shows (above 37: none, "default").
    static std::pair<SkeType, std::string> SkeletonOf(BoxType boxType);
    /// The template name of a skeleton, empty for none.
    static std::string TemplateOf(SkeType type);

    OpenBoxView() = default;
    using Fields = OpenBoxViewFields;
    OpenBoxView(const OpenBoxView& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Opens the view (made once) for boxType with the rewards and options; a second call restarts it.
    static void ShowView(BoxType boxType, const RewardMap& rewardDict, const OpenBoxParam& param);
    /// Destroys the view; nothing when there is none.
    static void DestroyView();
    static OpenBoxView* Instance() { return mInstance.Get(); }
    /// The options of the opening shown, none before ShowView.
    const std::optional<OpenBoxParam>& Param() const { return mParam; }

    void Show(BoxType boxType, const RewardMap& rewardDict, const OpenBoxParam& param);
    /// The dialog base's open animation does not run.
    void Show() override {}
    /// A tap while the view accepts input.
    void OnMaskClick() override;
    void Setup();
    /// Lays out the reward cells.
    void ShowRewardItems();
    /// The second routine: the rewards shown without the box.
    engine::Routine ShowRewards();

    static void ReadTemplate(engine::TemplateReader& reader, OpenBoxView& view);

    engine::SkeletonGraphic* Box() const { return mSkeBox.Get(); }
    SkeType LoadedSkeleton() const { return mSkeType; }
    const std::vector<engine::Ref<BoxItem>>& Cells() const { return _boxItems; }
    std::int32_t ClickFlag() const { return mClickFlag; }
    bool ContainsCardBag() const { return containCardBag; }
    std::int32_t CardBagId() const { return _cardBagId; }
    engine::Vector2 CardBagPos() const { return _cardBagPos; }
    BoxItem* BadgeItem() const { return _badgeItem.Get(); }
    engine::Button* ContinueButton() const { return m_continueBtn.Get(); }
    engine::Transform* ItemRoot() const { return m_ItemRoot.Get(); }
    engine::Transform* EndPos() const { return m_EndPos.Get(); }
    engine::Transform* StartPos() const { return m_StartPos.Get(); }

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    engine::Routine ProcessOpen();
    /// The cells spread while the tip fades out, the tip comes back with continueKey, then a tap.
    engine::Routine SpreadAndWaitForTap(std::string continueKey);
    /// Input on until the player taps.
    engine::Routine WaitForTap();
    /// The tip label transparent at once.
    void HideTipAtOnce();
    void StartOpen();
    void Bind();
    /// The tip label's text becomes key's.
    void SetTip(const std::string& key);
    /// Fades the tip in (alpha 1 in 0.3 s, scale 0.1 to 1 in 0.2 s) or out.
    void FadeTip(bool in);
    /// Runs a caller's callback once, logging what it throws.
    static void RunOnce(std::function<void()>& callback, const char* name);
    void Exit();

    static inline engine::Ref<OpenBoxView> mInstance;
};
