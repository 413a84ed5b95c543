/*
 * Pays out the coin reserve when the tip is created and afterwards shows what was paid. ShowView
 * reuses the open tip held in mInstance or loads a new one; OnItemAwake runs Init, which finds the
 * parts and books the coins, and OnItemStart fills in the amount and starts the fade. The continue
 * button and the mask both lead to CloseUI, which plays the coin flight for an amount already
 * settled in Init.
 */
#include "home/GoldReserveGetTip.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/UserData.h"

void GoldReserveGetTip::ShowView(bool checkNext)
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            engine::Log::Error(std::string("[GoldReserveGetTip] ") + kPath + " did not load");
            return;
        }
        mInstance = &screen->GetOrAddComponent<GoldReserveGetTip>();
    }
    // A tip that is already open is shown again without passing through Init, so the reserve is
    // not taken a second time.
    mInstance->Show();
    mInstance->isCheckNext = checkNext;
}

void GoldReserveGetTip::OnItemAwake()
{
    mInstance = this;
    Init(GetTransform());
}

void GoldReserveGetTip::Init(engine::Transform& root)
{
    engine::GameObject& self = root.GetGameObject();
    m_Trans = &root;
    m_Mask = self.Find("mask");
    engine::GameObject* amount = self.Find("amassNum");
    m_AmassNum = amount != nullptr ? amount->GetComponent<engine::TextGraphic>() : nullptr;
    engine::GameObject* tap = self.Find("continueBtn");
    m_TapBtn = tap != nullptr ? tap->GetComponent<engine::Button>() : nullptr;
    m_TipNode = self.Find("tipNode");
    if (!m_Mask || !m_AmassNum || !m_TapBtn) {
        engine::Log::Error("[GoldReserveGetTip] the template lacks mask, amassNum or continueBtn");
    }
    if (m_TapBtn) {
        m_TapBtn->OnClick().Subscribe([this] { CloseUI(); });
    }
    m_CanvasGroup = &self.GetOrAddComponent<engine::FadeGroup>();
    // Input stays off until ShowGoldResrveGetSpine turns it on, while the tip already blocks taps
    // on what lies beneath it.
    m_CanvasGroup->SetInteractable(false);
    m_CanvasGroup->SetBlocksRaycasts(true);
    if (m_TipNode) {
        m_TipNode->SetActive(false);
    }
    // Taken the moment the tip is made: the credit stands even if the player never continues.
    amassCoinNum = UserData::m_nAmassGoldNum;
    // The changes belong to one commit. With 500 in the reserve, 500 are credited and -500 brings
    // the reserve to 0; a break between the two must not leave the same coins to be paid again.
    engine::PrefsTransaction claim;
    UserData::bAddItem(99991, amassCoinNum, false);
    UserData::AddAmassGoldNum(-amassCoinNum, false);
    UserData::AddGetGoldReserveNum(1);
    if (m_Mask) {
        m_MaskBtn = &m_Mask->GetOrAddComponent<engine::Button>();
    }
}

void GoldReserveGetTip::OnItemStart() { ShowGoldResrveGetSpine(isCheckNext); }

void GoldReserveGetTip::ShowGoldResrveGetSpine(bool /*checkNext*/)
{
    if (m_AmassNum) {
        m_AmassNum->SetText(std::to_string(amassCoinNum));
    }
    if (m_CanvasGroup) {
        m_CanvasGroup->SetInteractable(true);
        m_CanvasGroup->SetBlocksRaycasts(true);
    }
    if (m_Mask) {
        m_Mask->SetActive(true);
    }
    if (m_TapBtn) {
        engine::FadeGroup& fade = m_TapBtn->GetGameObject().GetOrAddComponent<engine::FadeGroup>();
        fade.SetAlpha(0.0f);
        engine::Tweens::Fade(fade, 1.0f, 0.5f).SetDelay(0.5f).OnComplete([this] {
            // Reached about 1 s after the start: 0.5 s of delay, then 0.5 s of fade. The flag
            // keeps a second run of this method from subscribing the mask twice.
            if (m_MaskBtn && !m_MaskBound) {
                m_MaskBound = true;
                m_MaskBtn->OnClick().Subscribe([this] { CloseUI(); });
            }
        });
    }
    Delay(
        [this] {
            if (m_TipNode) {
                m_TipNode->SetActive(true);
            }
        },
        0.5f);
}

void GoldReserveGetTip::CloseUI()
{
    if (m_Closed) {
        return;
    }
    // The button and the mask can both get here; a second pass would fly the coins and broadcast
    // NextDialog again.
    m_Closed = true;
    Hide(true);
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
    engine::Destroy(GetGameObject());
    UserData::AddAmassGoldNum(0, true);
    // Copied by value because the flight may end after the tip is gone.
    const bool checkNext = isCheckNext;
    const auto flown = [checkNext] {
        if (checkNext) {
            AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
        }
    };
    // Nothing to fly: the flight ends at once, without raising the overlay.
    if (amassCoinNum <= 0) {
        flown();
        return;
    }
    CommonHomeGetRewardTip::Instance().PlayCoinAni(amassCoinNum, flown);
}

void GoldReserveGetTip::OnItemDestroy()
{
    // A newer tip may already be held in mInstance when this one is destroyed, so only a reference
    // to itself is cleared.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}
