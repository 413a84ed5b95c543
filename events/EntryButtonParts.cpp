/*
 * Fills and animates the parts that entry buttons have in common. BindReminder looks up the dot
 * and the label once, and ShowDotAndTime can then refresh them, skipping whichever is null.
 * NotifiedValue takes an integer out of a notification, and PlayExpAni shows such a value as
 * floating text timed against the star's pop.
 */
#include "events/EntryButtonParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/Notification.h"
#include "foundation/ui_base/ItemBase.h"
#include "rewards/PopIconUtil.h"
#include "services/DateTools.h"

#include <algorithm>
#include <any>
#include <string>

namespace EntryButtonParts {

void BindReminder(const ItemBase& button, engine::Ref<engine::Image>& reminder, engine::Ref<engine::Label>& time)
{
    // Both start null, so a part that GetReminder does not set clears the caller's reference.
    engine::Image* image = nullptr;
    engine::Label* label = nullptr;
    button.GetReminder(image, label);
    reminder = image;
    time = label;
}

std::int64_t ShowDotAndTime(engine::Image* reminder, engine::Label* time, bool due, std::int64_t endTime)
{
    if (reminder != nullptr) {
        reminder->GetGameObject().SetActive(due);
    }
    // With endTime 1000 and a clock of 990 this gives 9; at 1000 it gives -1, so callers must
    // expect negative values.
    const std::int64_t remaining = endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (time != nullptr) {
        time->SetText(DateTools::ButtonSecondFormat(remaining));
    }
    return remaining;
}

std::optional<std::int32_t> NotifiedValue(const Notification& notification, std::uint32_t name)
{
    if (notification.name != name || notification.param.empty()) {
        return std::nullopt;
    }
    // The pointer form of any_cast gives null on another type instead of throwing. The type must
    // match exactly: a std::int64_t yields none.
    if (const auto* value = std::any_cast<std::int32_t>(&notification.param.front())) {
        return *value;
    }
    return std::nullopt;
}

void PlayExpAni(engine::GameObject& button, std::int32_t value)
{
    engine::GameObject* star = button.Find("popStarImg");
    const float popEnd = PopIconUtil::PlayPopAni(star != nullptr ? &star->GetTransform() : nullptr, nullptr);
    engine::GameObject* exp = button.Find("ExpText");
    auto* label = exp != nullptr ? exp->GetComponent<engine::Label>() : nullptr;
    // Without the label only the star pops.
    if (label == nullptr) {
        return;
    }
    label->SetText("+" + std::to_string(value));
    exp->SetActive(true);
    // A fade left from an earlier call would go on changing the alpha set below.
    engine::Tweens::Kill(*label);
    engine::Color colour = label->GetColor();
    colour.a = 0.0f;
    label->SetColor(colour);
    // The text starts 1.5 s before popEnd, but never before now. With popEnd 2.0 the delay is 0.5:
    // fade in from 0.5 to 0.7, rise from 1.0 to 1.7, fade out from 1.3 to 1.6.
    const float delay = std::max(popEnd - 1.5f, 0.0f);
    engine::Tweens::Fade(*label, 1.0f, 0.2f).SetDelay(delay);
    engine::Tweens::Fade(*label, 0.0f, 0.3f).SetDelay(delay + 0.8f);
    engine::Transform& transform = exp->GetTransform();
    engine::Tweens::Kill(transform);
    engine::Vector3 local = transform.LocalPosition();
    local.y = 0.0f;
    transform.SetLocalPosition(local);
    // The button may be destroyed while the tween runs, so the callback holds a reference it can
    // test.
    engine::Ref<engine::GameObject> shown(*exp);
    // Ends 1.2 s after delay, 0.1 s after the fade-out, so the text is hidden only once it is
    // transparent.
    engine::Tweens::LocalMoveY(transform, 50.0f, 0.7f).SetDelay(delay + 0.5f).OnComplete([shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}

} // namespace EntryButtonParts
