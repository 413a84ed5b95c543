#pragma once
// Sorting layers by name ("Default", "Pop", ...): their order decides what draws (and takes taps)
// on top across canvases and sprite renderers, before the sorting order within a layer.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The project's sorting layers, bottom first.
class SortingLayer {
public:
    /// Place of a layer from the bottom; unknown names count as "Default".
    static int OrderOf(std::string_view name);
    /// Appends a layer on top (nothing when it exists).
    static void Add(std::string name);
    /// Replaces the list ("Default" is kept first when missing).
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Layers();
};

} // namespace engine
