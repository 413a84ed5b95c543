/*
 * Swaps two child looks on press and release, then calls the owner's listener for that event. The
 * template supplies the looks as paths, which Awake resolves once, so a path changed later has no
 * effect.
 */
#include "foundation/tools/EditPreviewBtn.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"

void EditPreviewBtn::ReadTemplate(engine::TemplateReader& reader, EditPreviewBtn& button)
{
    reader("pressDown", button.m_PressDownPath)("pressUp", button.m_PressUpPath);
}

void EditPreviewBtn::Awake()
{
    engine::GameObject& self = GetGameObject();
    if (!m_PressDownPath.empty()) {
        pressDown = self.Find(m_PressDownPath);
    }
    if (!m_PressUpPath.empty()) {
        pressUp = self.Find(m_PressUpPath);
    }
}

void EditPreviewBtn::OnPointerDown(engine::PointerEventData& /*data*/)
{
    // With only one look bound nothing is swapped, so the button cannot end up with no look while
    // held.
    if (pressDown && pressUp) {
        pressDown->SetActive(true);
        pressUp->SetActive(false);
    }
    if (OnPressDown) {
        OnPressDown();
    }
}

void EditPreviewBtn::OnPointerUp(engine::PointerEventData& /*data*/)
{
    if (pressDown && pressUp) {
        pressUp->SetActive(true);
        pressDown->SetActive(false);
    }
    if (OnPressUp) {
        OnPressUp();
    }
}
