/*
 * Keeps one picture of a decoration area in step with its saved or previewed paint choice. The
 * constructor binds the template's child objects, picks a sprite from the saved index and wires
 * taps to DecorationUI::ReadyToChangeColor. After that the screen drives the view: previews go
 * through ShowColor or ShowSpriteWithAni, and RestoreToOld undoes them from m_DecoratePart. That
 * member is the view's own copy of the saved state, so a save reaches it through RefreshData or
 * RePaint. Nearly every method branches on the area kind or on the view's own type.
 */
#include "home/DecoraPic.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/tools/SpritesTool.h"
#include "home/DecorationUI.h"
#include "services/ConfigConstants.h"
#include "services/UserData.h"

namespace {

constexpr float kColorSeconds = 0.5f;
constexpr float kButtonSeconds = 0.5f;
constexpr float kButtonRange = 360.0f;
constexpr float kButtonMargin = 30.0f;

engine::Image* ImageOf(engine::GameObject* object)
{
    return object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
}

} // namespace

// Works in a fixed order: the sprite is chosen first because the mask layers copy it, then
// position and input are set by type, and the colour or transparency comes last. The data argument
// is ignored; Data() asks the screen instead, so the screen must already know its current area.
DecoraPic::DecoraPic(ENUM_DECOPIC_TYPE type, const std::string& name, engine::Transform& trans, AreasData* data,
                     std::optional<DecoratePart> part, DecorationUI& screen)
    : m_emType(type), m_DcorateUI(&screen), m_DecoratePart(std::move(part)), PicName(name), m_Trans(&trans)
{
    (void)data;
    engine::GameObject& self = trans.GetGameObject();
    self.SetName(PicName);
    m_Image = self.GetComponent<engine::Image>();
    m_ImgMask = ImageOf(self.Find("ImgMask"));
    m_EffMask = ImageOf(self.Find("EffMask"));
    // In an image area the picture is shown as drawn, so the template's material is dropped; other
    // areas keep it.
    if (m_Image && EmAreaType() == Enum_Area_Type::Em_Area_Img) {
        m_Image->SetMaterial(nullptr);
    }
    SetSprite(SavedIndex());
    // Either layer may be absent from the template. Both take the part's own sprite and sit
    // exactly over it, so they match its outline.
    for (engine::Image* layer : {m_ImgMask.Get(), m_EffMask.Get()}) {
        if (layer == nullptr) {
            continue;
        }
        layer->SetSprite(m_Image ? m_Image->GetSprite() : nullptr);
        layer->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
        layer->SetNativeSize();
    }
    if (m_ImgMask) {
        m_ImgMask->GetGameObject().SetActive(false);
    }
    // The background is shifted by the area's room offset, while parts with saved state use their
    // configured position. A part without either stays where the template put it.
    if (m_emType == ENUM_DECOPIC_TYPE::EM_BG) {
        const AreasData* area = Data();
        const engine::Vector3 offset = area != nullptr ? area->m_DecorateModel.m_RoomOffset() : engine::Vector3();
        trans.SetLocalPosition(offset);
    } else if (m_DecoratePart) {
        trans.SetLocalPosition(m_DecoratePart->m_AreaPartModel.GetPicPos());
    }
    if (engine::GameObject* but = self.Find("ButClip")) {
        m_ButClickTrans = &but->GetTransform();
        if (but->ChildCount() > 0) {
            m_ButClickEff = but->GetChild(0);
            m_ButClickEff->SetActive(false);
        }
    }
    engine::Button* partButton = self.GetComponent<engine::Button>();
    if (m_emType == ENUM_DECOPIC_TYPE::EM_NORMAL) {
        m_bCanClick = true;
        if (m_Image) {
            // A tap counts only on the part's drawn shape, not on its transparent corners.
            m_Image->SetAlphaHitTestMinimumThreshold(0.5f);
        }
        // The handlers hold plain pointers to the screen and this view. The subscriptions are
        // members of this view, so they must end with it.
        DecorationUI* owner = m_DcorateUI;
        if (partButton != nullptr) {
            m_PartClick = partButton->OnClick().Subscribe([owner, this] { owner->ReadyToChangeColor(this); });
        }
        if (m_ButClickTrans) {
            engine::GameObject& but = m_ButClickTrans->GetGameObject();
            m_ButClick = but.GetOrAddComponent<engine::Button>().OnClick().Subscribe(
                [owner, this] { owner->ReadyToChangeColor(this); });
            // Stays hidden until ShowClickBut decides whether the part still needs painting.
            but.SetActive(false);
        }
    } else {
        // Backgrounds and windows must not catch taps, so the button goes and the image stops
        // being a raycast target, leaving touches to what lies beneath.
        if (partButton != nullptr) {
            engine::Destroy(*partButton);
        }
        if (m_Image) {
            m_Image->SetRaycastTarget(false);
        }
        RemoveClickBut();
    }
    // Without this step an unpainted part of an image area would be visible at once;
    // ShowSpriteWithAni makes it transparent for index -1.
    if (IsColorArea()) {
        InitColor();
    } else if (m_emType == ENUM_DECOPIC_TYPE::EM_NORMAL) {
        ShowSpriteWithAni(SavedIndex(), false);
    }
}

