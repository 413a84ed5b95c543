/*
 * Keeps the home dialogs in ascending priority and offers them one at a time from the back of the
 * list. Each NextDialog message makes CheckNext broadcast the last unchecked entry; a listener
 * that takes it marks it, so the following message reaches the next one. When none is left,
 * FinishDialog goes out instead.
 */
#include "rewards/DialogSequnce.h"

#include "engine/arch/Delegate.h"
#include "foundation/notify/AppMessenger.h"

#include <algorithm>

namespace {

int Id(MessageDefines message) { return static_cast<int>(message); }

} // namespace

DialogSequnce::DialogSequnce(const DialogSequnce& other) : MonoSingleton<DialogSequnce>(other)
{
    for (const auto& info : other.dialogInfos) {
        dialogInfos.push_back(std::make_unique<DialogInfo>(*info));
    }
}

void DialogSequnce::OnEnable()
{
    if (!m_Listening) {
        m_Listening = AppMessenger::Instance().AddListener<>(
            Id(MessageDefines::NextDialog), engine::Delegate<void()>::Of(this, &DialogSequnce::CheckNext));
    }
}

void DialogSequnce::OnDisable()
{
    if (m_Listening) {
        AppMessenger::Instance().RemoveListener<>(Id(MessageDefines::NextDialog),
                                                  engine::Delegate<void()>::Of(this, &DialogSequnce::CheckNext));
        m_Listening = false;
    }
}

void DialogSequnce::GroupDialogs()
{
    // Sorted, these stand as 80, 97, 99, so TaskOpen is offered first and TaskProgress last.
    // Entries are appended without a duplicate check, so a second call would double them.
    dialogInfos.push_back(std::make_unique<DialogInfo>(DialogType::TaskProgress, 80));
    dialogInfos.push_back(std::make_unique<DialogInfo>(DialogType::HonorPass, 97));
    dialogInfos.push_back(std::make_unique<DialogInfo>(DialogType::TaskOpen, 99));
    Sort();
}

DialogSequnce& DialogSequnce::ResetSeq()
{
    for (const auto& info : dialogInfos) {
        info->Reset();
    }
    // Sorting again also undoes any move to the back made by FrontInfo.
    Sort();
    return *this;
}

void DialogSequnce::CheckNext()
{
    // One entry is offered per call. If no listener marks it, the next call offers the same entry
    // again.
    for (auto it = dialogInfos.rbegin(); it != dialogInfos.rend(); ++it) {
        if (!(*it)->Checked) {
            // The listener marks the entry itself; the list may change under the call.
            DialogInfo* offered = it->get();
            AppMessenger::Instance().Broadcast<DialogInfo*>(Id(MessageDefines::CheckDialog), offered);
            return;
        }
    }
    AppMessenger::Instance().Broadcast<>(Id(MessageDefines::FinishDialog));
}

void DialogSequnce::AddInfo(DialogType type, std::int32_t priority)
{
    dialogInfos.push_back(std::make_unique<DialogInfo>(type, priority));
    Sort();
}

DialogInfo* DialogSequnce::FrontInfo(DialogType type)
{
    for (auto it = dialogInfos.rbegin(); it != dialogInfos.rend(); ++it) {
        if ((*it)->Type == type) {
            std::unique_ptr<DialogInfo> info = std::move(*it);
            // A reverse iterator's base is one past its element, so the next one's base is the
            // element itself. The entry then goes to the back without a sort and is offered next
            // whatever its priority, until something sorts the list.
            dialogInfos.erase(std::next(it).base());
            info->UnChecked();
            DialogInfo* front = info.get();
            dialogInfos.push_back(std::move(info));
            return front;
        }
    }
    return nullptr;
}

void DialogSequnce::RemoveInfo(DialogType type)
{
    // Searches from the front, so among duplicates of a type the one offered last is removed.
    const auto it = std::find_if(dialogInfos.begin(), dialogInfos.end(),
                                 [type](const std::unique_ptr<DialogInfo>& info) { return info->Type == type; });
    if (it != dialogInfos.end()) {
        dialogInfos.erase(it);
    }
}

DialogInfo* DialogSequnce::FindInfo(DialogType type) const
{
    for (const auto& info : dialogInfos) {
        if (info->Type == type) {
            return info.get();
        }
    }
    return nullptr;
}

std::vector<const DialogInfo*> DialogSequnce::Infos() const
{
    std::vector<const DialogInfo*> infos;
    for (const auto& info : dialogInfos) {
        infos.push_back(info.get());
    }
    return infos;
}

void DialogSequnce::Sort()
{
    // Stable, so equal priorities keep their order in the list; read from the back, the later of
    // two equals is offered first.
    std::stable_sort(dialogInfos.begin(), dialogInfos.end(),
                     [](const std::unique_ptr<DialogInfo>& a, const std::unique_ptr<DialogInfo>& b) {
                         return a->Priority < b->Priority;
                     });
}
