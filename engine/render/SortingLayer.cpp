/*
 * Keeps one process-wide list of layer names, where a name's index is its drawing order. Both ways
 * of changing the list keep "Default" in it, which lookups of unknown names rely on.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<std::string>& Names()
{
    static std::vector<std::string> names = {"Default"};
    return names;
}

} // namespace

int SortingLayer::OrderOf(std::string_view name)
{
    const auto& names = Names();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        // The place of "Default" need not be 0: with layers "Back", "Default", "Pop", an unknown
        // name gives 1.
        it = std::find(names.begin(), names.end(), "Default");
    }
    return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

void SortingLayer::Add(std::string name)
{
    auto& names = Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
    }
}

void SortingLayer::SetLayers(std::vector<std::string> names)
{
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        names.insert(names.begin(), "Default");
    }
    Names() = std::move(names);
}

const std::vector<std::string>& SortingLayer::Layers() { return Names(); }

} // namespace engine
