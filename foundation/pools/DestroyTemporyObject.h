#pragma once
// Returns pooled objects to their pool once a real-time deadline has passed.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/tools/MonoSingleton.h"

#include <optional>
#include <string>
#include <vector>

/// One object waiting to go back to its pool.
struct TemporyObject {
    /// The caller's pool key, kept with the entry.
    std::string m_PoolKey;
    engine::Ref<engine::Transform> m_Transform;
    /// Deadline in real seconds since start (a paused game still counts).
    double m_fTime = 0.0;
};

/// Scene-object singleton that sweeps its waiting objects every frame.
class DestroyTemporyObject : public Kestrel::Tools::MonoSingleton<DestroyTemporyObject> {
public:
    /// Waits fTime real seconds, then returns g to its pool by name. For an object already waiting only
    /// the deadline moves. Nothing for null.
    void AddDestroyObject(const std::string& poolKey, engine::Transform* g, float fTime);
    /// Takes t off the list, so it is not returned to its pool.
    void RemoveDestroyObject(const engine::Transform* t);
    /// True when g is waiting, after moving its deadline to now plus fTime.
    bool IsExist(const engine::Transform* g, float fTime);

    /// The waiting objects in order; made on first use.
    std::optional<std::vector<TemporyObject>> m_listTemporyObject;

protected:
    void Update() override;

private:
    TemporyObject* FindEntry(const engine::Transform* t);
};
