#pragma once
// The recycling list's cell pool: per cell kind a template, a cell class and a first-in-first-out
// queue of idle cell objects parked, inactive, under a holder beside the content.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/scroll_list/BaseCell.h"

#include <concepts>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class RectTransform;
}

/// A cell class: attaches its component to a new cell object.
class LoopCellType {
public:
    LoopCellType() = default;

    /// The cell class T.
    template <class T>
    requires std::derived_from<T, BaseCell>
    static LoopCellType Of()
    {
        return LoopCellType([](engine::GameObject& object) -> BaseCell& { return object.AddComponent<T>(); });
    }

    /// Adds the cell component to the object.
    BaseCell& Attach(engine::GameObject& object) const { return m_Attach(object); }
    /// False for a default-constructed type (no class).
    explicit operator bool() const { return static_cast<bool>(m_Attach); }

private:
    explicit LoopCellType(std::function<BaseCell&(engine::GameObject&)> attach) : m_Attach(std::move(attach)) {}

    std::function<BaseCell&(engine::GameObject&)> m_Attach;
};

/// The pool of cell objects of one list; owned by the list's view.
class LoopObjectPool {
public:
    LoopObjectPool() = default;
    LoopObjectPool(const LoopObjectPool&) = delete;
    LoopObjectPool& operator=(const LoopObjectPool&) = delete;

    /// Stores the content (parent of every shown cell) and creates the holder "ObjectPoolContainer"
    /// beside it, once.
    void SetLoopContent(engine::RectTransform* content);
    /// Records a kind's template and class. False, with an error logged, for a name already registered.
    bool RegisterCell(const std::string& cellName, engine::GameObject& cellTemplate, LoopCellType cellType);
    /// An idle cell of the kind (the oldest), or a new one, active under the content; null when the
    /// kind cannot make cells.
    engine::GameObject* GetObject(const std::string& cellName);
    /// Resets the cell and parks it, inactive, under the holder.
    void ReturnObject(engine::GameObject& cellObject);
    /// A new cell of the kind under the content, its class attached; null with an error logged when
    /// the kind has no template or no class.
    engine::GameObject* CreateObject(const std::string& cellName);
    /// The kind's class, or null with an error logged.
    const LoopCellType* GetCellType(const std::string& cellName) const;
    /// Every registered template that still exists.
    std::vector<engine::GameObject*> GetAllTemplates() const;
    /// Forgets the content, the templates and classes, and destroys the idle cells.
    void ClearPool();

    /// The holder of idle cells (null before SetLoopContent).
    engine::GameObject* Container() const { return _objectPoolContainer.Get(); }
    /// Idle cells of a kind.
    std::size_t IdleCount(const std::string& cellName) const;

private:
    std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> _poolDic;
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> _templateDic;
    std::unordered_map<std::string, LoopCellType> _cellTypeDic;
    engine::Ref<engine::RectTransform> _contentTrans;
    engine::Ref<engine::GameObject> _objectPoolContainer;
};
