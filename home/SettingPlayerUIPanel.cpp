/*
 * Runs the profile dialog: a list of heads, a list of badges, a name field and a preview of the
 * current head. ShowView loads the screen when no instance lives, and InitPage binds the controls
 * once, then fills the page and shows it. The lists call back for their rows, each row fills its
 * cells, and a cell hands its tap to the panel, which saves the id through UserData and moves the
 * selection mark. While open, the panel listens for HeadImgChange to refresh the preview; CloseUI
 * ends the listening and destroys the screen after the hide animation.
 */
#include "home/SettingPlayerUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "progression_events/card_collection/CardCollectMedalPanel.h"
#include "services/UserData.h"

namespace {

/// Puts the selection mark under cell at its centre and shows it.
void MarkUnder(engine::GameObject* mark, engine::GameObject& cell)
{
    if (mark == nullptr) {
        return;
    }
    // Each list has a single mark object that moves from cell to cell, so marking a new cell also
    // takes the mark off the old one. The position is zeroed after the reparenting because it is
    // relative to the new parent.
    mark->GetTransform().SetParent(&cell.GetTransform(), false);
    mark->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    mark->SetActive(true);
}

} // namespace

// ----- cells -----

void PlayerImgItem::InitPlayerEditItem(std::int32_t id, SettingPlayerUIPanel& parent)
{
    m_nIndex = id;
    m_ParentUIPanel = &parent;
    engine::GameObject& self = GetGameObject();
    // The image reference doubles as the bound flag: once it is set, later calls skip the binding
    // and the subscription. The handler passes the cell itself, whose m_nIndex is updated above on
    // each call, so a refilled cell selects its new id.
    if (!m_ImgPlayerImg) {
        Bind<engine::Image>(m_ImgPlayerImg, &self, "ImgFrame", kAtPath);
        m_ImgLock = self.Find("ImgLock");
        m_ButClick = &self.GetOrAddComponent<engine::Button>();
        m_ButClick->OnClick().Subscribe([this] {
            if (m_ParentUIPanel) {
                m_ParentUIPanel->SetSelectedImg(*this);
            }
        });
    }
    if (id > SettingPlayerUIPanel::kMaxHeadId) {
        self.SetActive(false);
        return;
    }
    self.SetActive(true);
    if (m_ImgPlayerImg) {
        m_ImgPlayerImg->SetSprite(UserData::GetPlayerHeadSprite(id));
        m_ImgPlayerImg->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    if (m_ImgLock) {
        m_ImgLock->SetActive(false);
    }
    // The saved head takes the same path as a tap: the mark moves here and the same id is written
    // back to UserData.
    if (id == UserData::HeadID()) {
        parent.SetSelectedImg(*this);
    }
}

void BadgeImgItem::InitBadgeEditItem(std::int32_t id, SettingPlayerUIPanel& parent)
{
    m_nIndex = id;
    m_ParentUIPanel = &parent;
    engine::GameObject& self = GetGameObject();
    if (!m_ButClick) {
        m_ImgFrame = self.GetComponent<engine::Image>();
        m_ImgLock = self.Find("ImgLock");
        m_ButClick = &self.GetOrAddComponent<engine::Button>();
        m_ButClick->OnClick().Subscribe([this] {
            // Ownership is read at the tap, not when the cell was filled, so a badge gained in
            // between can be selected without a refill.
            if (UserData::GetItemNum(m_nIndex) <= 0) {
                CardCollectMedalPanel::ShowView(nullptr, m_nIndex);
            } else if (m_ParentUIPanel) {
                m_ParentUIPanel->SetSelectedBadgeImg(*this);
            }
        });
    }
    const bool owned = UserData::GetItemNum(id) > 0;
    if (m_ImgFrame) {
        m_ImgFrame->SetSprite(UserData::GetItemSprite(id, true));
        m_ImgFrame->SetColor(owned ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    }
    if (m_ImgLock) {
        m_ImgLock->SetActive(!owned);
    }
    if (id == UserData::BadgeID()) {
        parent.SetSelectedBadgeImg(*this);
    }
}

// ----- dialog -----

void SettingPlayerUIPanel::ShowView()
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            engine::Log::Error(std::string("[SettingPlayerUIPanel] ") + kPath + " did not load");
            return;
        }
        // The component is added when the template has none, so only a failed load stops the
        // opening.
        s_Instance = &screen->GetOrAddComponent<SettingPlayerUIPanel>();
    }
    s_Instance->InitPage();
}

