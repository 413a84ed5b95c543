/*
 * Holds transforms until their deadline in real time and then hands them back to the pool manager.
 * Adding creates the list on first use, Update takes out what is due, and the component's own
 * object is destroyed once a pass has returned something and nothing is left waiting.
 */
#include "foundation/pools/DestroyTemporyObject.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "foundation/pools/PoolManager.h"

#include <algorithm>

namespace {

double Now() { return engine::Time::RealtimeSinceStartup(); }

} // namespace

// The pointer leads into the list's storage, so use it before anything is added or removed.
TemporyObject* DestroyTemporyObject::FindEntry(const engine::Transform* t)
{
    if (!m_listTemporyObject || t == nullptr) {
        return nullptr;
    }
    for (TemporyObject& entry : *m_listTemporyObject) {
        if (entry.m_Transform == t) {
            return &entry;
        }
    }
    return nullptr;
}

void DestroyTemporyObject::AddDestroyObject(const std::string& poolKey, engine::Transform* g, float fTime)
{
    if (g == nullptr) {
        return;
    }
    // A transform has at most one entry, so adding it again restarts its delay: added at 10 for 5
    // seconds it is due at 15, added again at 12 it is due at 17. The first pool key stays.
    if (TemporyObject* waiting = FindEntry(g)) {
        waiting->m_fTime = Now() + fTime;
        return;
    }
    if (!m_listTemporyObject) {
        m_listTemporyObject.emplace();
    }
    m_listTemporyObject->push_back(TemporyObject{poolKey, g, Now() + fTime});
}

void DestroyTemporyObject::RemoveDestroyObject(const engine::Transform* t)
{
    if (!m_listTemporyObject || t == nullptr) {
        return;
    }
    auto& list = *m_listTemporyObject;
    const auto it = std::find_if(list.begin(), list.end(), [t](const TemporyObject& e) { return e.m_Transform == t; });
    if (it != list.end()) {
        list.erase(it);
    }
}

// More than a query: a transform that is found also gets a new deadline, fTime seconds from now.
bool DestroyTemporyObject::IsExist(const engine::Transform* g, float fTime)
{
    TemporyObject* waiting = FindEntry(g);
    if (waiting == nullptr) {
        return false;
    }
    waiting->m_fTime = Now() + fTime;
    return true;
}

void DestroyTemporyObject::Update()
{
    if (!m_listTemporyObject) {
        return;
    }
    // Entries due now are taken off before their objects go back, so a pool callback that adds an
    // entry cannot disturb the walk.
    std::vector<engine::Transform*> due;
    std::vector<TemporyObject> waiting;
    const double now = Now();
    for (TemporyObject& entry : *m_listTemporyObject) {
        if (!entry.m_Transform) {
            // An entry whose transform is gone lands in neither list and so is dropped.
            continue;
        }
        if (now >= entry.m_fTime) {
            due.push_back(entry.m_Transform.Get());
        } else {
            waiting.push_back(std::move(entry));
        }
    }
    // Must come before the recycling loop, or entries added by a pool callback would be
    // overwritten.
    m_listTemporyObject = std::move(waiting);
    for (engine::Transform* transform : due) {
        PoolManager::Instance().Recyle(transform);
    }
    // Tested after recycling, so an entry added during it keeps this object alive.
    if (!due.empty() && m_listTemporyObject->empty()) {
        engine::Destroy(GetGameObject());
    }
}
