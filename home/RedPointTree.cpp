/*
 * Stores red-dot paths as a tree in which paths with the same beginning share nodes. PassCount
 * says how many paths need a node and EndCount marks where a path ends; lookups, deletion and
 * count changes all rely on these two. A count change is added to each node from the first segment
 * down to the path's end, so a parent sums up the changes made below it.
 */
#include "home/RedPointTree.h"

#include "engine/log/Log.h"

// "A|B" gives "A" and "B". Empty segments are kept: "A||B" gives three parts, and an empty text
// gives one empty part.
std::vector<std::string> RedPointTree::Split(std::string_view name)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = name.find('|', start);
        parts.emplace_back(name.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) {
            return parts;
        }
        start = bar + 1;
    }
}

void RedPointTree::InsertNode(std::string_view name)
{
    if (name.empty()) {
        return;
    }
    if (SearchNode(name) != nullptr) {
        engine::Log::Info("[RedPointTree] already inserted: " + std::string(name));
        return;
    }
    RedPointNode* node = Root.get();
    // After "A|B" and "A|C" the root and A have a PassCount of 2, B and C have 1, and only B and C
    // have an EndCount.
    node->PassCount += 1;
    for (const std::string& part : Split(name)) {
        std::unique_ptr<RedPointNode>& child = node->Children[part];
        if (!child) {
            child = std::make_unique<RedPointNode>(part);
        }
        child->PassCount += 1;
        node = child.get();
    }
    node->EndCount += 1;
}

RedPointNode* RedPointTree::SearchNode(std::string_view name) const
{
    if (name.empty()) {
        return nullptr;
    }
    RedPointNode* node = Root.get();
    for (const std::string& part : Split(name)) {
        const auto it = node->Children.find(part);
        if (it == node->Children.end()) {
            return nullptr;
        }
        node = it->second.get();
    }
    // A node that only leads to longer paths does not count as found: with just "A|B" inserted,
    // "A" gives null.
    return node->EndCount > 0 ? node : nullptr;
}

void RedPointTree::DeleteNode(std::string_view name)
{
    if (SearchNode(name) == nullptr) {
        return;
    }
    Root->PassCount -= 1;
    RedPointNode* node = Root.get();
    // A node removed from its parent stays alive here until the walk below it is done.
    std::vector<std::unique_ptr<RedPointNode>> removed;
    for (const std::string& part : Split(name)) {
        // The search above proved that each segment exists, so the iterator needs no end check.
        const auto it = node->Children.find(part);
        RedPointNode* child = it->second.get();
        if (child->PassCount-- == 1) {
            removed.push_back(std::move(it->second));
            node->Children.erase(it);
        }
        node = child;
    }
    node->EndCount -= 1;
}

void RedPointTree::SetCallBack(std::string_view name, std::function<void(int)> cb)
{
    RedPointNode* node = SearchNode(name);
    if (node != nullptr) {
        // The first callback under a name stays; a later one for the same name is ignored.
        node->UpdateCB.try_emplace(std::string(name), std::move(cb));
    }
}

void RedPointTree::ChangeRedPointCount(std::string_view name, int delta)
{
    RedPointNode* target = SearchNode(name);
    if (target == nullptr) {
        return;
    }
    // Limited before the walk so that all nodes on the path get the same change: at a count of 2,
    // a delta of -5 becomes -2 for the parents too.
    if (delta < 0 && delta < -target->RedPointCount) {
        delta = -target->RedPointCount;
    }
    RedPointNode* node = Root.get();
    for (const std::string& part : Split(name)) {
        node = node->Children.find(part)->second.get();
        node->RedPointCount += delta;
        // A listener may add listeners: call the ones there now.
        const auto listeners = node->UpdateCB;
        for (const auto& entry : listeners) {
            if (entry.second) {
                // Listeners run during the walk, parents first, so a parent's listener runs before
                // the deeper nodes have their new counts.
                entry.second(node->RedPointCount);
            }
        }
    }
}

int RedPointTree::GetRedPointCount(std::string_view name) const
{
    const RedPointNode* node = SearchNode(name);
    return node != nullptr ? node->RedPointCount : 0;
}
