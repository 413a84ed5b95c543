/*
 * Fills the cards of the areas list from the loaded area models and fills the visible ones again
 * when the data behind them changes. The list asks the page for a card by position; the page looks
 * up the area, takes an item from the list and hands both to the card. The card first hides its
 * children and then shows the ones that fit the area's status, ending with the area's picture.
 * Three app messages lead to the same refresh of the shown cards, and they stay connected until
 * the page is closed or destroyed.
 */
#include "home/MainUI_Areas.h"

#include "home/AreaCapture.h"
#include "home/AreasDataManager.h"
#include "home/DecorateViewUIPanel.h"
#include "home/I18nText.h"
#include "home/MainUIPanel.h"

#include "engine/arch/Delegate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/tools/SpritesTool.h"
#include "services/ModelManager.h"

#include <algorithm>
#include <string>

namespace {

// Marks the pictures that InitDecorateParts adds, so that the next fill can find and remove them;
// area 7 gets "BackGroundPic_7".
constexpr const char* kPicturePrefix = "BackGroundPic_";

// Keeps a field that is already bound, so a recycled card does not search for it again. A child or
// component that cannot be found leaves the field null with a warning, and the search is repeated
// on the next fill.
template <class T>
void Bind(engine::Ref<T>& field, engine::Transform& card, std::string_view path)
{
    if (field) {
        return;
    }
    if (engine::Transform* child = card.Find(path)) {
        // Find already returns a transform; other types have to be fetched as a component of the
        // child.
        if constexpr (std::is_same_v<T, engine::Transform>) {
            field = child;
        } else {
            field = child->GetComponent<T>();
        }
    }
    if (!field) {
        engine::Log::Warning("[MainUI_AreaItem] the card has no \"" + std::string(path) + "\"");
    }
}

// Switches the whole game object, not just the component, and accepts the null of an unbound
// field.
void Show(engine::Component* component, bool show)
{
    if (component != nullptr) {
        component->GetGameObject().SetActive(show);
    }
}

// An area list that is not loaded counts as empty.
std::int32_t AreaCount()
{
    return ModelManager::m_listDecorateModel ? static_cast<std::int32_t>(ModelManager::m_listDecorateModel->size()) : 0;
}

} // namespace

// ----- the card -----

void MainUI_AreaItem::InitElement()
{
    engine::Transform& card = GetTransform();
    if (!m_Trans) {
        m_Trans = &card;
    }
    Bind(m_Panel, card, "Panel");
    Bind(m_Frame, card, "Frame");
    Bind(ImgTitle, card, "ImgTitle");
    Bind(m_TxtName, card, "ImgTitle/TxtName");
    Bind(ImgIcon, card, "ImgIcon");
    Bind(ImgCompleted, card, "ImgCompleted");
    Bind(ButView, card, "ButView");
    Bind(ButEdit, card, "ButEdit");
    Bind(ImgFill, card, "ImgProgress/ImgFill");
    Bind(TxtFill, card, "ImgProgress/TxtFill");
    Bind(ImgLocked, card, "ImgLocked");
    // A recycled card must not keep the buttons of the area it showed before.
    if (ButEdit) {
        ButEdit->OnClick().Clear();
    }
    if (ButView) {
        ButView->OnClick().Clear();
    }
    // Every fill starts from a card with nothing visible, so InitAreaItem has only to show what
    // the status needs. Hiding "ImgProgress" also hides the fill image and text below it.
    for (std::size_t i = 0; i < card.ChildCount(); ++i) {
        card.GetChild(i)->GetGameObject().SetActive(false);
    }
}

