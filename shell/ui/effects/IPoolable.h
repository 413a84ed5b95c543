#pragma once
// IPoolable: what an item of an Effects::ObjectPool is told as it moves in and out of the pool.

namespace Effects {

/// An item that a pool recycles.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// The item goes into the pool.
    virtual void OnRecycle() = 0;
    /// The item leaves the pool.
    virtual void OnUse() = 0;
    /// The pool is emptied.
    virtual void OnClear() = 0;
};

} // namespace Effects
