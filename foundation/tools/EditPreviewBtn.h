#pragma once
// EditPreviewBtn: a hold-to-preview button: its pressed look shows while it is held, and the owning
// screen hears the press and the release.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <functional>
#include <string>

namespace engine {
class TemplateReader;
}

/// What a template sets on an EditPreviewBtn (see ReadTemplate).
struct EditPreviewBtnFields {
    std::string m_PressDownPath;
    std::string m_PressUpPath;

    bool operator==(const EditPreviewBtnFields&) const = default;
};

/// What an EditPreviewBtn binds in Awake, and the owning screen's listeners; a copy starts without them.
struct EditPreviewBtnRuntime {
    engine::Ref<engine::GameObject> pressDown;
    engine::Ref<engine::GameObject> pressUp;
    std::function<void()> OnPressDown;
    std::function<void()> OnPressUp;
};

/// Swaps its pressed and released looks and reports press and release.
class EditPreviewBtn : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       private EditPreviewBtnFields,
                       public engine::RuntimeOnly<EditPreviewBtnRuntime> {
public:
    using Fields = EditPreviewBtnFields;
    EditPreviewBtn() = default;
    EditPreviewBtn(const EditPreviewBtn& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    /// Template fields: "pressDown", "pressUp": paths of the two looks below this object.
    static void ReadTemplate(engine::TemplateReader& reader, EditPreviewBtn& button);

protected:
    void Awake() override;
};