void MainUI_AreaItem::InitAreaItem(const AreaModel& area, std::int32_t index)
{
    InitElement();
    m_nIndex = index;
    GetGameObject().SetName(std::to_string(area.ID));

    // The localised label gets the area's LevelTip as its format argument; a plain label shows the
    // area's Name instead.
    if (engine::TextGraphic* name = m_TxtName.Get()) {
        if (auto* localised = name->GetComponent<I18nText>()) {
            localised->ApplyFormat(std::vector<engine::FormatArg>{area.LevelTip});
        } else {
            name->SetText(area.Name);
        }
    }
    Show(ImgTitle.Get(), true);
    Show(ImgIcon.Get(), true);
    Show(m_Panel.Get(), true);
    Show(m_Frame.Get(), true);

    const std::int32_t id = area.ID;
    AreasDataManager& areas = AreasDataManager::Instance();
    switch (areas.GetSceneStatus(id)) {
    case ENUM_SCENE_STATUS::EM_SCENE_LOCKED:
        if (ImgTitle) {
            ImgTitle->SetSprite(GetSpriteByName("Theme_1"));
        }
        // The panel and frame were switched on above for all statuses, so the locked card has to
        // switch them off again.
        Show(ImgLocked.Get(), true);
        Show(m_Panel.Get(), false);
        Show(m_Frame.Get(), false);
        break;
    case ENUM_SCENE_STATUS::EM_SCENE_EDITTING: {
        if (ImgTitle) {
            ImgTitle->SetSprite(GetSpriteByName("Theme_2"));
        }
        if (ButEdit) {
            Show(ButEdit.Get(), true);
            // The id is captured by value because the click comes long after this call.
            // InitElement clears the listeners before each fill, so a refreshed card does not
            // react twice to one click.
            ButEdit->OnClick().Subscribe([id] {
                AudioManager::Instance().Play("ButtonClick", false);
                if (MainUIPanel* home = MainUIPanel::Existing()) {
                    home->JumpToDecorateEdit(id);
                }
            });
        }
        if (ImgFill) {
            // The bar is the direct child that InitElement hid; switching on ImgFill alone would
            // leave it invisible under an inactive parent.
            if (engine::Transform* bar = ImgFill->GetTransform().Parent()) {
                bar->GetGameObject().SetActive(true);
            }
            const auto [painted, total] = areas.GetAreaDataByID(id)->GetDecoraPosCount();
            if (TxtFill) {
                TxtFill->SetText(std::to_string(painted) + "/" + std::to_string(total));
            }
            // 3 of 12 painted gives 0.25. An area with no positions shows a full bar, which also
            // avoids dividing by zero.
            ImgFill->SetFillAmount(total > 0 ? static_cast<float>(painted) / static_cast<float>(total) : 1.0f);
        }
        break;
    }
    case ENUM_SCENE_STATUS::EM_SCENE_COMPLETED:
        if (ImgTitle) {
            ImgTitle->SetSprite(GetSpriteByName("Theme_2"));
        }
        Show(ImgCompleted.Get(), true);
        if (ButView) {
            Show(ButView.Get(), true);
            ButView->OnClick().Subscribe([id] {
                AudioManager::Instance().Play("ButtonClick", false);
                DecorateViewUIPanel::Instance().ShowDecorateView(id);
            });
        }
        break;
    case ENUM_SCENE_STATUS::EM_NONE: break;
    }
    // Runs for a locked area too, which gets a picture but no thumbnail.
    if (AreasData* data = areas.GetAreaDataByID(id)) {
        InitDecorateParts(*data);
    }
}

void MainUI_AreaItem::InitDecorateParts(AreasData& data)
{
    engine::RectTransform* icon = ImgIcon.Get();
    if (icon == nullptr) {
        return;
    }
    const std::int32_t id = data.m_DecorateModel.ID;
    for (std::size_t i = 0; i < icon->ChildCount(); ++i) {
        engine::GameObject& child = icon->GetChild(i)->GetGameObject();
        // Children without the prefix are hidden but kept; just the pictures from earlier fills
        // are destroyed.
        child.SetActive(false);
        // The pictures this card added before go: a card is filled again on every refresh.
        if (child.Name().rfind(kPicturePrefix, 0) == 0) {
            engine::Destroy(child);
        }
    }
    engine::GameObject* object = engine::Templates::Instantiate(AreaCapture::kAreasPicTemplate, &icon->GetGameObject());
    if (object == nullptr) {
        return;
    }
    object->SetName(kPicturePrefix + std::to_string(id));
    auto* picture = object->GetComponent<engine::Image>();
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (picture == nullptr || rect == nullptr) {
        return;
    }
    // Colour, scale and position are set before the status is tested, so the picture of a locked
    // area is placed the same way as a thumbnail.
    picture->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    rect->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    rect->SetAnchoredPosition3D(engine::Vector3(0.0f, 0.0f, 0.0f));
    if (AreasDataManager::Instance().GetSceneStatus(id) == ENUM_SCENE_STATUS::EM_SCENE_LOCKED) {
        return;
    }
    // An area without a stored thumbnail keeps the template's picture, as a locked one does.
    std::shared_ptr<const engine::Sprite> thumbnail = AreaCapture::GetSprite(AreaCapture::CaptureType::Thumbnail, id);
    if (!thumbnail) {
        return;
    }
    picture->SetSprite(std::move(thumbnail));
    const engine::Vector2 size = icon->GetRect().Size();
    // The picture is a square on the holder's longer side: a 300 by 200 holder gives 300 by 300,
    // which covers it and extends past the shorter side.
    const float side = std::max(size.x, size.y);
    rect->SetSizeDelta(engine::Vector2(side, side));
    // Reached with a thumbnail only, so the template's picture keeps its own material in the
    // earlier returns.
    picture->SetMaterial(nullptr);
}

