/*
 * Works as a one-shot gate: once IsCheckDialog is set, Update lets a short time pass, takes at
 * most one request from the front of the queue, opens its panel and shuts the gate again.
 */
#include "home/FightPopManager.h"

#include "engine/core/Time.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/hundred_race/HundredRacePanel.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"

void FightPopManager::Reset()
{
    _pops.clear();
    IsCheckDialog = false;
    timer = 0.0f;
}

void FightPopManager::Update()
{
    if (!IsCheckDialog) {
        return;
    }
    // Time counts only while the gate is open, and firing sets it back to 0, so the next opening
    // starts a new wait.
    timer += engine::Time::DeltaTime();
    if (timer <= launchInterval) {
        return;
    }
    timer = 0.0f;
    if (_pops.empty()) {
        IsCheckDialog = false;
        return;
    }
    const PopUIType type = _pops.front();
    _pops.pop_front();
    Open(type);
    IsCheckDialog = false;
}

void FightPopManager::Open(PopUIType type)
{
    switch (type) {
    case PopUIType::AirshipRace: AirshipRacePanel::ShowView(true, false, true); break;
    case PopUIType::SailingRace: SailingRacePanel::ShowView(false, true, true); break;
    case PopUIType::ClimbingTower: ClimbingTowerPanel::ShowView(true); break;
    case PopUIType::HundredRace: HundredRacePanel::ShowView(nullptr); break;
    }
}
