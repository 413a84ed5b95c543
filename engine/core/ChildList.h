#pragma once
// ChildList: the ordered children of one object (or the scene's roots). Taking a child out leaves a
// hole instead of shifting the rest, so a pool that moves thousands of objects between parents does
// not walk or shift the list each time; the holes are closed, in order, before anything reads by
// index or walks the list, and as soon as they are half of it.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

/// Children in sibling order, owned.
class ChildList {
public:
    using Items = std::vector<std::unique_ptr<GameObject>>;

    ChildList();
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    std::size_t Count() const { return m_Items.size() - m_Holes; }
    /// The children in order, without holes.
    const Items& Compact() const;
    /// Appends, last in order.
    void PushBack(std::unique_ptr<GameObject> child);
    /// Takes the child out, keeping the others' order; null when it is not in this list.
    std::unique_ptr<GameObject> Take(const GameObject& child);
    /// True when the child is in this list.
    bool Contains(const GameObject& child) const { return SlotOf(child) < m_Items.size(); }
    /// The child's index in order; Count() when it is not in this list.
    std::size_t IndexOf(const GameObject& child) const;
    /// Moves the child at from to index to, the others keeping their order.
    void Move(std::size_t from, std::size_t to);
    /// Frees every child, first to last.
    void Clear();

private:
    std::size_t SlotOf(const GameObject& child) const;
    void Renumber(std::size_t first, std::size_t last) const;

    // Holes are null entries; each child's slot is kept in its m_SiblingSlot.
    mutable Items m_Items;
    mutable std::size_t m_Holes = 0;
};

} // namespace engine
