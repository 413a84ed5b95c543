#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Material;
struct Sprite;
} // namespace engine

// Quiet loads of the ant view's assets: a missing resource gives null without the engine's own warning,
// so that each caller reports it in its own words.
namespace AntAssets {

std::shared_ptr<engine::Material> LoadMaterial(std::string_view path);
std::shared_ptr<const engine::Sprite> LoadSprite(std::string_view path);
bool TemplateExists(std::string_view path);
/// Forgets which material files were found.
void ClearCache();

} // namespace AntAssets
