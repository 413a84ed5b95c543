#pragma once
// The red-dot node paths and the red-dot tree. This header holds only what the profile uses: the
// paths it lights and the tree's one-time creation; the tree's counts and listeners come with the
// home screen.

#include <string>
#include <vector>

/// Node paths of the red-dot tree, "Root" first.
class NodeNames {
public:
    NodeNames() = delete;

    static constexpr const char* Root = "Root";
    static constexpr const char* Star = "Root|Star";
    static constexpr const char* GoldReserve = "Root|GoldReserve";

    /// Every path, in tree order.
    static const std::vector<std::string>& NodeList();
};

/// The red-dot tree.
class RedPointManager {
public:
    RedPointManager() = delete;

    /// Builds the tree from NodeNames::NodeList once.
    static void CreateTree();
    /// True once the tree exists.
    static bool HasTree() { return s_HasTree; }

private:
    static inline bool s_HasTree = false;
};
