/*
 * Opens a single sign-in dialog, fills its day cells from the profile and closes it once a day is
 * claimed. ShowView loads the screen or reuses the open one; awake binds the controls by template
 * path, and start subscribes to the button and the SignCollect message and fills the cells. That
 * message refreshes the cells and closes the dialog, and destruction undoes the subscription and
 * clears the shared instance.
 */
#include "rewards/DailySignPanel.h"

#include "engine/arch/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/SignCell.h"
#include "services/UserData.h"

namespace {

constexpr const char* kLogTag = "[DailySignPanel] ";

int SignCollectId() { return static_cast<int>(MessageDefines::SignCollect); }

} // namespace

void DailySignPanel::ReadTemplate(engine::TemplateReader& reader, DailySignPanel& panel)
{
    reader("btnClose", panel.m_BtnClosePath)("rootGifts", panel.m_RootGiftsPath);
}

void DailySignPanel::ShowView(bool checkNext)
{
    // Counts requests, not openings: a call that fails for want of a UI root or template is
    // counted too.
    ++s_ShowCount;
    if (!mInstance) {
        UIManager& ui = UIManager::Instance();
        if (ui.Root() == nullptr) {
            engine::Log::Warning(std::string(kLogTag) + "no UI root; the sign-in dialog is not shown");
            return;
        }
        engine::GameObject* screen = ui.LoadUi(kPath);
        if (screen == nullptr) {
            engine::Log::Error(std::string(kLogTag) + kPath + " did not load; the sign-in dialog is not shown");
            return;
        }
        mInstance = &screen->GetOrAddComponent<DailySignPanel>();
    }
    mInstance->ShowEx();
    mInstance->CheckNext = checkNext;
}

void DailySignPanel::OnItemAwake()
{
    mInstance = this;
    isMaskClose = true;
    engine::GameObject& self = GetGameObject();
    // An empty path counts as a missing control; the dialog still opens, without a close handler
    // or without cells.
    if (engine::GameObject* close = m_BtnClosePath.empty() ? nullptr : self.Find(m_BtnClosePath)) {
        btnClose = &close->GetOrAddComponent<engine::Button>();
    }
    if (engine::GameObject* root = m_RootGiftsPath.empty() ? nullptr : self.Find(m_RootGiftsPath)) {
        rootGifts = &root->GetTransform();
    }
    if (!btnClose || !rootGifts) {
        engine::Log::Warning(std::string(kLogTag) + "the template lacks " + (btnClose ? "rootGifts" : "btnClose"));
    }
}

void DailySignPanel::OnItemStart()
{
    if (engine::Button* button = btnClose.Get()) {
        engine::Ref<DailySignPanel> self(this);
        button->OnClick().Subscribe([self] {
            if (DailySignPanel* panel = self.Get()) {
                panel->Close();
            }
        });
    }
    // The flag pairs this with the removal in OnItemDestroy, which must name the same object and
    // method to match the listener.
    if (!m_Listening) {
        m_Listening = AppMessenger::Instance().AddListener<>(
            SignCollectId(), engine::Delegate<void()>::Of(this, &DailySignPanel::OnSignCollect));
    }
    InitCell();
}

void DailySignPanel::OnItemDestroy()
{
    if (m_Listening) {
        AppMessenger::Instance().RemoveListener<>(SignCollectId(),
                                                  engine::Delegate<void()>::Of(this, &DailySignPanel::OnSignCollect));
        m_Listening = false;
    }
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void DailySignPanel::InitCell()
{
    engine::Transform* root = rootGifts.Get();
    if (root == nullptr) {
        return;
    }
    // The day comes from the child's position, not from the cell: child 0 is day 1. A child
    // without a SignCell still uses up its number, so reordering the children changes which reward
    // each cell shows.
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        if (auto* cell = root->GetChild(i)->GetGameObject().GetComponent<SignCell>()) {
            const auto day = static_cast<std::int32_t>(i + 1);
            cell->InitCell(day, UserData::GetSignRewardByDay(day));
        }
    }
}

void DailySignPanel::OnSignCollect()
{
    InitCell();
    Close();
}

void DailySignPanel::DoHide(std::function<void()> callback, bool /*force*/)
{
    // A second hide while one is under way stops here, and its callback is not run.
    if (!m_Interactable) {
        return;
    }
    OnBeginHide();
    m_Interactable = false;
    m_IsRunning = false;
    // Members are still read after this call, which relies on the object outliving it until the
    // function ends. The queue's turn comes before the caller's callback.
    engine::Destroy(GetGameObject());
    if (isCloseCheckNextDialog) {
        OnDialogClose();
    }
    if (callback) {
        callback();
    }
}
