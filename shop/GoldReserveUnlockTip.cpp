/*
 * Shares one unlock dialog through mInstance: ShowView loads it when none is registered, then
 * shows and fills it again on each call. The buttons and the mask lead to CloseTip, whose hide
 * callback destroys the object and marks the reserve unlocked. Fill does the binding itself if the
 * start has not run, so the order of the two does not matter.
 */
#include "shop/GoldReserveUnlockTip.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"

#include <string>

void GoldReserveUnlockTip::ShowView(bool checkNext)
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        GoldReserveUnlockTip* tip = screen != nullptr ? screen->GetComponent<GoldReserveUnlockTip>() : nullptr;
        if (tip == nullptr) {
            engine::Log::Error(std::string("[GoldReserveUnlockTip] ") + kPath + " has no GoldReserveUnlockTip");
            return;
        }
        mInstance = tip;
    }
    mInstance->Show();
    mInstance->Fill();
    mInstance->CheckNext = checkNext;
}

void GoldReserveUnlockTip::OnItemStart()
{
    if (m_Bound) {
        return;
    }
    // Fill and the engine's start both come through here; the flag keeps the click handlers from
    // being subscribed twice.
    m_Bound = true;
    engine::GameObject& root = GetGameObject();
    controls.Bind(root);
    if (engine::Transform* gray = EngineExtension::FindChildByChild(root.GetTransform(), "butGrayImg")) {
        btnGrayImg = &gray->GetGameObject();
    }
    for (engine::Button* button : {controls.closeBtn.Get(), controls.buyBtn.Get()}) {
        if (button != nullptr) {
            button->OnClick().Subscribe([this] { CloseTip(); });
        }
    }
}

void GoldReserveUnlockTip::OnItemDestroy()
{
    // Only its own registration is cleared, so a dialog destroyed late leaves a newer one in
    // place.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void GoldReserveUnlockTip::Fill()
{
    // Shown before its first frame: bound here when the start has not run yet.
    OnItemStart();
    const GoldReserveData* current = UserData::GetCurGoldReserveData();
    GoldReserveData level = current != nullptr ? *current : GoldReserveData{};
    // Entries 1 and 2 are read below, so a short or missing list is padded with zeros.
    level.CoinList.resize(3, 0);
    controls.FillAmount(level);
    if (engine::Transform* marker = controls.m_MidCoinTrans.Get()) {
        const float cap = static_cast<float>(level.CoinList[2]);
        // Maps the threshold's share of the cap onto -230 to 230: 500 of 2000 gives 0.25 * 460 -
        // 230 = -115. A zero cap takes the left end instead of dividing by zero.
        const float x = cap > 0.0f ? static_cast<float>(level.CoinList[1]) / cap * 460.0f - 230.0f : -230.0f;
        engine::Vector3 at = marker->LocalPosition();
        at.x = x;
        marker->SetLocalPosition(at);
    }
    GoldReserveControls::RaiseRedPoints(level);
    if (engine::TextGraphic* label = controls.levelLabel.Get()) {
        label->SetText("Lv." + std::to_string(UserData::m_nGetGoldReserveNum + 1));
    }
}

void GoldReserveUnlockTip::CloseTip()
{
    if (!Interactable()) {
        return;
    }
    engine::Ref<GoldReserveUnlockTip> self(this);
    DoHide(
        [self] {
            if (self && mInstance.Get() == self.Get()) {
                mInstance = nullptr;
            }
            if (self) {
                engine::Destroy(self->GetGameObject());
            }
            // Outside both checks, so the unlock is recorded even when the dialog is already gone.
            UserData::GoldReserveUnlock();
        },
        false);
}
