/*
 * Binds one button of the colour bar to its page: a click passes the button's index to the page,
 * and ShowClickOk compares the chosen index with its own to grow or shrink. Init picks the image
 * that colours and sprites go to from the page's area kind, so it has to run again when that kind
 * changes, before either is set.
 */
#include "home/ChangeColorBut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/tools/AudioManager.h"
#include "home/DecorationUI.h"
#include "services/ConfigConstants.h"

namespace {

constexpr float kSelectSeconds = 0.2f;
constexpr float kSelectedScale = 1.1f;

} // namespace

ChangeColorBut::ChangeColorBut(std::int32_t index, engine::Transform& trans, DecorationUI& page)
    : m_DecoratePage(&page), m_ButClickTrans(&trans), m_nIndex(index)
{
    Init();
    if (engine::RectTransform* rect = engine::RectTransform::Of(trans.GetGameObject())) {
        // The unselected size is recorded once, as the base for the resizing in ShowClickOk.
        m_v2ButImgSize = rect->SizeDelta();
    }
    // The handler captures the page and index by value and does not touch this button; the page
    // must outlive the subscription.
    DecorationUI* owner = m_DecoratePage;
    const std::int32_t colour = m_nIndex;
    m_Click = trans.GetGameObject().GetOrAddComponent<engine::Button>().OnClick().Subscribe([owner, colour] {
        AudioManager::Instance().Play("ButtonClick", false);
        owner->SelecteColorIndex(colour);
    });
}

void ChangeColorBut::Init()
{
    if (!m_ButClickTrans) {
        return;
    }
    engine::GameObject& button = m_ButClickTrans->GetGameObject();
    engine::Image* own = button.GetComponent<engine::Image>();
    if (own != nullptr) {
        own->SetColor(DecorateConfig::ColorWhite);
    }
    engine::GameObject* colour = button.Find("ImgColor");
    const bool colorArea = m_DecoratePage->EmAreaType() == Enum_Area_Type::Em_Area_Color;
    if (colour != nullptr) {
        colour->SetActive(colorArea);
    }
    // Without an "ImgColor" child, a colour area falls back to the button's own image.
    m_Image = colorArea && colour != nullptr ? colour->GetComponent<engine::Image>() : own;
    m_ButClickTrans->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

void ChangeColorBut::ShowClickOk(std::int32_t selectedIndex, bool ani)
{
    engine::RectTransform* rect =
        m_ButClickTrans ? engine::RectTransform::Of(m_ButClickTrans->GetGameObject()) : nullptr;
    const float factor = selectedIndex == m_nIndex ? kSelectedScale : 1.0f;
    const float duration = ani ? kSelectSeconds : 0.0f;
    if (rect != nullptr) {
        // Scaling the recorded size keeps repeated selections from compounding: 100 x 80 grows to
        // 110 x 88 each time.
        engine::Tweens::SizeDelta(*rect, m_v2ButImgSize * factor, duration).SetEase(engine::Ease::Linear);
    }
    if (m_Image) {
        engine::Tweens::Scale(m_Image->GetTransform(), factor, duration).SetEase(engine::Ease::Linear);
    }
}

void ChangeColorBut::ChangeColor(const engine::Color& color)
{
    if (m_Image) {
        m_Image->SetColor(color);
    }
}

void ChangeColorBut::ChangeButSprite(std::shared_ptr<const engine::Sprite> sprite)
{
    if (m_Image) {
        m_Image->SetSprite(std::move(sprite));
    }
}
