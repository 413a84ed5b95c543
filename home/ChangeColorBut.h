#pragma once
// ChangeColorBut: one button of the decoration screen's colour bar. It shows a colour (colour areas,
// on its "ImgColor") or a picture (image areas, on its own image), and grows while its index is the
// chosen one.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>

namespace engine {
class Image;
class Transform;
struct Sprite;
} // namespace engine
class DecorationUI;

/// A colour button of the decoration screen.
class ChangeColorBut {
public:
    ChangeColorBut(std::int32_t index, engine::Transform& trans, DecorationUI& page);
    ChangeColorBut(const ChangeColorBut&) = delete;
    ChangeColorBut& operator=(const ChangeColorBut&) = delete;

    /// White, at scale 1, with the colour image of the shown area's kind.
    void Init();
    /// The button grows to 1.1 when its index is selectedIndex, else returns to 1 (0.2 s).
    void ShowClickOk(std::int32_t selectedIndex, bool ani);
    void ChangeColor(const engine::Color& color);
    void ChangeButSprite(std::shared_ptr<const engine::Sprite> sprite);

    DecorationUI* m_DecoratePage;
    engine::Ref<engine::Transform> m_ButClickTrans;
    std::int32_t m_nIndex;
    engine::Ref<engine::Image> m_Image;
    engine::Vector2 m_v2ButImgSize;

private:
    engine::ScopedSubscription m_Click;
};
