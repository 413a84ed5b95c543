/*
 * Loads and saves the honour pass's configuration, grants its premium track and answers the pass's
 * entry in the dialog queue. m_Config is the state in memory and the kSaveKey record its stored
 * copy: OnInit reads the record, while SetConfig and BuyVipSuccess change m_Config and then call
 * Save. An empty m_Config means there is no season.
 */
#include "progression_events/HonorPassManager.h"

#include "engine/arch/Delegate.h"
#include "engine/log/Log.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "home/EnergyController.h"
#include "rewards/DialogInfo.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"

#include "engine/json/JsonRecord.h"

void HonorPassManager::OnInit()
{
    if (!EncryptSet::HasKey(kSaveKey)) {
        return;
    }
    const std::string text = EncryptSet::GetString(kSaveKey, "");
    // Parsed into a local first, so a record that fails halfway cannot leave m_Config half filled.
    HonorPassConfig config;
    std::string error;
    if (!engine::FromJsonText(text, config, &error)) {
        // A broken record keeps what the pass had; the next save writes it whole again.
        engine::Log::Warning("HonorPassManager: the saved \"" + std::string(kSaveKey) + "\" cannot be read (" + error +
                             "); kept as it was");
        return;
    }
    m_Config = config;
}

bool HonorPassManager::IsVip() const { return m_IsVip || (m_Config && m_Config->isBuy && m_Config->IsOpen(0)); }

void HonorPassManager::SetConfig(std::optional<HonorPassConfig> config)
{
    m_Config = std::move(config);
    Save();
}

void HonorPassManager::Save() const
{
    if (m_Config) {
        EncryptSet::SetString(kSaveKey, engine::ToJsonText(*m_Config));
    } else {
        // Deleting the record keeps the next OnInit from bringing back a configuration that was
        // cleared.
        EncryptSet::DeleteKey(kSaveKey);
    }
}

void HonorPassManager::BuyVipSuccess()
{
    if (!m_Config) {
        engine::Log::Warning("HonorPassManager: the premium track was bought without a season; nothing to own");
        return;
    }
    m_Config->isBuy = true;
    // Saved before the notifications, so listeners that react to them find the purchase already
    // stored.
    Save();
    NotificationController::Instance().SendNotification(NotifyConst::HonorPassUnlockAnimation);
    NotificationController::Instance().SendNotification(NotifyConst::RankingListRefresh);
    EnergyController::Instance().bAddEnergy(GameConfig::HonorPassLife);
}

void HonorPassManager::RegisterDialogListener()
{
    const auto listener = engine::Delegate<void(DialogInfo*)>::Of(this, &HonorPassManager::CheckHonorPassDialog);
    engine::Messenger& messenger = AppMessenger::Instance();
    const int id = static_cast<int>(MessageDefines::CheckDialog);
    // Removing first leaves one registration however often this is called; a second would answer
    // the same entry twice.
    messenger.RemoveListener<DialogInfo*>(id, listener);
    messenger.AddListener<DialogInfo*>(id, listener);
}

void HonorPassManager::CheckHonorPassDialog(DialogInfo* info)
{
    // Entries of other types stay unmarked and unanswered, for their own listeners.
    if (info == nullptr || info->Type != DialogType::HonorPass) {
        return;
    }
    info->MarkChecked();
    // The pass's introduction panel comes with the pass itself; until then it is never open.
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
}