void SettingPlayerUIPanel::OnItemAwake() { s_Instance = this; }

void SettingPlayerUIPanel::OnItemDestroy()
{
    Listen(false);
    // The reference is cleared only if it still points here, so destroying an old dialog cannot
    // drop a newer one.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

void SettingPlayerUIPanel::Listen(bool on)
{
    // Makes repeated calls no-ops. ShowView on an open dialog runs InitPage again, and without
    // this test the listener would be added twice.
    if (on == m_Listening) {
        return;
    }
    m_Listening = on;
    // A new delegate is made on each call, so removal depends on it matching the added one by
    // object and method.
    const engine::Delegate<void()> listener =
        engine::Delegate<void()>::Of(this, &SettingPlayerUIPanel::OnHeadImgChange);
    const int id = static_cast<int>(MessageDefines::HeadImgChange);
    if (on) {
        AppMessenger::Instance().AddListener<>(id, listener);
    } else {
        AppMessenger::Instance().RemoveListener<>(id, listener);
    }
}

void SettingPlayerUIPanel::OnHeadImgChange()
{
    if (m_ImgHeadPic) {
        m_ImgHeadPic->SetSprite(UserData::GetPlayerHeadSprite(-1));
    }
}

void SettingPlayerUIPanel::InitPage()
{
    Listen(true);
    InitUIComponents();
    // Called directly because the preview must be filled on opening, before any message has
    // arrived.
    OnHeadImgChange();
    // The mark stays hidden until the cell of the saved head is filled and claims it through
    // SetSelectedImg.
    if (m_Selected) {
        m_Selected->SetActive(false);
    }
    if (m_InputText) {
        // The name as typed: markup in it is not parsed.
        m_InputText->SetRichText(false);
        m_InputText->SetText(UserData::UserName());
    }
    if (m_LoopListView2) {
        m_LoopListView2->InitListView(
            4, [this](engine::LoopListView& view, int index) { return OnGetItemByIndex(view, index); });
    }
    if (m_BadgeListView2) {
        m_BadgeListView2->InitListView(
            1, [this](engine::LoopListView& view, int index) { return OnGetBadgeItemByIndex(view, index); });
    }
    GetGameObject().SetActive(true);
    DialogBase::Show();
}

void SettingPlayerUIPanel::InitUIComponents()
{
    if (m_Bound) {
        return;
    }
    // InitPage runs on each ShowView, so this flag keeps the click handlers below from being
    // subscribed again.
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    m_Trans = &GetTransform();
    m_Frame = self.Find("Frame/EmptyFrame");
    engine::GameObject* frame = self.Find("Frame");
    Bind<engine::TextGraphic>(m_TxtTitle, frame, "TxtTitle", kAtPath);
    Bind<engine::Button>(m_BtnClose, frame, "BtnClose", kAtPath);
    Bind<engine::InputField>(m_InputField, frame, "InputArea/InputField", kAtPath);
    Bind<engine::TextGraphic>(m_InputText, frame, "InputArea/InputField/Placeholder", kAtPath);
    Bind<engine::Button>(m_ButContinue, frame, "BtnContinue", kAtPath);
    Bind<engine::LoopListView>(m_LoopListView2, frame, "ImgScrowViewArea/ScrollViewRoot", kAtPath);
    m_Selected = frame != nullptr ? frame->Find("ImgScrowViewArea/ScrollViewRoot/SelecetRoot") : nullptr;
    Bind<engine::LoopListView>(m_BadgeListView2, frame, "BadgeScrowViewArea/ScrollViewRoot", kAtPath);
    m_BadgeSelected = frame != nullptr ? frame->Find("BadgeScrowViewArea/ScrollViewRoot/SelecetRoot") : nullptr;
    Bind<engine::Image>(m_ImgHeadPic, frame, "EmptyFrame/ImgFrame/Image", kAtPath);
    _unlock_tip = self.Find("unlock_tip");
    if (_unlock_tip) {
        _unlock_tip->SetActive(false);
    }
    // A missing control is logged but does not stop the dialog; the code that uses these controls
    // tests each reference first.
    if (!m_BtnClose || !m_InputField || !m_ButContinue || !m_LoopListView2 || !m_BadgeListView2 || !m_ImgHeadPic) {
        engine::Log::Error("[SettingPlayerUIPanel] the template lacks a control of the profile dialog");
    }
    if (m_BtnClose) {
        m_BtnClose->OnClick().Subscribe([this] { CloseUI(); });
    }
    if (m_ButContinue) {
        m_ButContinue->OnClick().Subscribe([this] {
            if (m_InputField) {
                // This is the one place that saves the name: BtnClose and a tap on the mask go
                // straight to CloseUI and drop the edit.
                UserData::SetUserName(m_InputField->Text());
            }
            CloseUI();
        });
    }
    if (m_InputField) {
        engine::EventTrigger& trigger = m_InputField->GetGameObject().GetOrAddComponent<engine::EventTrigger>();
        trigger.On(engine::EventTrigger::EventType::PointerClick).Subscribe([this](engine::PointerEventData&) {
            // The name shown by InitPage sits in the placeholder and is not the field's text. A
            // tap on an empty field copies the saved name in for editing; text already typed is
            // kept.
            if (m_InputField && m_InputField->Text().empty()) {
                m_InputField->SetText(UserData::UserName());
            }
        });
    }
}

void SettingPlayerUIPanel::CloseUI()
{
    // The close button, BtnContinue and the mask can all be tapped during the hide animation; the
    // first one starts the close and the rest return here.
    if (m_Closing) {
        return;
    }
    m_Closing = true;
    Listen(false);
    // The callback runs when the hide ends, and the object may be gone by then, so it holds a Ref
    // and tests it instead of using this.
    engine::Ref<engine::GameObject> self(GetGameObject());
    DoHide(
        [self] {
            if (self) {
                engine::Destroy(*self);
            }
        },
        true);
}

engine::LoopListViewItem* SettingPlayerUIPanel::OnGetItemByIndex(engine::LoopListView& view, int index)
{
    if (index < 0 || index > 4) {
        return nullptr;
    }
    engine::LoopListViewItem* row = view.NewListViewItem("ItemPrefab");
    if (row == nullptr) {
        return nullptr;
    }
    const std::vector<engine::GameObject*> cells = row->GetGameObject().Children();
    // The row index and the cell's place give the head id: in row 2 the third cell (i = 2) gets 2
    // * 4 + 2 = 10. Children past the fourth are left untouched.
    for (std::size_t i = 0; i < cells.size() && i < 4; ++i) {
        PlayerImgItem& cell = cells[i]->GetOrAddComponent<PlayerImgItem>();
        cell.InitPlayerEditItem(static_cast<std::int32_t>(index * 4 + static_cast<int>(i)), *this);
    }
    return row;
}

engine::LoopListViewItem* SettingPlayerUIPanel::OnGetBadgeItemByIndex(engine::LoopListView& view, int index)
{
    if (index != 0) {
        return nullptr;
    }
    engine::LoopListViewItem* row = view.NewListViewItem("ScrollItem");
    if (row == nullptr) {
        return nullptr;
    }
    const std::vector<engine::GameObject*> cells = row->GetGameObject().Children();
    for (std::size_t i = 0; i < cells.size() && i < 4; ++i) {
        // Cells without a badge are hidden: with two ids in _badgeList, cells 0 and 1 are filled
        // and cells 2 and 3 switched off.
        if (i >= _badgeList.size()) {
            cells[i]->SetActive(false);
            continue;
        }
        cells[i]->SetActive(true);
        BadgeImgItem& cell = cells[i]->GetOrAddComponent<BadgeImgItem>();
        cell.InitBadgeEditItem(_badgeList[i], *this);
    }
    return row;
}

void SettingPlayerUIPanel::SetSelectedImg(PlayerImgItem& item)
{
    UserData::SetHeadID(item.m_nIndex);
    MarkUnder(m_Selected.Get(), item.GetGameObject());
}

void SettingPlayerUIPanel::SetSelectedBadgeImg(BadgeImgItem& item)
{
    // A tap gets here only for an owned badge, since the cell sends the others to
    // CardCollectMedalPanel. The saved badge also arrives here while its cell is being filled.
    UserData::SetBadgeID(item.m_nIndex);
    MarkUnder(m_BadgeSelected.Get(), item.GetGameObject());
}
