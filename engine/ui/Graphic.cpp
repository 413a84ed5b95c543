#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() const
{
    for (const GameObject* object = &GetGameObject(); object != nullptr; object = object->Parent()) {
        for (Canvas* canvas : object->GetComponents<Canvas>()) {
            if (canvas->Enabled()) {
                return canvas;
            }
        }
    }
    return nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const
{
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

void Graphic::ReadTemplate(TemplateReader& reader, Graphic& graphic)
{
    reader("color", graphic.m_Color)("raycastTarget", graphic.m_RaycastTarget);
    if (reader.Has("material")) {
        std::string path;
        reader("material", path);
        if (!path.empty()) {
            graphic.m_Material = Material::Load(path);
            if (graphic.m_Material == nullptr) {
                reader.Fail("material \"" + path + "\" could not be loaded");
            }
        }
    }
}

} // namespace engine
