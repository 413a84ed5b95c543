/*
 * Keeps one table of layer names, indexed by layer number and shared by the whole program, and
 * translates between names, numbers and bit masks. Renaming affects later lookups only; a mask
 * built earlier keeps its bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInNames()
{
    // Slots not assigned here stay empty, which marks the layer as unnamed.
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names()
{
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Without this check an empty name would match the first unnamed slot, layer 3 in the built-in
    // table.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    // If two layers share a name, the lower number is found.
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    return layer >= 0 && layer < kLayerCount ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Skipping -1 also avoids a shift by a negative count. "Default" and "UI" give 1 | 32 =
        // 33.
        if (layer >= 0) {
            mask |= 1 << layer;
        }
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= kLayerCount) {
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

} // namespace engine
