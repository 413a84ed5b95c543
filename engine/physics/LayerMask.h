#pragma once
// Layers by name: 32 object layers (GameObject::Layer) and masks with one bit per layer, as the ray
// casts, point tests and camera culling take them. Layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; a scene names the others it uses.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Layer names and masks.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    /// Every layer.
    static constexpr int kAll = -1;
    /// Every layer but "Ignore Raycast": what casts take by default.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    /// The layer of a name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer ("" when unnamed or out of range).
    static std::string LayerToName(int layer);
    /// The mask of the named layers (unknown names are skipped).
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer (layers 0 to 31); false for a bad number.
    static bool SetLayerName(int layer, std::string name);
    /// True when the layer's bit is in the mask.
    static bool Contains(int mask, int layer)
    {
        return layer >= 0 && layer < kLayerCount && (mask & (1 << layer)) != 0;
    }
    /// Back to the built-in names.
    static void ResetNames();
};

} // namespace engine
