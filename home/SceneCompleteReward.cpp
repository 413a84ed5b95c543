/*
 * Runs the reward dialog from opening to payout. ShowView loads the screen and calls Show, which
 * parses the reward text and schedules ShowChestItems; that lays out the items and wires the
 * continue button. The button and Hide both end in OnClose, where m_Closed lets the payout happen
 * once. Callbacks that may run later hold a Ref to the dialog and check it before use.
 */
#include "home/SceneCompleteReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Parse.h"
#include "engine/ui/Button.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/ChestItem.h"
#include "rewards/ChestItemRow.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/UserData.h"

namespace {

constexpr const char* kLogTag = "[SceneCompleteReward] ";
// The order must match the Field enum and the targets array in Bind, because one index links name,
// path and field.
constexpr const char* kFields[] = {"ClaimTran", "StartTran", "EndTran", "LeftTran", "RightTran"};
constexpr float kItemsDelay = 0.8f;

// The parts are views into text and are valid only as long as its characters are. An empty text
// gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

std::int32_t NumberOr0(std::string_view text)
{
    int value = 0;
    return engine::TryParseInt(text, value) ? value : 0;
}

} // namespace

void SceneCompleteReward::ReadTemplate(engine::TemplateReader& reader, SceneCompleteReward& dialog)
{
    for (int i = 0; i < kFieldCount; ++i) {
        reader(kFields[i], dialog.m_Paths[i]);
    }
}

SceneCompleteReward* SceneCompleteReward::ShowView(const std::string& rewards)
{
    engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
    if (screen == nullptr) {
        engine::Log::Error(std::string(kLogTag) + kPath + " did not load");
        return nullptr;
    }
    // A component added here has had no template read into it, so its paths are empty and Bind
    // warns about each part.
    SceneCompleteReward& dialog = screen->GetOrAddComponent<SceneCompleteReward>();
    dialog.Show(rewards);
    return &dialog;
}

std::vector<ChestItemInfo> SceneCompleteReward::ParseRewards(std::string_view reward)
{
    std::vector<ChestItemInfo> items;
    if (reward.empty()) {
        return items;
    }
    // "3|10#7|1" gives id 3 with count 10 and id 7 with count 1. In "3|x" the count becomes 0,
    // parts after the second are ignored, and a trailing "#" leaves an empty entry that is skipped
    // with a warning.
    for (std::string_view entry : Split(reward, '#')) {
        const std::vector<std::string_view> pair = Split(entry, '|');
        // An entry needs both numbers: a lone id would otherwise be read past its end.
        if (pair.size() < 2) {
            engine::Log::Warning(std::string(kLogTag) + "reward entry \"" + std::string(entry) +
                                 "\" has no \"|\" and is skipped");
            continue;
        }
        items.push_back(ChestItemInfo{NumberOr0(pair[0]), NumberOr0(pair[1])});
    }
    return items;
}

void SceneCompleteReward::OnItemAwake() { Bind(); }

void SceneCompleteReward::Bind()
{
    if (m_Bound) {
        return;
    }
    // Set before the lookups, so a missing part is reported once and not searched for again.
    // OnItemAwake and Show both call Bind, and whichever comes first does the work.
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    engine::Ref<engine::Transform>* targets[] = {&ClaimTran, &StartTran, &EndTran, &LeftTran, &RightTran};
    for (int i = 0; i < kFieldCount; ++i) {
        engine::GameObject* found = m_Paths[i].empty() ? nullptr : self.Find(m_Paths[i]);
        if (found == nullptr) {
            engine::Log::Warning(std::string(kLogTag) + "the template lacks " + kFields[i]);
            continue;
        }
        *targets[i] = &found->GetTransform();
    }
}

void SceneCompleteReward::Show(const std::string& reward)
{
    // Has to come before ClaimTran is used below; otherwise the collect area could not be hidden
    // for the opening.
    Bind();
    DialogBase::Show();
    Rewards = ParseRewards(reward);
    m_nMult = 1;
    if (engine::Transform* claim = ClaimTran.Get()) {
        claim->GetGameObject().SetActive(false);
    }
    // The dialog may be closed before the delay is over, so the callback checks the Ref and does
    // not rely on this.
    engine::Ref<SceneCompleteReward> dialog(this);
    Delay(
        [dialog] {
            if (SceneCompleteReward* open = dialog.Get()) {
                open->ShowChestItems();
            }
        },
        kItemsDelay);
}

