#pragma once
// The displays the task bar, the task dialogs and the task reward animation share: a step's reward
// icon with its count badge, the progress of a step and the task's time left.

#include "services/TaskModels.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

/// Static helpers of the task views. Missing controls or sprites leave that part as it was.
class TaskViewTools {
public:
    TaskViewTools() = delete;

    /// The atlas of the item and task icons.
    static constexpr const char* kItemAtlas = "ImgAtlas";

    /// Shows the step's reward on imgReward (an image with the badges "Image" and "ImgDouble"): the box
    /// icon for 2 or more rewards (no badge), the task icon with "ImgDouble" for the task item 22222,
    /// else the item's sprite with the "Image" badge.
    static void ShowStepReward(engine::Transform* imgReward, TaskModel& step);
    /// Fills a count badge ("Txt", or "Infinite/Txt" for a time-limited item) for one reward, with the
    /// badge sprite of the item and its x (0 for unlimited lives, else -2).
    static void ShowRewardBadge(engine::GameObject* badge, std::int32_t id, std::int32_t count);
    /// The bar's fill for collected of target: full for a target of 0 or less.
    static float FillOf(std::int32_t collected, std::int32_t target);
    /// "collected/target".
    static std::string ProgressText(std::int32_t collected, std::int32_t target);
    /// The fill, the text and the task icon.
    static void ShowProgress(engine::Image* fill, engine::TextGraphic* text, engine::Image* icon,
                             std::int32_t collected, std::int32_t target);
    /// The time text goes to the long label when it holds ":", else to the short one; the other hides.
    static void ShowTime(engine::TextGraphic* shortText, engine::TextGraphic* longText, std::int32_t seconds);
    /// The task's icon sprite on image, at native size.
    static void ShowTaskIcon(engine::Image* image);

    /// Shows the language text of key on label: through its localised label when it has one, else the
    /// table text, or fallback when the table has none.
    static void ShowKey(engine::TextGraphic* label, const std::string& key, const std::string& fallback);
    /// The language text of key, or fallback when the table has none.
    static std::string TextOr(const std::string& key, const std::string& fallback);

    /// Adds or removes self's listeners of the task messages: TaskRefresh -> TaskFresh,
    /// TaskTimeCountDown -> TimeCountDown, TaskProgressUpdate -> TaskProgressUpdate.
    template <class T>
    static void ListenTaskMessages(T* self, bool add);

    /// The component T on the object at path under root, or null.
    template <class T>
    static T* At(const engine::Transform* root, const char* path);
    /// Shows or hides the object (nothing for null).
    static void SetShown(engine::GameObject* object, bool shown);
};

#include "engine/arch/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/notify/AppMessenger.h"

class TaskData;

template <class T>
void TaskViewTools::ListenTaskMessages(T* self, bool add)
{
    engine::Messenger& m = AppMessenger::Instance();
    m.AddOrRemoveListener<>(static_cast<int>(MessageDefines::TaskRefresh),
                            engine::Delegate<void()>::Of(self, &T::TaskFresh), add);
    m.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::TaskTimeCountDown),
                               engine::Delegate<void(int)>::Of(self, &T::TimeCountDown), add);
    m.AddOrRemoveListener<TaskData*>(static_cast<int>(MessageDefines::TaskProgressUpdate),
                                     engine::Delegate<void(TaskData*)>::Of(self, &T::TaskProgressUpdate), add);
}

template <class T>
T* TaskViewTools::At(const engine::Transform* root, const char* path)
{
    engine::Transform* found = root != nullptr ? root->Find(path) : nullptr;
    return found != nullptr ? found->GetGameObject().GetComponent<T>() : nullptr;
}
