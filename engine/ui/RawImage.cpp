#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void RawImage::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || m_Texture == nullptr || m_Texture->Width() <= 0 || m_Texture->Height() <= 0) {
        return;
    }
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({std::round(static_cast<float>(m_Texture->Width()) * m_UvRect.width),
                        std::round(static_cast<float>(m_Texture->Height()) * m_UvRect.height)});
}

void RawImage::ReadTemplate(TemplateReader& reader, RawImage& image)
{
    Graphic::ReadTemplate(reader, image);
    if (reader.Has("texture")) {
        std::string name;
        reader("texture", name);
        image.m_Texture = name.empty() ? nullptr : std::make_shared<Texture>(name);
    }
    reader("uvRect", image.m_UvRect);
}

} // namespace engine
