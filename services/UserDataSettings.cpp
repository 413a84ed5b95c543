// The profile's settings (nickname, avatar, badge), the honour-pass decorations of the avatar and
// the red-dot counts.
#include "services/UserData.h"

#include "services/AppInfo.h"
#include "services/EncryptSet.h"
#include "services/ItemConfig.h"
#include "services/SavedText.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/SpritesTool.h"
#include "home/NodeNames.h"
#include "home/RedPointManager.h"

namespace {

// Holds the player's settings, draws the honour-pass decorations and counts red dots. Setting()
// loads the settings on first use, and the setters save them, pass the value on to the ranking
// entry and, for the name and the avatar, broadcast a message. The player's avatar and name
// therefore live in two places, the settings and the own ranking entry, and some getters read the
// one and some the other. Red-dot counts sit in one map that is written back whole after a change.
constexpr const char* kRedPointKey = "RedPoint";
constexpr const char* kCacheAppVersionKey = "CacheAppVersion";
constexpr const char* kHonorPassVip = "HonorPassVip";
constexpr const char* kHonorPassVipName = "HonorPassVipName";

// One material shared by the decorated names. SetupHonorPassVipFrameName fills it on first need.
std::shared_ptr<engine::Material>& VipNameMaterial()
{
    static std::shared_ptr<engine::Material> material;
    return material;
}

} // namespace

// ----- identity -----

void UserData::LoadSettingData()
{
    m_SettingData = EncryptSet::GetData<SettingData>(SettingDataKey);
    // Saved back at once, so that a new random avatar is the same on the next start.
    SaveSettingData();
}

void UserData::SaveSettingData()
{
    if (m_SettingData) {
        EncryptSet::SetData(SettingDataKey, *m_SettingData);
    }
}

// Loads on first access, so the getters and setters work even if LoadSettingData was not called
// before.
SettingData& UserData::Setting()
{
    if (!m_SettingData) {
        LoadSettingData();
    }
    return *m_SettingData;
}

std::string UserData::UserName()
{
    const std::string& name = Setting().UserName;
    return name.empty() ? std::string("Player") : name;
}

void UserData::SetUserName(const std::string& name)
{
    // Stored before the broadcast, so a listener that calls UserName() gets the new name.
    Setting().UserName = name;
    SaveSettingData();
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::UserNameChange));
    SaveNickName(name);
}

// A getter that can write. An avatar from id 15 up counts only while its item is owned: id 17 with
// none of item Item_Head_Base + 17 left is replaced by a random free one. The replacement is
// saved, so later calls return the same avatar.
std::int32_t UserData::HeadID()
{
    SettingData& setting = Setting();
    if (setting.HeadId >= 15 && GetItemNum(ItemConfig::Item_Head_Base + setting.HeadId) <= 0) {
        setting.HeadId = RandomFreeHeadId();
        SaveSettingData();
    }
    return setting.HeadId;
}

void UserData::SetHeadID(std::int32_t id)
{
    Setting().HeadId = id;
    SaveSettingData();
    // The ranking entry is updated before the broadcast because GetPlayerHeadId and the sprite
    // getter without an argument read it from there, not from the settings.
    SavePlayerHeadId(id);
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::HeadImgChange));
}

std::int32_t UserData::BadgeID() { return Setting().BadgeId; }

void UserData::SetBadgeID(std::int32_t id)
{
    Setting().BadgeId = id;
    SaveSettingData();
    SavePlayerBadgeId(id);
}

std::string UserData::GetPlayerNickName()
{
    const std::string name = UserName();
    GetSelfRankPackModel().nikeName = name;
    return name;
}

std::int32_t UserData::GetPlayerHeadId() { return GetSelfRankPackModel().headId; }

std::shared_ptr<const engine::Sprite> UserData::GetPlayerHeadSprite()
{
    return GetPlayerHeadSprite(GetSelfRankPackModel().headId);
}

std::shared_ptr<const engine::Sprite> UserData::GetPlayerHeadSprite(std::int32_t id)
{
    // An id of -1 stands for the player's own avatar and is taken from the settings.
    const std::int32_t head = id == -1 ? HeadID() : id;
    return SpritesTool::GetSpriteByName("Head_" + std::to_string(head), "ImgAtlas", false);
}

std::shared_ptr<const engine::Sprite> UserData::GetRandomHeadSprite()
{
    // The upper bound is exclusive, so this picks from heads 0 to 15.
    return GetPlayerHeadSprite(engine::Random::Range(0, 16));
}

std::string UserData::GetRoleHeadName(std::int32_t index)
{
    return GetRankConfig().headIndexesName + std::to_string(index);
}

