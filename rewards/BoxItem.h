#pragma once
// BoxItem: the reward cell of the box-opening view (also used by the card collection's completion
// panel): the item's icon with its count, or a duration badge for timed items.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Image;
class TemplateReader;
class TextGraphic;
} // namespace engine

/// One reward cell of the box-opening view.
class BoxItem : public engine::Component {
public:
    BoxItem() = default;
    BoxItem(const BoxItem& other);

    /// Icon and count (or duration) of the item; activates the cell.
    void Init(std::int32_t itemId, std::int32_t itemNum);
    /// Init, then flies from start to end (local positions) while the count fades in.
    void Show(std::int32_t itemId, std::int32_t itemNum, const engine::Vector3& start, const engine::Vector3& end);
    /// Deactivates the cell.
    void Hide();

    static void ReadTemplate(engine::TemplateReader& reader, BoxItem& item);

    engine::Ref<engine::Image> m_ImgIcon;
    engine::Ref<engine::GameObject> m_InfiniteRoot;
    engine::Ref<engine::TextGraphic> m_TxtInfinite;
    engine::Ref<engine::TextGraphic> m_TxtNum;
    std::int32_t ItemId = 0;

protected:
    void Awake() override;

private:
    void Bind();
    std::string m_Paths[4];
    bool m_Bound = false;
};
