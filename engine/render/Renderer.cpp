/*
 * Manages a renderer's material list and, beside it, one flag per entry telling whether that
 * material is the renderer's own copy. Shared setters lower the flags; the non-const getters
 * replace shared entries with copies and raise them, so edits stay with this renderer. Each change
 * to the list must keep both vectors the same length, as the flags are read by the same index.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

std::shared_ptr<Material> Renderer::GetSharedMaterial() const
{
    return m_Fields.materials.empty() ? nullptr : m_Fields.materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (m_Fields.materials.empty()) {
        m_Fields.materials.push_back(std::move(material));
        m_OwnCopy.push_back(false);
    } else {
        m_Fields.materials.front() = std::move(material);
        m_OwnCopy.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    m_Fields.materials = std::move(materials);
    m_OwnCopy.assign(m_Fields.materials.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
    if (m_Fields.materials.empty() || m_Fields.materials.front() == nullptr) {
        return nullptr;
    }
    if (!m_OwnCopy.front()) {
        // The copy replaces the shared material in the list, so later calls return the same copy
        // and GetSharedMaterial sees it as well.
        m_Fields.materials.front() = std::make_shared<Material>(*m_Fields.materials.front());
        m_OwnCopy.front() = true;
    }
    return m_Fields.materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material)
{
    SetSharedMaterial(std::move(material));
    // SetSharedMaterial has just made sure there is a first entry, so front() is valid even if the
    // list was empty; it also lowered the flag, so this must come after it.
    m_OwnCopy.front() = true;
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials()
{
    for (std::size_t i = 0; i < m_Fields.materials.size(); ++i) {
        // Null entries stay null and keep their place, so indices in the result match the list.
        if (m_Fields.materials[i] != nullptr && !m_OwnCopy[i]) {
            m_Fields.materials[i] = std::make_shared<Material>(*m_Fields.materials[i]);
            m_OwnCopy[i] = true;
        }
    }
    return m_Fields.materials;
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
    // Gathered aside first: if the second of three paths fails to load, the renderer keeps the
    // materials it had.
    std::vector<std::shared_ptr<Material>> materials;
    for (const std::string& path : paths) {
        auto material = Material::Load(path);
        if (material == nullptr) {
            reader.Fail("material \"" + path + "\" could not be loaded");
            return;
        }
        materials.push_back(std::move(material));
    }
    // A template that names no material leaves the present list alone instead of emptying it.
    if (!paths.empty()) {
        renderer.SetSharedMaterials(std::move(materials));
    }
    reader("sortingOrder", renderer.m_Fields.sortingOrder)("sortingLayerName", renderer.m_Fields.sortingLayerName);
}

} // namespace engine
