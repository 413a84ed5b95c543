#pragma once
// BoxItem: the reward cell of the box-opening view (also used by the card collection's completion
// panel): the item's icon with its count, or a duration badge for timed items.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Image;
class TemplateReader;
class TextGraphic;
} // namespace engine

/// What a template sets on a BoxItem (see ReadTemplate).
struct BoxItemFields {
    std::array<std::string, 4> m_Paths;

    bool operator==(const BoxItemFields&) const = default;
};

/// What a BoxItem binds; a copy starts without it (and binds again).
struct BoxItemRuntime {
    engine::Ref<engine::Image> m_ImgIcon;
    engine::Ref<engine::GameObject> m_InfiniteRoot;
    engine::Ref<engine::TextGraphic> m_TxtInfinite;
    engine::Ref<engine::TextGraphic> m_TxtNum;
};

/// Whether a BoxItem has bound; a copy has not.
struct BoxItemBinding {
    bool m_Bound = false;
};

/// One reward cell of the box-opening view.
class BoxItem : public engine::Component,
                private BoxItemFields,
                public engine::RuntimeOnly<BoxItemRuntime>,
                private engine::RuntimeOnly<BoxItemBinding> {
public:
    BoxItem() = default;
    using Fields = BoxItemFields;
    BoxItem(const BoxItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Icon and count (or duration) of the item; activates the cell.
    void Init(std::int32_t itemId, std::int32_t itemNum);
    /// Init, then flies from start to end (local positions) while the count fades in.
    void Show(std::int32_t itemId, std::int32_t itemNum, const engine::Vector3& start, const engine::Vector3& end);
    /// Deactivates the cell.
    void Hide();

    static void ReadTemplate(engine::TemplateReader& reader, BoxItem& item);

    std::int32_t ItemId = 0;

protected:
    void Awake() override;

private:
    void Bind();
};
