/*
 * Each child carries its own slot number, so finding or taking one needs no search. Take leaves a
 * null entry and the other slots stay valid. Compact closes the gaps and renumbers; IndexOf and
 * Move call it first, because a slot equals a sibling index only without holes.
 */
#include "engine/core/ChildList.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

const ChildList::Items& ChildList::Compact() const
{
    if (m_Holes == 0) {
        return m_Items;
    }
    // Children before the first hole keep their slots: in [A, null, B, C] first is 1, and only B
    // and C are renumbered, to 1 and 2.
    std::size_t first = 0;
    while (first < m_Items.size() && m_Items[first] != nullptr) {
        ++first;
    }
    std::erase(m_Items, nullptr);
    m_Holes = 0;
    Renumber(first, m_Items.size());
    return m_Items;
}

void ChildList::PushBack(std::unique_ptr<GameObject> child)
{
    child->m_SiblingSlot = m_Items.size();
    m_Items.push_back(std::move(child));
}

std::unique_ptr<GameObject> ChildList::Take(const GameObject& child)
{
    const std::size_t slot = SlotOf(child);
    if (slot == m_Items.size()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> taken = std::move(m_Items[slot]);
    if (slot + 1 == m_Items.size()) {
        m_Items.pop_back();
    } else {
        ++m_Holes;
    }
    // Closing the holes once they are half the list keeps both the memory and the cost of a take bounded.
    if (m_Holes * 2 > m_Items.size()) {
        Compact();
    }
    return taken;
}

std::size_t ChildList::IndexOf(const GameObject& child) const
{
    Compact();
    return SlotOf(child);
}

void ChildList::Move(std::size_t from, std::size_t to)
{
    Compact();
    if (from >= m_Items.size() || to >= m_Items.size() || from == to) {
        return;
    }
    const auto at = [this](std::size_t i) { return m_Items.begin() + static_cast<std::ptrdiff_t>(i); };
    // Moving 1 to 3 turns [A, B, C, D] into [A, C, D, B]; only slots 1 to 3 change.
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
        Renumber(from, to + 1);
    } else {
        std::rotate(at(to), at(from), at(from + 1));
        Renumber(to, from + 1);
    }
}

void ChildList::Clear()
{
    m_Items.clear();
    m_Holes = 0;
}

std::size_t ChildList::SlotOf(const GameObject& child) const
{
    const std::size_t slot = child.m_SiblingSlot;
    // Take does not reset the slot number, so the pointer comparison is what proves membership.
    if (slot < m_Items.size() && m_Items[slot].get() == &child) {
        return slot;
    }
    return m_Items.size();
}

void ChildList::Renumber(std::size_t first, std::size_t last) const
{
    for (std::size_t i = first; i < last; ++i) {
        m_Items[i]->m_SiblingSlot = i;
    }
}

} // namespace engine
