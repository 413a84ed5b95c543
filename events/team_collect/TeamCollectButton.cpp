/*
 * Turns the manager's state into an icon and a tap into the right dialog. The dot and the time are
 * recomputed once a second from TeamCollectManager, so a change there needs no message to show up.
 * The floating number, in contrast, comes as a notification that HandleNoti passes to PlayExpAni.
 */
#include "events/team_collect/TeamCollectButton.h"

#include "events/EntryButtonParts.h"
#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectManager.h"
#include "events/team_collect/TeamCollectPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/ui_base/UIEventListener.h"

#include <optional>

void TeamCollectButton::OnItemStart()
{
    EntryButtonParts::BindReminder(*this, ReminderImage, TimeText);
    engine::Ref<TeamCollectButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
}

void TeamCollectButton::OnClick()
{
    const TeamCollectManager& manager = TeamCollectManager::Instance();
    // WaitLastFetch stays set until the manager has settled the stored edition; opening a dialog
    // earlier could show a team whose record is about to be replaced.
    if (!NetworkTools::CheckNetworkConnectState() || manager.WaitLastFetch) {
        return;
    }
    if (manager.TeamCollectData().GroupId != 0) {
        TeamCollectPanel::ShowView(false);
    } else {
        TeamCollectApply::ShowView();
    }
}

void TeamCollectButton::OneSecondExecute()
{
    const TeamCollectManager& manager = TeamCollectManager::Instance();
    TimeRemaining = EntryButtonParts::ShowDotAndTime(ReminderImage.Get(), TimeText.Get(),
                                                     !manager.IsJoin() || manager.CheckCanFetchRankAward() ||
                                                         manager.CheckCanFetchBoxAward(),
                                                     manager.TeamCollectConfig().endTime);
}

std::vector<std::uint32_t>& TeamCollectButton::AddNotify()
{
    // Adds to the inherited list, so ids already in it are kept.
    notifyList.push_back(NotifyConst::TeamCollectionsChange);
    return notifyList;
}

void TeamCollectButton::HandleNoti(const Notification& notification)
{
    // Other notifications yield no value and are ignored.
    if (const std::optional<std::int32_t> value =
            EntryButtonParts::NotifiedValue(notification, NotifyConst::TeamCollectionsChange)) {
        PlayExpAni(*value);
    }
}

void TeamCollectButton::PlayExpAni(std::int32_t value) { EntryButtonParts::PlayExpAni(GetGameObject(), value); }
