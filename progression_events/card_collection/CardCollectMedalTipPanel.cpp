/*
 * Shows the medal hint through ActivityViewManager, which hands out the panel instance, and wires
 * its close button once the panel starts. Nothing appears when the manager returns no panel.
 */
#include "progression_events/card_collection/CardCollectMedalTipPanel.h"

#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "events/ActivityViewManager.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"

void CardCollectMedalTipPanel::ShowView(bool, bool, bool)
{
    CardCollectMedalTipPanel* panel = ActivityViewManager::GetABView<CardCollectMedalTipPanel>(
        CardCollectManager::Instance().PackageName, CardsCollectAssets::PrefabPath(kScreen));
    if (panel != nullptr) {
        panel->ShowEx();
    }
}

void CardCollectMedalTipPanel::OnItemStart()
{
    if (engine::GameObject* close = Lookup<engine::GameObject>(GetGameObject(), "btn_close")) {
        engine::Ref<CardCollectMedalTipPanel> self(this);
        // The handler tests the Ref before closing, so a click that comes after the panel has gone
        // does nothing.
        UIEventListener::Get(*close).onClick = [self](engine::GameObject&) {
            if (self) {
                self->Close();
            }
        };
    }
}

void CardCollectMedalTipPanel::OnItemDestroy() { ActivityViewManager::CloseView<CardCollectMedalTipPanel>(); }
