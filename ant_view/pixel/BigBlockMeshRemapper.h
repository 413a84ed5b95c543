#pragma once

#include "ant_logic/pixel/MeshRemapMath.h"
#include "engine/math/Quaternion.h"

#include <memory>

namespace engine {
class Mesh;
} // namespace engine

// Fits the authored big-block and cave meshes to a block size in cells by their nine-slice tags, once per
// (mesh, size, band overrides) for the whole process. A mesh that cannot be remapped is reported once per
// key and used as it is.
namespace BigBlockMeshRemapper {

// The mesh for a block of wCells x hCells (the source itself when it cannot be remapped); axes are the
// detected ones, all zero when nothing was detected.
std::shared_ptr<engine::Mesh> GetRemapped(const std::shared_ptr<engine::Mesh>& source, int wCells, int hCells,
                                          MeshRemapMath::DetectedAxes& axes, float bOverrideX = 0,
                                          float bOverrideY = 0);
// Forgets the remapped meshes (the statistics already logged stay logged).
void ClearCache();
// The rotation that turns the mesh's width axis onto local x, its height onto y and its thickness onto
// +-z, never a mirror; the identity when nothing was detected.
engine::Quaternion FaceCameraRotation(const MeshRemapMath::DetectedAxes& axes);

// The per-vertex tag pairs of the first uv channel (0 to 7) that holds them, or false.
bool TryReadTagChannel(const engine::Mesh& source, std::size_t vertexCount, std::vector<float>& tags, int& channel);
// An override as the cache key holds it: max(override, 0) x 1000 to the nearest integer, halves to even.
int KeyOf(float bandOverride);

} // namespace BigBlockMeshRemapper
