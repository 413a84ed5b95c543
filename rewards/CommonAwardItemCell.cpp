/*
 * Fills a reward cell with its icon and amount, then scales, sorts and, for some show types,
 * animates it. The long InitCellData runs ShowAward for the content and ApplyShowType for the
 * presentation, while the short one fills and scales only. Popup and error cells end in Recycle,
 * which returns them to the pool. A reused cell may carry leftovers from its last use, so the fill
 * code switches parts off as well as on. AwardId and AwardNum keep the reward for
 * CreatSelfPopupCell, so an InitCellData call has to come before it.
 */
#include "rewards/CommonAwardItemCell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/TaskManager.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"

namespace {

using engine::Ease;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// Accepts an unbound image, so a template without that part still works.
void SetActive(const engine::Ref<engine::Image>& image, bool on)
{
    if (image) {
        image->GetGameObject().SetActive(on);
    }
}

// Toggles the text component only; its game object stays as it was.
void SetTextEnabled(const engine::Ref<engine::TextGraphic>& text, bool on)
{
    if (text) {
        text->SetEnabled(on);
    }
}

bool IsCardPack(std::int32_t id) { return id >= ItemConfig::Item_CardBag_1 && id <= ItemConfig::Item_CardBag_5; }

bool IsHead(std::int32_t id) { return id == 60015 || id == 60016; }

void SetUniformScale(engine::Transform& transform, float scale)
{
    transform.SetLocalScale(Vector3(scale, scale, scale));
}

} // namespace

// Looks the parts up by child name. The canvas is read from the cell's own object and may be
// absent, in which case SetOwnSorting does nothing.
void CommonAwardItemCell::OnItemAwake()
{
    engine::Transform& root = GetTransform();
    Bind<engine::Image>(endlessImg, root, "endlessImg");
    Bind<engine::Image>(doubleImg, root, "doubleImg");
    Bind<engine::Image>(m_AwardItemImg, root, "awardImg");
    Bind<engine::TextGraphic>(m_AwardNumText, root, "numText");
    Bind<engine::TextGraphic>(m_ErrorText, root, "errorText");
    Bind<engine::TextGraphic>(timeText, root, "timeText");
    m_Canvas = GetGameObject().GetComponent<engine::Canvas>();
    m_CardRoot = EngineExtension::FindChildByChild(root, "cardRoot");
    Bind<engine::TextGraphic>(m_TxtCard, root, "cardText");
}

// Looked up on each call and may be null, so callers test the result.
engine::FadeGroup* CommonAwardItemCell::Fade() { return GetGameObject().GetComponent<engine::FadeGroup>(); }

void CommonAwardItemCell::SetOwnSorting(bool on, int order)
{
    if (m_Canvas) {
        m_Canvas->SetOverrideSorting(on);
        m_Canvas->SetSortingOrder(order);
    }
}

void CommonAwardItemCell::ShowAwardImage(bool show) { SetActive(m_AwardItemImg, show); }

// Shows the icon and hides the error text first, because InitErrorItem leaves a cell the other way
// round. The show type is applied last, so an animation starts on a cell that is already filled.
void CommonAwardItemCell::InitCellData(std::int32_t awardId, std::int32_t awardNum, AwardCellShowType showType,
                                       const Vector3& origin, float scale, int sortOrder, float /*yScale*/)
{
    ShowAwardImage(true);
    SetTextEnabled(m_ErrorText, false);
    AwardId = awardId;
    AwardNum = awardNum;
    ShowAward(awardId, awardNum);
    ApplyShowType(showType, origin, scale, sortOrder);
}

