#pragma once
// CommonAwardItemCell: the pooled reward cell (an icon with its amount) of the modal reward list, the
// lucky wheel and the shop's offer cells. It knows the special items (timed props, card packs, player
// heads, the collect-task item) and its presentation modes, among them a pop-up copy that rises,
// fades and returns itself to the pool.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/BaseUI.h"

#include <cstdint>
#include <string>

namespace engine {
class Canvas;
class FadeGroup;
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

/// How a reward cell presents itself.
enum class AwardCellShowType : std::int32_t {
    None = 0,
    Normal = 1,
    Popup = 2,
    DialogBox = 3,
    Error = 4,
    ShopPop = 5,
    CollectTaskPop = 6,
};

/// A pooled reward cell.
class CommonAwardItemCell : public BaseUI {
public:
    /// Template and pool key of the cell.
    static constexpr const char* kPath = "UIManager/EndlessUI/CommonAwardItemCell";
    /// Sorting order of a cell drawn above everything.
    static constexpr int kTopOrder = 10002;

    engine::Ref<engine::Image> endlessImg;
    engine::Ref<engine::Image> doubleImg;
    engine::Ref<engine::Image> m_AwardItemImg;
    engine::Ref<engine::TextGraphic> m_AwardNumText;
    engine::Ref<engine::TextGraphic> m_ErrorText;
    engine::Ref<engine::TextGraphic> timeText;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Transform> m_CardRoot;
    engine::Ref<engine::TextGraphic> m_TxtCard;
    std::int32_t AwardId = 0;
    std::int32_t AwardNum = 0;

    /// The main set-up: icon and labels by id, then the show type's mode. origin is a world position;
    /// yScale is accepted and not used.
    void InitCellData(std::int32_t awardId, std::int32_t awardNum, AwardCellShowType showType,
                      const engine::Vector3& origin, float scale, int sortOrder, float yScale = 1.0f);
    /// The plain set-up: icon, the duration badge or the count, native size, uniform scale.
    void InitCellData(std::int32_t awardId, std::int32_t awardNum, float scale);
    /// A pop-up copy from the pool rising above origin (this cell's position when none), then the
    /// reward credited to the profile.
    void CreatSelfPopupCell();
    void CreatSelfPopupCell(const engine::Vector3& origin);
    /// For a timed prop: the badge with the named "ImgAtlas" sprite and the duration text instead of
    /// the award image; any other id: the award image.
    void JudgeInitEndlessImg(std::int32_t awardId, std::int32_t awardNum, const std::string& spriteName);
    /// Turns the cell into an error notice at origin that fades out after 2 s and returns to the pool.
    void InitErrorItem(const std::string& errorText, const engine::Vector3& origin);
    /// The rise-and-fade of the pop-up modes; the cell returns to the pool at its end.
    void ShowGetAni();

    /// Returns the cell to its pool.
    void Recycle();

protected:
    void OnItemAwake() override;

private:
    /// The icon and its labels by id: task item, card pack, player head, timed prop or a count.
    void ShowAward(std::int32_t awardId, std::int32_t awardNum);
    /// The show type's scale, sorting, place and animation.
    void ApplyShowType(AwardCellShowType showType, const engine::Vector3& origin, float scale, int sortOrder);
    void SetOwnSorting(bool on, int order);
    void ShowAwardImage(bool show);
    engine::FadeGroup* Fade();
};
