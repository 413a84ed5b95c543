#pragma once
// DecoraPic: the view of one part of a decoration area (or of its background) on the decoration
// screen: its picture, highlight mask, effect image and round paint button, and how it shows its
// saved or previewed colour. A colour area tints the pictures; an image area swaps them.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "home/AreasData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Transform;
struct Sprite;
} // namespace engine
class DecorationUI;

/// The kind of a part view.
enum class ENUM_DECOPIC_TYPE : std::int32_t {
    EM_BG = 0,
    EM_NORMAL = 1,
    EM_WINDOW = 2,
};

/// One part of the shown area.
class DecoraPic {
public:
    /// Binds the part's template instance and shows its saved state.
    DecoraPic(ENUM_DECOPIC_TYPE type, const std::string& name, engine::Transform& trans, AreasData* data,
              std::optional<DecoratePart> part, DecorationUI& screen);
    /// Stops the picture's tweens, whose callbacks reach this view.
    ~DecoraPic();
    DecoraPic(const DecoraPic&) = delete;
    DecoraPic& operator=(const DecoraPic&) = delete;

    /// The picture for a colour index (-1: unpainted).
    std::shared_ptr<const engine::Sprite> GetSprite(std::int32_t index) const;
    /// Shows or hides the paint button (unpainted parts only).
    void ShowClickBut(bool show, bool ani);
    /// The paint button's hint effect.
    void ShowButClickEff(bool show);
    /// Destroys the paint button.
    void RemoveClickBut();
    /// Image areas: the picture of an index, faded in or out when ani.
    void ShowSpriteWithAni(std::int32_t index, bool ani);
    /// Colour areas: the saved colour, white without saved state.
    void InitColor();
    /// Colour areas: tweens to the colour over 0.5 s; parts with a ColorChange picture take index's sprite.
    void ShowColor(const engine::Color& color, std::int32_t index);
    /// Blank: white in a colour area, transparent in an image area.
    void ShowWhiteColor();
    /// Back to the saved look, animated.
    void RestoreToOld();
    /// A new saved state, shown as at construction.
    void RePaint(std::optional<DecoratePart> part);
    /// Reloads the saved state from the area data.
    void RefreshData();
    /// Saves the index for the part's group.
    void SaveColorIndex(std::int32_t index);
    void ShowOrHideImgMask(bool show);
    /// Colour i of the part; white without saved state.
    engine::Color GetIndexColor(std::int32_t index) const;
    /// The area's kind.
    Enum_Area_Type EmAreaType() const;

    /// The saved colour index, -1 when unpainted or without saved state.
    std::int32_t SavedIndex() const { return m_DecoratePart ? m_DecoratePart->m_nColorIndex : -1; }

    ENUM_DECOPIC_TYPE m_emType;
    DecorationUI* m_DcorateUI;
    bool m_bButClickOutSide = false;
    engine::Ref<engine::Transform> m_ButClickTrans;
    bool m_bCanClick = false;
    engine::Ref<engine::GameObject> m_ButClickEff;
    std::optional<DecoratePart> m_DecoratePart;
    std::string PicName;
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::Image> m_ImgMask;
    engine::Ref<engine::Image> m_EffMask;

private:
    /// The shown area's data, looked up by the screen each time (the manager rebuilds it).
    AreasData* Data() const;
    void SetSprite(std::int32_t index);
    bool IsColorArea() const;
    bool HasColorChange() const;

    engine::ScopedSubscription m_PartClick;
    engine::ScopedSubscription m_ButClick;
};