void SceneCompleteReward::ShowChestItems()
{
    // Without rewards the collect area stays hidden and no sound plays, so the continue button is
    // not offered; Hide still closes the dialog.
    if (Rewards.empty()) {
        return;
    }
    engine::Transform* frame = m_FrameTrans.Get();
    engine::Transform* parent = frame != nullptr ? frame : &GetTransform();
    // Missing markers fall back to 0, so the layout still runs, with the affected positions at the
    // parent's origin.
    const float left = LeftTran ? LeftTran->LocalPosition().x : 0.0f;
    const float right = RightTran ? RightTran->LocalPosition().x : 0.0f;
    const engine::Vector3 row = EndTran ? EndTran->LocalPosition() : engine::Vector3(0.0f, 0.0f, 0.0f);
    const engine::Vector3 start = StartTran ? StartTran->LocalPosition() : engine::Vector3(0.0f, 0.0f, 0.0f);
    engine::Ref<SceneCompleteReward> dialog(this);
    // The callback keeps its own copy, so its indexes still fit if Show replaces Rewards in the
    // meantime.
    const std::vector<ChestItemInfo> rewards = Rewards;
    m_Items = ChestItemRow::Spread(Rewards, *parent, start, left, right, row,
                                   [dialog, rewards](std::size_t index, engine::Transform& item) {
                                       SceneCompleteReward* open = dialog.Get();
                                       if (open == nullptr || index >= rewards.size()) {
                                           return;
                                       }
                                       HomeRewardInfo info(rewards[index].Id, rewards[index].Num);
                                       info.StartPos = item.Position();
                                       // Entries are added in the order the callbacks run, so
                                       // match them by their content and not by reward index.
                                       open->homeRewardInfos.push_back(info);
                                   });
    // The collect area comes with the first item.
    if (engine::Transform* claim = m_Items.empty() ? nullptr : ClaimTran.Get()) {
        claim->GetGameObject().SetActive(true);
        engine::GameObject* cont = claim->GetGameObject().Find("ButContinue");
        if (cont == nullptr) {
            engine::Log::Warning(std::string(kLogTag) + "the collect area lacks ButContinue");
        } else if (!m_ContinueWired) {
            m_ContinueWired = true;
            cont->GetOrAddComponent<engine::Button>().OnClick().Subscribe([dialog] {
                if (SceneCompleteReward* open = dialog.Get()) {
                    AudioManager::Instance().Play("ButtonClick", false);
                    open->OnClose();
                }
            });
        }
    }
    AudioManager::Instance().Play("Reward", false);
}

void SceneCompleteReward::Hide()
{
    engine::Ref<SceneCompleteReward> dialog(this);
    DoHide(
        [dialog] {
            if (SceneCompleteReward* open = dialog.Get()) {
                open->OnClose();
            }
        },
        false);
}

void SceneCompleteReward::OnClose()
{
    // The button and the end of Hide's animation can both get here; without this check the items
    // would be credited twice.
    if (m_Closed) {
        return;
    }
    m_Closed = true;
    // The area's rewards and the opener's mark that they were given (its close callback) in one commit.
    engine::PrefsTransaction claim;
    // An empty reward list skips the credit and the fly-in, but the callback still runs and the
    // dialog is still destroyed.
    if (!Rewards.empty()) {
        UserData::AddItemNotBroad(Rewards);
        CommonHomeGetRewardTip::Instance().PlayCompositionAni(Rewards);
    }
    // Runs after the credit and while the transaction object is still in scope, so what the
    // callback saves belongs to the same commit. Moving it out would separate the items from the
    // mark that they were given.
    CloseCallback.Invoke();
    CloseCallback.Clear();
    engine::Destroy(GetGameObject());
}
