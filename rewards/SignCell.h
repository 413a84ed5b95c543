#pragma once
// SignCell: one day of the sign-in dialog: the day's first prize, and whether it was claimed, can be
// claimed now or must wait. Only the claimable cell takes a tap, once. A day without a reward shows an
// empty cell that takes no tap.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine
struct SignRewardModel;

/// The state of one sign-in day.
enum class SignState : std::int32_t {
    None = 0,
    CannotSign = 1,
    CanSign = 2,
    CompleteSign = 3,
};

/// One day cell of the sign-in dialog.
class SignCell : public engine::Component {
public:
    SignCell() = default;
    SignCell(const SignCell& other) : engine::Component(other) {}

    /// Shows day (1-based) with its reward; a missing reward leaves the cell empty.
    void InitCell(std::int32_t day, const SignRewardModel* reward);
    /// The claim of a claimable cell.
    void OnBtnClickCollect();

    SignState State() const { return signState; }
    std::int32_t Day() const { return m_Day; }

    engine::Ref<engine::TextGraphic> txtDay;
    engine::Ref<engine::TextGraphic> txtItemCount;
    engine::Ref<engine::TextGraphic> txtCollect;
    engine::Ref<engine::TextGraphic> txtTip;
    engine::Ref<engine::Image> imgCell;
    engine::Ref<engine::Image> imgBox;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Image> imgGou;
    engine::Ref<engine::Image> imgCollectMask;
    engine::Ref<engine::Image> ImgGetMask;
    engine::Ref<engine::GameObject> rootItem;
    engine::Ref<engine::Button> btnCollect;
    std::string atlasPath = "SignAtlas";
    SignState signState = SignState::None;

protected:
    void Awake() override;

private:
    void Bind();
    std::int32_t m_Day = 0;
    bool m_Bound = false;
};
