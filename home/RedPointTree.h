#pragma once
// The in-memory red-dot tree: paths split at "|", each segment a node below the one before, counts
// that add up along a path and per-node listeners.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One segment of a red-dot path.
struct RedPointNode {
    explicit RedPointNode(std::string name) : Name(std::move(name)) {}

    std::string Name;
    /// Paths inserted through this node.
    int PassCount = 0;
    /// Paths ending here.
    int EndCount = 0;
    int RedPointCount = 0;
    std::map<std::string, std::unique_ptr<RedPointNode>> Children;
    /// Listeners by name, each given the node's new count.
    std::map<std::string, std::function<void(int)>> UpdateCB;
};

/// The tree below its root node "Root"; every name is a full path.
class RedPointTree {
public:
    RedPointTree() : Root(std::make_unique<RedPointNode>("Root")) {}

    std::unique_ptr<RedPointNode> Root;

    /// Adds the path once; an empty or present path is left alone.
    void InsertNode(std::string_view name);
    /// The path's last node, or null for an empty, missing or no longer ending path.
    RedPointNode* SearchNode(std::string_view name) const;
    /// Removes one insertion of a present path, dropping nodes no other path passes.
    void DeleteNode(std::string_view name);
    /// Adds cb under the key name on a present node, unless that key is there.
    void SetCallBack(std::string_view name, std::function<void(int)> cb);
    /// Adds delta along a present path, limited so that its own node stays at 0 or above, and calls
    /// each changed node's listeners.
    void ChangeRedPointCount(std::string_view name, int delta);
    /// The path's own count; 0 when it is not in the tree.
    int GetRedPointCount(std::string_view name) const;

    /// The path's segments.
    static std::vector<std::string> Split(std::string_view name);
};