// Chooses one of four looks by id: task item, card pack, head, or ordinary item. The ordinary look
// splits again into timed and counted rewards.
void CommonAwardItemCell::ShowAward(std::int32_t awardId, std::int32_t awardNum)
{
    const auto [text, isDuration] = UserData::GetItemNumTxt(awardId, awardNum);
    auto setNum = [this](const std::string& value) {
        if (m_AwardNumText) {
            m_AwardNumText->SetEnabled(true);
            m_AwardNumText->SetText(value);
        }
    };
    if (awardId == TaskManager::kTaskItemId) {
        // The amount goes on the Text child of doubleImg here, so the normal number is switched
        // off.
        SetActive(doubleImg, true);
        SetActive(endlessImg, false);
        SetTextEnabled(m_AwardNumText, false);
        if (m_AwardItemImg) {
            m_AwardItemImg->SetSprite(
                SpritesTool::GetSpriteByName(TaskManager::Instance().TaskIcon(), "ImgAtlas", true));
        }
        if (doubleImg) {
            if (auto* label = Lookup<engine::TextGraphic>(doubleImg->GetTransform(), "Text")) {
                label->SetText(text);
            }
        }
    } else if (IsCardPack(awardId)) {
        SetActive(doubleImg, false);
        SetActive(endlessImg, false);
        SetTextEnabled(m_AwardNumText, false);
        // Card packs show their amount in the card's own text instead of the number text.
        if (m_CardRoot) {
            m_CardRoot->GetGameObject().SetActive(true);
        }
        if (m_AwardItemImg) {
            m_AwardItemImg->SetSprite(UserData::GetItemSprite(awardId, true));
        }
        if (m_TxtCard) {
            m_TxtCard->SetText(text);
        }
    } else if (IsHead(awardId)) {
        if (m_AwardItemImg) {
            // Head ids are offset by 60000: item 60015 asks for head sprite 15.
            m_AwardItemImg->SetSprite(UserData::GetPlayerHeadSprite(awardId - 60000));
        }
        SetActive(endlessImg, false);
        setNum(text);
        SetActive(doubleImg, false);
    } else {
        if (m_AwardItemImg) {
            m_AwardItemImg->SetSprite(UserData::GetItemSprite(awardId, true));
        }
        // A duration is written to timeText with the endless badge on; a plain count uses the
        // number text with the badge off.
        if (isDuration) {
            SetActive(endlessImg, true);
            if (timeText) {
                timeText->SetText(text);
            }
            SetTextEnabled(m_AwardNumText, false);
        } else {
            SetActive(endlessImg, false);
            setNum(text);
        }
        SetActive(doubleImg, false);
    }
    if (m_AwardItemImg) {
        // Sizing comes after the sprite is set, because the native size is taken from the current
        // sprite. Coins get a fixed 100 by 100 instead.
        if (awardId == ItemConfig::Item_CoinID) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&m_AwardItemImg->GetTransform())) {
                rect->SetSizeDelta(engine::Vector2(100.0f, 100.0f));
            }
        } else {
            m_AwardItemImg->SetNativeSize();
        }
    }
}

// The parameters do not apply to every type. sortOrder is read only for DialogBox, and scale only
// for Popup, where it is a vertical offset and not a size.
void CommonAwardItemCell::ApplyShowType(AwardCellShowType showType, const Vector3& origin, float scale, int sortOrder)
{
    engine::Transform& self = GetTransform();
    switch (showType) {
    case AwardCellShowType::Normal:
        SetUniformScale(self, 1.0f);
        SetOwnSorting(false, 4);
        break;
    case AwardCellShowType::ShopPop:
        SetUniformScale(self, 0.8f);
        SetOwnSorting(false, 4);
        break;
    case AwardCellShowType::DialogBox:
        SetOwnSorting(false, sortOrder);
        SetUniformScale(self, 0.7f);
        break;
    case AwardCellShowType::Popup:
        SetOwnSorting(true, kTopOrder);
        if (engine::RectTransform* root = UIManager::Instance().Root()) {
            // Moved under the UI root before scale and position are set, so both are final in the
            // new parent when ShowGetAni reads them.
            GetGameObject().SetParent(&root->GetGameObject(), true);
        }
        SetUniformScale(self, 0.8f);
        // With the 0.5 that CreatSelfPopupCell passes, the cell starts 0.5 above origin in world
        // space.
        self.SetPosition(origin + Vector3(0.0f, scale, 0.0f));
        ShowGetAni();
        break;
    case AwardCellShowType::CollectTaskPop:
        SetOwnSorting(true, kTopOrder);
        SetUniformScale(self, 0.8f);
        // Unlike Popup, this type keeps its present parent and starts exactly at origin.
        self.SetPosition(origin);
        ShowGetAni();
        break;
    case AwardCellShowType::Error:
        if (m_ErrorText) {
            Tweens::Fade(*m_ErrorText, 0.0f, 2.0f).OnComplete([this] { Recycle(); });
        } else {
            Recycle();
        }
        break;
    case AwardCellShowType::None: break;
    }
}

// Simpler fill without the task, card pack and head looks. It clears the number text instead of
// disabling it, and here scale really is the cell's size.
void CommonAwardItemCell::InitCellData(std::int32_t awardId, std::int32_t awardNum, float scale)
{
    ShowAwardImage(true);
    SetTextEnabled(m_ErrorText, false);
    AwardId = awardId;
    AwardNum = awardNum;
    if (m_AwardItemImg) {
        m_AwardItemImg->SetSprite(UserData::GetItemSprite(awardId, true));
    }
    const auto [text, isDuration] = UserData::GetItemNumTxt(awardId, awardNum);
    if (isDuration) {
        SetActive(endlessImg, true);
        if (timeText) {
            timeText->SetText(text);
        }
        if (m_AwardNumText) {
            m_AwardNumText->SetText("");
        }
    } else {
        SetActive(endlessImg, false);
        if (m_AwardNumText) {
            m_AwardNumText->SetText(text);
        }
    }
    if (m_AwardItemImg) {
        m_AwardItemImg->SetNativeSize();
    }
    SetUniformScale(GetTransform(), scale);
}

