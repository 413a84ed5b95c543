/*
 * Keeps an object's mesh together with a flag telling whether that mesh is the object's own.
 * Setting a shared mesh lowers the flag, setting an own one raises it, and GetMesh copies only
 * while it is down.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    m_Fields.mesh = std::move(mesh);
    m_OwnCopy = false;
}

std::shared_ptr<Mesh> MeshFilter::GetMesh()
{
    if (m_Fields.mesh != nullptr && !m_OwnCopy) {
        // The copy takes the shared mesh's place in the field, so GetSharedMesh returns it too
        // from now on.
        m_Fields.mesh = std::make_shared<Mesh>(*m_Fields.mesh);
        m_OwnCopy = true;
    }
    return m_Fields.mesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh)
{
    m_Fields.mesh = std::move(mesh);
    m_OwnCopy = true;
}

void MeshFilter::ReadTemplate(TemplateReader& reader, MeshFilter& filter)
{
    if (!reader.Has("mesh")) {
        return;
    }
    std::string name;
    reader("mesh", name);
    // Primitive meshes are shared by every object that names them, as imported meshes would be.
    static const auto cube = std::make_shared<Mesh>(Mesh::CreateCube());
    static const auto quad = std::make_shared<Mesh>(Mesh::CreateQuad());
    if (name == "Cube") {
        // Goes in as shared, so a later GetMesh copies the cube before an edit can reach other
        // objects.
        filter.SetSharedMesh(cube);
    } else if (name == "Quad") {
        filter.SetSharedMesh(quad);
    } else if (auto loaded = Mesh::Load(name)) {
        filter.SetSharedMesh(std::move(loaded));
    } else {
        reader.Fail("unknown mesh \"" + name + "\" (Cube, Quad or a mesh resource path)");
    }
}

} // namespace engine