void UserData::SetupHonorPassVipFrame(engine::Transform* head, bool passVip, float scale, bool force)
{
    if (head == nullptr) {
        return;
    }
    for (engine::GameObject* child : head->GetGameObject().Children()) {
        // Removing the old frame first keeps repeated calls from stacking frames. With force set,
        // all children of the head go, not just the frame.
        if (force || child->Name() == kHonorPassVip) {
            engine::Destroy(*child);
        }
    }
    if (!passVip) {
        return;
    }
    if (engine::GameObject* frame = engine::Instantiate("UIManager/Common/HonorPassVip", &head->GetGameObject())) {
        // The fixed name is what the loop above looks for on the next call.
        frame->SetName(kHonorPassVip);
        frame->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void UserData::SetupHonorPassVipFrameName(engine::GameObject* label, bool passVip)
{
    if (label == nullptr) {
        return;
    }
    // All children are cleared, so the label should not carry others that have to stay. This also
    // removes the decorated name when the pass is no longer held.
    for (engine::GameObject* child : label->Children()) {
        engine::Destroy(*child);
    }
    if (!passVip) {
        return;
    }
    // Loaded once and kept; if the load gives nothing, the next call tries again.
    if (!VipNameMaterial()) {
        VipNameMaterial() = engine::Material::Load("UIManager/MainUI/M_UserName");
    }
    engine::GameObject* name = engine::Instantiate("UIManager/MainUI/VipName", label);
    if (name == nullptr) {
        return;
    }
    auto* from = engine::RectTransform::Of(*label);
    auto* to = engine::RectTransform::Of(*name);
    // The copy takes over the label's placement so that it covers the original text.
    if (from != nullptr && to != nullptr) {
        to->SetPivot(from->Pivot());
        to->SetSizeDelta(from->SizeDelta());
        to->SetAnchorMin(from->AnchorMin());
        to->SetAnchorMax(from->AnchorMax());
        to->SetPosition(from->Position());
    }
    const auto* source = label->GetComponent<engine::TextGraphic>();
    if (auto* text = name->GetComponent<engine::TextGraphic>(); text != nullptr && source != nullptr) {
        // The copy does not follow the label. After the label's text or style changes, this method
        // has to run again.
        text->SetText(source->Text());
        text->SetFontSize(source->FontSize());
        text->SetFontName(source->FontName());
        text->SetAlignment(source->Alignment());
        text->SetRichText(source->RichText());
        text->SetLineSpacing(source->LineSpacing());
        text->SetColor(source->GetColor());
        text->SetRaycastTarget(source->RaycastTarget());
        // The material is the one property not taken from the label; it makes the difference in
        // look.
        text->SetMaterial(VipNameMaterial());
    }
    name->SetName(kHonorPassVipName);
}

// ----- red dots -----

void UserData::InitRedPoint()
{
    m_mapRedPointDict = SavedText::ReadMap<std::string, std::int32_t>(kRedPointKey);
    m_cacheAppVersion = EncryptSet::GetString(kCacheAppVersionKey, "");
    const std::string& installed = AppInfo::versionName();
    // True after an update and also on a first start, when no version is saved yet. Each node
    // except the root then gets one dot.
    if (installed != m_cacheAppVersion) {
        // Saving the version makes this a one-time step; the next start with the same version
        // skips it.
        SetCacheAppVersion(installed);
        for (const std::string& path : NodeNames::NodeList()) {
            if (path != NodeNames::Root) {
                bAddRedPoint(path, 1, false);
            }
        }
    }
    // Runs last, after the saved counts are read and the dots for a new version are added.
    RedPointManager::CreateTree();
}

bool UserData::bAddRedPoint(std::string_view path, std::int32_t delta, bool)
{
    if (delta == 0) {
        return true;
    }
    const std::string key(path);
    const auto it = m_mapRedPointDict.find(key);
    const std::int32_t count = it == m_mapRedPointDict.end() ? 0 : it->second;
    // Taking a dot from a node without one changes nothing, so no save or message follows.
    if (delta < 0 && count <= 0) {
        return true;
    }
    const std::int32_t sum = count + delta;
    // The Star node keeps a true count, while other nodes hold just 0 or 1. Adding 1 to a count of
    // 1 gives 2 for Star but stays 1 elsewhere, so there a single -1 clears the dot however often
    // it was added.
    m_mapRedPointDict[key] = path == NodeNames::Star ? sum : (sum > 0 ? 1 : 0);
    SavedText::WriteMap(kRedPointKey, m_mapRedPointDict);
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::RedPointChange));
    return true;
}

std::int32_t UserData::GetRedPointNum(std::string_view path)
{
    const auto it = m_mapRedPointDict.find(std::string(path));
    // A path that is not in the map reads as 0 and is not added to it.
    return it == m_mapRedPointDict.end() ? 0 : it->second;
}

// Replaces and saves all counts at once, without the change message that bAddRedPoint sends.
void UserData::SetMapRedPointDict(FlatTextMap<std::string, std::int32_t> map)
{
    m_mapRedPointDict = std::move(map);
    SavedText::WriteMap(kRedPointKey, m_mapRedPointDict);
}

void UserData::SetCacheAppVersion(std::string version)
{
    m_cacheAppVersion = std::move(version);
    EncryptSet::SetString(kCacheAppVersionKey, m_cacheAppVersion);
}