std::shared_ptr<const engine::Sprite> MainUI_AreaItem::GetSpriteByName(std::string_view name)
{
    return SpritesTool::GetSpriteByName(name, kThemeAtlas);
}

// ----- the page -----

MainUI_Areas::MainUI_Areas(engine::Transform* page)
{
    // A null page leaves the list unset; InitPage and RefreshShown then do nothing.
    m_Trans = page;
    if (page != nullptr) {
        if (engine::Transform* scroll = page->Find("ScrollView")) {
            m_LoopListView = scroll->GetComponent<engine::LoopListView>();
        }
    }
    if (!m_LoopListView) {
        engine::Log::Warning("[MainUI_Areas] the page has no list view under \"ScrollView\"");
    }
    AddOrRemoveLisenter(true);
}

// The listeners point at this page, so they must be gone before it is.
MainUI_Areas::~MainUI_Areas() { AddOrRemoveLisenter(false); }

void MainUI_Areas::InitPage()
{
    if (engine::LoopListView* list = m_LoopListView.Get()) {
        // The callback holds a raw pointer to this page, so the page has to outlive any call the
        // list makes through it.
        list->InitListView(AreaCount(),
                           [this](engine::LoopListView& view, int index) { return OnGetItemByIndex(view, index); });
    }
}

void MainUI_Areas::AddOrRemoveLisenter(bool bRegi)
{
    // Makes repeated calls harmless: when CloseUI has already removed the listeners, the
    // destructor's call does nothing.
    if (bRegi == m_Listening) {
        return;
    }
    m_Listening = bRegi;
    engine::Messenger& messenger = AppMessenger::Instance();
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::DecorateNumChanged),
                                       engine::Delegate<void(int)>::Of(this, &MainUI_Areas::InitAreasList), bRegi);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::DebugSceneInitHappen),
                                    engine::Delegate<void()>::Of(this, &MainUI_Areas::DebugInitHappen), bRegi);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::AreasConfigUpdated),
                                    engine::Delegate<void()>::Of(this, &MainUI_Areas::AreasConfigUpdated), bRegi);
}

// The area id is ignored: all shown cards are filled again, not just the one of that area.
void MainUI_Areas::InitAreasList(int /*areaId*/) { RefreshShown(); }

void MainUI_Areas::AreasConfigUpdated() { RefreshShown(); }

void MainUI_Areas::DebugInitHappen() { RefreshShown(); }

void MainUI_Areas::RefreshShown()
{
    if (engine::LoopListView* list = m_LoopListView.Get()) {
        list->RefreshAllShownItem();
    }
}

engine::LoopListViewItem* MainUI_Areas::OnGetItemByIndex(engine::LoopListView& listView, int index)
{
    // Negative positions are caught here; a position without a model comes back as null from the
    // lookup and gives no card.
    const AreaModel* area = index >= 0 ? ModelManager::GetAreaModelByIndex(index) : nullptr;
    if (area == nullptr) {
        return nullptr;
    }
    engine::LoopListViewItem* item = listView.NewListViewItem(kItemTemplate);
    if (item == nullptr) {
        return nullptr;
    }
    // A recycled item already carries its card with the bound fields; a new item may need the
    // component added first.
    auto* card = item->GetComponent<MainUI_AreaItem>();
    if (card == nullptr) {
        card = &item->GetGameObject().AddComponent<MainUI_AreaItem>();
    }
    card->InitAreaItem(*area, index);
    return item;
}
