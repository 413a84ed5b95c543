#pragma once
// The common part of the events' stage-finish panels as they stand: opening one makes an empty panel
// object and destroys it at once; its destruction, at the end of that frame, opens the post-level
// pop-up gate again, as a real panel does when the player closes it. Each opening is counted.

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "home/FightPopManager.h"

#include <cstdint>
#include <string>

/// Base of a stage-finish panel stand-in; Panel is the derived type.
template <class Panel>
class StageFinishPanel : public engine::Component {
public:
    /// Times a panel of this kind was opened in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }

protected:
    /// Makes the empty panel named name and destroys it at the end of the frame.
    static void Open(const std::string& name)
    {
        ++s_ShowCount;
        engine::GameObject& object = engine::GameObject::Create(name);
        object.AddComponent<Panel>();
        engine::Destroy(object);
    }
    void OnDestroy() override
    {
        if (FightPopManager::bCheckExist()) {
            FightPopManager::Instance().IsCheckDialog = true;
        }
    }

private:
    static inline std::int32_t s_ShowCount = 0;
};
