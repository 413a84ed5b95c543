#pragma once
// Renderer: what draws an object (nothing headless) and the state the game sets on it: shared
// materials (several are drawn as passes), the object's own material copies, per-object property
// overrides, sorting layer and order.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/MaterialProperties.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class TemplateReader;

/// Base of the mesh and sprite renderers.
class Renderer : public Component {
public:
    Renderer() = default;
    /// A copy shares the materials (own copies included, as a cloned object does) and the overrides.
    Renderer(const Renderer& other) = default;

    /// The first shared material (null without materials).
    std::shared_ptr<Material> GetSharedMaterial() const;
    /// Replaces the first shared material (adds one when the list is empty).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return m_Fields.materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// The renderer's own copy of its first material, made on first use (the shared one stays
    /// untouched); null without materials.
    std::shared_ptr<Material> GetMaterial();
    /// Sets the first material (taken as the renderer's own).
    void SetMaterial(std::shared_ptr<Material> material);
    /// Own copies of every material.
    std::vector<std::shared_ptr<Material>> GetMaterials();

    /// Per-object overrides drawn over the materials.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_PropertyBlock = block; }
    /// Clears the overrides.
    void ClearPropertyBlock() { m_PropertyBlock.Clear(); }
    MaterialPropertyBlock GetPropertyBlock() const { return m_PropertyBlock; }
    bool HasPropertyBlock() const { return !m_PropertyBlock.IsEmpty(); }

    int SortingOrder() const { return m_Fields.sortingOrder; }
    void SetSortingOrder(int order) { m_Fields.sortingOrder = order; }
    const std::string& SortingLayerName() const { return m_Fields.sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_Fields.sortingLayerName = std::move(name); }

    /// World box of what it draws.
    virtual Bounds GetBounds() const = 0;

    /// Template fields: material (a resource path), materials (a list of paths), sortingOrder, sortingLayerName.
    static void ReadTemplate(TemplateReader& reader, Renderer& renderer);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::vector<std::shared_ptr<Material>> materials;
        int sortingOrder = 0;
        std::string sortingLayerName = "Default";

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    std::vector<bool> m_OwnCopy; // parallel to m_Fields.materials: the entry is this renderer's own copy
    MaterialPropertyBlock m_PropertyBlock;
};

} // namespace engine
