#pragma once
// The one red-dot tree of the run, built from NodeNames once at start, and the ready-made listener
// bodies of its badges.

#include "home/RedPointTree.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Label;
} // namespace engine

class RedPointManager {
public:
    RedPointManager() = delete;

    /// Builds the tree from NodeNames::NodeList when none exists.
    static void CreateTree();
    /// True once the tree exists.
    static bool HasTree() { return static_cast<bool>(redTree); }
    /// The tree, or null.
    static RedPointTree* Tree() { return redTree.get(); }

    static void InsertNode(std::string_view nodeName);
    static void SetCallBack(std::string_view nodeName, std::function<void(int)> cb);
    /// Forwards only while the home scene is current.
    static void ChangeRedPointCount(std::string_view nodeName, int num);

    /// Shows go while count > 0.
    static void ShowRedPoint(engine::GameObject* go, int count);
    /// Writes count as decimal text.
    static void ShowText(engine::Label* txt, int count);

private:
    static inline std::unique_ptr<RedPointTree> redTree;
};
