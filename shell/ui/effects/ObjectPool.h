#pragma once
// Effects::ObjectPool: a small pool of non-owned IPoolable items made by a factory. The items belong
// to the scene (they are components); the pool only lists the free ones.

#include "shell/ui/effects/IPoolable.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Effects {

/// Free items of type T (T implements IPoolable), made on demand.
template <class T>
class ObjectPool {
public:
    using FuncFactory = std::function<T*()>;

    /// maxCount 0 or less keeps any number.
    ObjectPool(int maxCount, FuncFactory factory) : mMaxCount(maxCount), mFactory(std::move(factory)) {}

    /// Makes count items and puts them in the pool.
    void PreInit(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (T* item = mFactory ? mFactory() : nullptr) {
                item->OnRecycle();
                mCache.push_back(item);
            }
        }
    }

    /// The last pooled item, or a new one; told OnUse. Null when the factory makes nothing.
    T* Get()
    {
        T* item = nullptr;
        if (!mCache.empty()) {
            item = mCache.back();
            mCache.pop_back();
        } else if (mFactory) {
            item = mFactory();
        }
        if (item != nullptr) {
            item->OnUse();
        }
        return item;
    }

    /// Puts an item back: false for none or a full pool; true, unchanged, when it is already pooled.
    bool Put(T* item)
    {
        if (item == nullptr) {
            return false;
        }
        if (mMaxCount > 0 && static_cast<int>(mCache.size()) >= mMaxCount) {
            return false;
        }
        if (std::find(mCache.begin(), mCache.end(), item) != mCache.end()) {
            return true;
        }
        item->OnRecycle();
        mCache.push_back(item);
        return true;
    }

    /// Tells every pooled item OnClear, then forgets them.
    void Clear()
    {
        std::vector<T*> items;
        items.swap(mCache);
        for (T* item : items) {
            item->OnClear();
        }
    }

    int Count() const { return static_cast<int>(mCache.size()); }

private:
    int mMaxCount = 0;
    FuncFactory mFactory;
    std::vector<T*> mCache;
};

} // namespace Effects