// The fade-out callback in ShowSpriteWithAni keeps a plain pointer to this view, so no tween may
// outlive it.
DecoraPic::~DecoraPic()
{
    if (m_Image) {
        engine::Tweens::Kill(*m_Image);
    }
}

AreasData* DecoraPic::Data() const { return m_DcorateUI->AreaData(); }

Enum_Area_Type DecoraPic::EmAreaType() const { return m_DcorateUI->EmAreaType(); }

bool DecoraPic::IsColorArea() const { return EmAreaType() == Enum_Area_Type::Em_Area_Color; }

bool DecoraPic::HasColorChange() const
{
    const AreasData* area = Data();
    return area != nullptr && area->m_DecorateModel.GetColoredPic(PicName).first;
}

// Background and window pictures ignore the index. In a colour area a negative index picks the
// separate coloured picture when the part has one, while index 0 and up use the plain picture that
// gets tinted. In an image area the index itself selects the picture.
std::shared_ptr<const engine::Sprite> DecoraPic::GetSprite(std::int32_t index) const
{
    AreasData* area = Data();
    if (area == nullptr) {
        return nullptr;
    }
    switch (m_emType) {
    case ENUM_DECOPIC_TYPE::EM_BG: return area->GetSprite(area->m_DecorateModel.BgImage);
    case ENUM_DECOPIC_TYPE::EM_WINDOW: return area->GetSprite(PicName);
    case ENUM_DECOPIC_TYPE::EM_NORMAL: break;
    }
    if (IsColorArea()) {
        if (index < 0) {
            const auto colored = area->m_DecorateModel.GetColoredPic(PicName);
            if (colored.first) {
                return area->GetSprite(colored.second);
            }
        }
        return area->GetSprite(PicName);
    }
    if (!m_DecoratePart) {
        return area->GetSprite(PicName);
    }
    return area->GetSprite(m_DecoratePart->m_AreaPartModel.GetMaskImgByIndex(index));
}

void DecoraPic::SetSprite(std::int32_t index)
{
    if (!m_Image) {
        return;
    }
    m_Image->SetSprite(GetSprite(index));
    m_Image->SetNativeSize();
}

// Works for normal parts with saved state and does nothing for others. The first call also moves
// the button out of the part, and later calls find it already there.
void DecoraPic::ShowClickBut(bool show, bool ani)
{
    if (m_emType != ENUM_DECOPIC_TYPE::EM_NORMAL || !m_ButClickTrans || !m_DecoratePart) {
        return;
    }
    engine::Transform& but = *m_ButClickTrans;
    if (!m_bButClickOutSide) {
        m_bButClickOutSide = true;
        but.GetGameObject().SetName("But_" + PicName);
        if (engine::Transform* parent = m_Trans ? m_Trans->Parent() : nullptr) {
            // As a sibling of the parts and last among them, the button is drawn over all of them
            // instead of being covered by later parts.
            but.SetParent(parent, true);
            but.SetAsLastSibling();
            engine::Vector3 at = m_DecoratePart->m_AreaPartModel.GetButOffset();
            const float scale = parent->LocalScale().x;
            // The limit is in the parent's local units, so it shrinks as the scale grows: at scale
            // 1.5 it is 360 / 1.5 - 30 = 210. A scale of zero skips the clamp and avoids the
            // division.
            if (scale > 0.0f) {
                // Keeps the button on the screen, whatever the background's scale.
                const float limit = kButtonRange / scale - kButtonMargin;
                at.x = engine::Mathf::Clamp(at.x, -limit, limit);
            }
            but.SetLocalPosition(at);
        }
    }
    // A show and a hide can follow each other within half a second; the older scale tween would
    // otherwise keep pulling against the new one.
    engine::Tweens::Kill(but);
    const float duration = ani ? kButtonSeconds : 0.0f;
    // A painted part has nothing left to offer, so even a request to show ends with the button
    // hidden.
    if (show && SavedIndex() != -1) {
        but.GetGameObject().SetActive(false);
        ShowButClickEff(false);
        return;
    }
    if (show) {
        but.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        but.GetGameObject().SetActive(true);
        if (duration > 0.0f) {
            engine::Tweens::Scale(but, 1.0f, duration);
        } else {
            but.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        }
    } else {
        if (duration > 0.0f) {
            engine::Tweens::Scale(but, 0.0f, duration);
        } else {
            but.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        }
        ShowButClickEff(false);
    }
    if (engine::Image* look = but.GetGameObject().GetComponent<engine::Image>()) {
        // The button look tells whether the player can pay: owning 4 flowers with a cost of 5
        // picks "Decoration_4", owning 5 picks "Decoration_4_1". It is chosen anew on each call
        // that gets this far.
        const bool tooFew = UserData::m_nFlower() < m_DecoratePart->m_AreaPartModel.CostFlower;
        look->SetSprite(SpritesTool::GetSpriteByName(tooFew ? "Decoration_4" : "Decoration_4_1", "ThemeAtlas"));
    }
}

