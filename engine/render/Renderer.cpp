#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

std::shared_ptr<Material> Renderer::GetSharedMaterial() const
{
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (m_Materials.empty()) {
        m_Materials.push_back(std::move(material));
        m_OwnCopy.push_back(false);
    } else {
        m_Materials.front() = std::move(material);
        m_OwnCopy.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    m_Materials = std::move(materials);
    m_OwnCopy.assign(m_Materials.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
    if (m_Materials.empty() || m_Materials.front() == nullptr) {
        return nullptr;
    }
    if (!m_OwnCopy.front()) {
        m_Materials.front() = std::make_shared<Material>(*m_Materials.front());
        m_OwnCopy.front() = true;
    }
    return m_Materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material)
{
    SetSharedMaterial(std::move(material));
    m_OwnCopy.front() = true;
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials()
{
    for (std::size_t i = 0; i < m_Materials.size(); ++i) {
        if (m_Materials[i] != nullptr && !m_OwnCopy[i]) {
            m_Materials[i] = std::make_shared<Material>(*m_Materials[i]);
            m_OwnCopy[i] = true;
        }
    }
    return m_Materials;
}

void Renderer::ReadTemplate(TemplateReader& reader, Renderer& renderer)
{
    if (reader.Has("material") && reader.Has("materials")) {
        reader.Fail("\"material\" or \"materials\", not both");
        return;
    }
    std::vector<std::string> paths;
    if (reader.Has("material")) {
        std::string path;
        reader("material", path);
        paths.push_back(path);
    } else {
        reader("materials", paths);
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (const std::string& path : paths) {
        auto material = Material::Load(path);
        if (material == nullptr) {
            reader.Fail("material \"" + path + "\" could not be loaded");
            return;
        }
        materials.push_back(std::move(material));
    }
    if (!paths.empty()) {
        renderer.SetSharedMaterials(std::move(materials));
    }
    reader("sortingOrder", renderer.m_SortingOrder)("sortingLayerName", renderer.m_SortingLayerName);
}

} // namespace engine
