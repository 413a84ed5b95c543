#include "progression_events/HonorPassManager.h"

#include "engine/arch/Delegate.h"
#include "foundation/notify/AppMessenger.h"
#include "rewards/DialogInfo.h"

void HonorPassManager::RegisterDialogListener()
{
    const auto listener = engine::Delegate<void(DialogInfo*)>::Of(this, &HonorPassManager::CheckHonorPassDialog);
    engine::Messenger& messenger = AppMessenger::Instance();
    const int id = static_cast<int>(MessageDefines::CheckDialog);
    messenger.RemoveListener<DialogInfo*>(id, listener);
    messenger.AddListener<DialogInfo*>(id, listener);
}

void HonorPassManager::CheckHonorPassDialog(DialogInfo* info)
{
    if (info == nullptr || info->Type != DialogType::HonorPass) {
        return;
    }
    info->MarkChecked();
    // The pass's introduction panel comes with the pass itself; until then it is never open.
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
}
