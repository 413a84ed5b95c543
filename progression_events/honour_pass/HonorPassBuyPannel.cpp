/*
 * Offers the premium track and passes the purchase on to HonorPassManager. The widgets are looked
 * up on awake and filled on start, and a missing one is skipped, so its part of the panel stays
 * idle. The panel keeps no purchase state of its own.
 */
#include "progression_events/honour_pass/HonorPassBuyPannel.h"

#include "events/ActivityViewManager.h"
#include "progression_events/honour_pass/HonorPassManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_base/UIEventListener.h"

void HonorPassBuyPannel::ShowView()
{
    // Without a view from the manager the call ends quietly.
    if (HonorPassBuyPannel* panel = ActivityViewManager::GetView<HonorPassBuyPannel>(kPath)) {
        panel->ShowEx();
    }
}

void HonorPassBuyPannel::OnItemAwake()
{
    if (engine::Transform* buy = EngineExtension::FindChildByChild(GetTransform(), "BuyButtonGo")) {
        BuyButtonGo = &buy->GetGameObject();
    }
    if (engine::Transform* count = EngineExtension::FindChildByChild(GetTransform(), "CountDown")) {
        countDown = count->GetGameObject().GetComponent<CountDown>();
    }
}

void HonorPassBuyPannel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    HonorPassManager& pass = HonorPassManager::Instance();
    if (BuyButtonGo) {
        if (engine::GameObject* text = BuyButtonGo->Find("text")) {
            if (auto* label = text->GetComponent<engine::Label>()) {
                label->SetText(pass.PremiumPriceText());
            }
        }
        engine::Ref<HonorPassBuyPannel> self(this);
        UIEventListener::Get(*BuyButtonGo).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnBuy();
            }
        };
    }
    if (countDown) {
        // The countdown is given the season's end time, not the seconds left.
        countDown->UpdateSecond(pass.honorPassConfig()->endTime);
    }
}

void HonorPassBuyPannel::OnBuy()
{
    // The purchase can outlast the panel, so both callbacks hold a Ref: the first closes the panel
    // if it still exists, the second tells the manager whether it does. No ownership test is made
    // here.
    engine::Ref<HonorPassBuyPannel> self(this);
    HonorPassManager::Instance().BuyPremium(
        [self] {
            if (self) {
                self->Close();
            }
        },
        [self] { return static_cast<bool>(self); });
}

void HonorPassBuyPannel::OnItemDestroy() { ActivityViewManager::CloseView<HonorPassBuyPannel>(); }
