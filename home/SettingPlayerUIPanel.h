#pragma once
// SettingPlayerUIPanel ("UIManager/SettingUIPanel/SettingPlayerUIPanel"): the profile dialog. The
// player picks one of heads 0 to 15 (four rows of four) and one of the two collection badges, both
// saved at once on tap, and edits the name, saved on "BtnContinue". A badge not owned is locked and
// its tap opens the card collection's badge panel instead.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class LoopListView;
class LoopListViewItem;
class TextGraphic;
class Transform;
} // namespace engine

class SettingPlayerUIPanel;

/// One head cell.
class PlayerImgItem : public engine::Component {
public:
    std::int32_t m_nIndex = -1;
    engine::Ref<engine::Image> m_ImgPlayerImg;
    engine::Ref<engine::Button> m_ButClick;
    engine::Ref<SettingPlayerUIPanel> m_ParentUIPanel;
    engine::Ref<engine::GameObject> m_ImgLock;

    /// Shows head id (hidden above 15); a tap selects it; the saved head is selected at once.
    void InitPlayerEditItem(std::int32_t id, SettingPlayerUIPanel& parent);
};

/// One badge cell.
class BadgeImgItem : public engine::Component {
public:
    std::int32_t m_nIndex = 0;
    engine::Ref<engine::Image> m_ImgFrame;
    engine::Ref<engine::GameObject> m_ImgLock;
    engine::Ref<engine::Button> m_ButClick;
    engine::Ref<SettingPlayerUIPanel> m_ParentUIPanel;

    /// Shows badge id, locked and grey while not owned; the saved badge is selected at once.
    void InitBadgeEditItem(std::int32_t id, SettingPlayerUIPanel& parent);
};

/// A frame cell placeholder of the templates.
class FramerImgItem : public engine::Component {};

/// The profile dialog.
class SettingPlayerUIPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/SettingUIPanel/SettingPlayerUIPanel";
    static constexpr std::int32_t kMaxHeadId = 15;

    SettingPlayerUIPanel() = default;
    SettingPlayerUIPanel(const SettingPlayerUIPanel& other) : DialogBase(other) {}

    /// Opens the dialog (one at a time).
    static void ShowView();
    static SettingPlayerUIPanel* Instance() { return s_Instance.Get(); }

    void InitPage();
    void InitUIComponents();
    /// Stops listening, hides with the animation, then destroys the dialog.
    void CloseUI();
    void OnMaskClick() override { CloseUI(); }
    void SetSelectedImg(PlayerImgItem& item);
    void SetSelectedBadgeImg(BadgeImgItem& item);

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::GameObject> m_Frame;
    engine::Ref<engine::TextGraphic> m_TxtTitle;
    engine::Ref<engine::Button> m_BtnClose;
    engine::Ref<engine::InputField> m_InputField;
    engine::Ref<engine::TextGraphic> m_InputText;
    engine::Ref<engine::Button> m_ButContinue;
    engine::Ref<engine::LoopListView> m_LoopListView2;
    engine::Ref<engine::GameObject> m_Selected;
    engine::Ref<engine::LoopListView> m_BadgeListView2;
    engine::Ref<engine::GameObject> m_BadgeSelected;
    engine::Ref<engine::Image> m_ImgHeadPic;
    std::vector<std::int32_t> _badgeList{500000, 501000};
    engine::Ref<engine::GameObject> _unlock_tip;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView& view, int index);
    engine::LoopListViewItem* OnGetBadgeItemByIndex(engine::LoopListView& view, int index);
    void OnHeadImgChange();
    void Listen(bool on);

    bool m_Listening = false;
    bool m_Bound = false;
    bool m_Closing = false;
    static inline engine::Ref<SettingPlayerUIPanel> s_Instance;
};