void CommonAwardItemCell::CreatSelfPopupCell() { CreatSelfPopupCell(GetTransform().Position()); }

// The popup is a second cell showing this one's reward, so this cell stays in place. bAddItem is
// called even when no copy could be made, so it does not depend on the animation.
void CommonAwardItemCell::CreatSelfPopupCell(const Vector3& origin)
{
    engine::GameObject* copy = UserData::CreatCommonAwardItemCell();
    auto* cell = copy != nullptr ? copy->GetComponent<CommonAwardItemCell>() : nullptr;
    if (cell != nullptr) {
        cell->InitCellData(AwardId, AwardNum, AwardCellShowType::Popup, origin, 0.5f, 4);
    }
    UserData::bAddItem(AwardId, AwardNum, false);
}

// For an endless id the badge takes the place of the icon and shows spriteName, with awardNum
// turned into a time text. For other ids it only restores the icon and hides the badge. The stored
// award is not changed.
void CommonAwardItemCell::JudgeInitEndlessImg(std::int32_t awardId, std::int32_t awardNum,
                                              const std::string& spriteName)
{
    if (UserData::JudgeIsEndlessItemId(awardId)) {
        SetActive(endlessImg, true);
        if (endlessImg) {
            endlessImg->SetSprite(SpritesTool::GetSpriteByName(spriteName, "ImgAtlas", true));
            endlessImg->SetNativeSize();
        }
        ShowAwardImage(false);
        if (timeText) {
            timeText->SetText(StringTools::GetEnergyVIP(awardNum));
        }
    } else {
        SetActive(endlessImg, false);
        ShowAwardImage(true);
    }
}

void CommonAwardItemCell::InitErrorItem(const std::string& errorText, const Vector3& origin)
{
    SetOwnSorting(true, kTopOrder);
    if (engine::RectTransform* root = UIManager::Instance().Root()) {
        GetGameObject().SetParent(&root->GetGameObject(), true);
    }
    SetUniformScale(GetTransform(), 1.2f);
    // The world position is set after the change of parent, so the cell lands on origin whatever
    // its parent was before.
    GetTransform().SetPosition(origin);
    ShowAwardImage(false);
    SetActive(endlessImg, false);
    SetActive(doubleImg, false);
    const std::string message = errorText + ":'?????????"
                                            "?!'";
    if (m_ErrorText) {
        m_ErrorText->SetEnabled(true);
        m_ErrorText->SetText(message);
        // A wait of 2 seconds plus a fade of 2 makes 4 in total. The branch without a text waits
        // the same 4 before recycling.
        Tweens::Fade(*m_ErrorText, 0.0f, 2.0f).SetDelay(2.0f).OnComplete([this] { Recycle(); });
    } else {
        Tweens::DelayedCall(4.0f, [this] { Recycle(); }).SetTarget(Tweens::TargetOf(GetTransform()));
    }
    engine::Log::Error(message);
}

// Grows the cell from zero, lifts it while it fades, then recycles it. Callers must set scale and
// position first, because both are read here as the animation's goals.
void CommonAwardItemCell::ShowGetAni()
{
    SetOwnSorting(true, kTopOrder);
    engine::Transform& self = GetTransform();
    // Read before the scale is zeroed below; otherwise the cell would grow to nothing.
    const Vector3 e = self.LocalScale();
    const float y = self.LocalPosition().y;
    self.SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    engine::Sequence& rise = Tweens::NewSequence();
    // Growing ends at 0.3 s, and the fade waits 0.25 and lasts 0.25, so it ends at 0.8 s. The lift
    // runs from 0.3 to 0.8 s, so both finish together.
    rise.Append(Tweens::Scale(self, e, 0.3f).OnComplete([this] {
        if (engine::FadeGroup* group = Fade()) {
            Tweens::Fade(*group, 0.0f, 0.25f).SetDelay(0.25f);
        }
    }));
    // The 80 is added to the local y, so the distance on screen depends on the parent's scale.
    rise.Append(Tweens::LocalMoveY(self, y + 80.0f, 0.5f).SetEase(Ease::InOutBack));
    rise.OnComplete([this] {
        GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
        GetGameObject().SetActive(false);
        if (engine::FadeGroup* group = Fade()) {
            // The fade ends at about the same moment, so it is killed before alpha is restored;
            // otherwise it could still write to the group and leave the reused cell transparent.
            Tweens::Kill(*group);
            group->SetAlpha(1.0f);
        }
        Recycle();
    });
    rise.SetTarget(Tweens::TargetOf(self));
}

// Hands the cell to the pool instead of destroying it, so what is not reset before this stays on
// it for the next use.
void CommonAwardItemCell::Recycle() { PoolManager::Instance().Recyle(&GetTransform()); }
