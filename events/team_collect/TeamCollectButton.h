#pragma once
// TeamCollectButton: the team collection's entry icon on the home page and the win strip. It counts down
// to the edition's end, shows the red dot when the player is not in a team or something waits (a place
// award, a ready box), floats "+N" over it for the items of the last level, and opens the team panel for
// a team member or the apply dialog for anyone else: not offline, and not before the start-up check of
// the edition is done.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Label;
} // namespace engine

class TeamCollectButton : public ItemBase {
public:
    TeamCollectButton() = default;
    TeamCollectButton(const TeamCollectButton& other) : ItemBase(other) {}

    /// The pop and the "+value" float.
    void PlayExpAni(std::int32_t value);
    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 0;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};
