#pragma once
// MeshFilter: the mesh an object draws. The shared mesh may be used by many objects; Mesh() gives
// the object its own copy on first use, so run-time edits touch only this object.

#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Mesh;
class TemplateReader;

/// Holds the mesh of a mesh renderer.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) = default;

    const std::shared_ptr<Mesh>& GetSharedMesh() const { return m_Fields.mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// The object's own copy of the mesh (made on first use); null without a mesh.
    std::shared_ptr<Mesh> GetMesh();
    /// Sets the mesh as the object's own.
    void SetMesh(std::shared_ptr<Mesh> mesh);

    /// Template field: mesh ("Cube" or "Quad", unit size, or the path of a mesh resource, shared).
    static void ReadTemplate(TemplateReader& reader, MeshFilter& filter);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::shared_ptr<Mesh> mesh;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    bool m_OwnCopy = false;
};

} // namespace engine