void DecoraPic::ShowButClickEff(bool show)
{
    if (m_ButClickEff) {
        m_ButClickEff->SetActive(show);
    }
}

// The click subscription is dropped before its button is destroyed, and both references are
// cleared so that later calls skip the button.
void DecoraPic::RemoveClickBut()
{
    m_ButClick = {};
    if (m_ButClickTrans) {
        engine::Destroy(m_ButClickTrans->GetGameObject());
    }
    m_ButClickTrans = nullptr;
    m_ButClickEff = nullptr;
}

void DecoraPic::ShowSpriteWithAni(std::int32_t index, bool ani)
{
    if (m_emType != ENUM_DECOPIC_TYPE::EM_NORMAL || !m_DecoratePart || !m_Image) {
        return;
    }
    engine::Image& image = *m_Image;
    engine::Tweens::Kill(image);
    // Fading out keeps the old picture until the tween ends, then swaps the sprite. Swapping first
    // would make the painted look vanish at once. Fading in does the reverse: the new sprite is
    // set while transparent, then brought up to white.
    if (ani && index < 0) {
        engine::Ref<engine::Image> target(&image);
        DecoraPic* self = this;
        engine::Tweens::Fade(image, 0.0f, kColorSeconds).OnComplete([self, target, index] {
            if (target) {
                self->SetSprite(index);
            }
        });
    } else if (ani) {
        SetSprite(index);
        image.SetColor(DecorateConfig::ColorTransparent);
        engine::Tweens::ColorTo(image, DecorateConfig::ColorWhite, kColorSeconds);
    } else {
        SetSprite(index);
        image.SetColor(index < 0 ? DecorateConfig::ColorTransparent : DecorateConfig::ColorWhite);
    }
}

void DecoraPic::InitColor()
{
    if (m_Image) {
        m_Image->SetColor(m_DecoratePart ? m_DecoratePart->GetColor() : DecorateConfig::ColorWhite);
    }
}

// The tint moves over time, but a part with a coloured picture swaps its sprite at once, so the
// tween already runs on the new sprite.
void DecoraPic::ShowColor(const engine::Color& color, std::int32_t index)
{
    if (!m_Image) {
        return;
    }
    engine::Tweens::Kill(*m_Image);
    engine::Tweens::ColorTo(*m_Image, color, kColorSeconds);
    if (m_emType == ENUM_DECOPIC_TYPE::EM_NORMAL && HasColorChange()) {
        SetSprite(index);
    }
}

void DecoraPic::ShowWhiteColor()
{
    if (!m_Image) {
        return;
    }
    engine::Tweens::Kill(*m_Image);
    m_Image->SetColor(IsColorArea() ? DecorateConfig::ColorWhite : DecorateConfig::ColorTransparent);
}

void DecoraPic::RestoreToOld()
{
    // Views other than normal parts have no paint choice, so they go back with index -1.
    const std::int32_t index = m_emType == ENUM_DECOPIC_TYPE::EM_NORMAL ? SavedIndex() : -1;
    if (IsColorArea()) {
        ShowColor(m_DecoratePart ? m_DecoratePart->GetColor() : DecorateConfig::ColorWhite, index);
    } else {
        ShowSpriteWithAni(index, true);
    }
}

void DecoraPic::RePaint(std::optional<DecoratePart> part)
{
    m_DecoratePart = std::move(part);
    if (IsColorArea()) {
        InitColor();
    } else {
        ShowSpriteWithAni(SavedIndex(), false);
    }
}

// Updates the stored state without touching the picture; RePaint is the call that also redraws.
void DecoraPic::RefreshData()
{
    if (AreasData* area = Data()) {
        m_DecoratePart = area->GetDecorateData(PicName);
    }
}

// Writes to the area data for the whole group. This method leaves the view's own copy alone, so
// SavedIndex gives the old value until RefreshData or RePaint.
void DecoraPic::SaveColorIndex(std::int32_t index)
{
    AreasData* area = Data();
    if (area != nullptr && m_DecoratePart) {
        area->ChangeData(m_DecoratePart->m_AreaPartModel.GroupName, index);
    }
}

void DecoraPic::ShowOrHideImgMask(bool show)
{
    if (!m_ImgMask) {
        return;
    }
    m_ImgMask->GetGameObject().SetActive(show);
    if (show) {
        // The colour is reset on every show, so a tint left from an earlier highlight does not
        // carry over.
        m_ImgMask->SetColor(DecorateConfig::MaskTransparentColor);
    }
}

engine::Color DecoraPic::GetIndexColor(std::int32_t index) const
{
    if (!m_DecoratePart) {
        return DecorateConfig::ColorWhite;
    }
    return m_DecoratePart->m_AreaPartModel.GetColorByIndex(index);
}
