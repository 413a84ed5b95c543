/*
 * Turns theme ids, card indexes and reward texts into what the collection's screens show. The name
 * helpers only build relative paths; SetSprite adds the sprite folder and loads from the
 * collection's package. Reward texts pass through Rewards, which answers unreadable text with an
 * empty map, so callers need just one test for "nothing to give". The functions keep no state of
 * their own and read package name and configuration from CardCollectManager.
 */
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "progression_events/card_collection/CardCollectManager.h"
#include "services/content/HotUpdateAssetsManager.h"

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/FlatTextError.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "services/UserData.h"

namespace CardsCollectAssets {

std::string PrefabPath(std::string_view screen)
{
    return std::string(CardCollectManager::PrefabFolder) + std::string(screen);
}

// Theme 2 with index 5 gives "theme2/5", which SetSprite looks for below kSpriteFolder.
std::string CardSprite(std::int32_t themeid, std::int32_t index)
{
    return "theme" + std::to_string(themeid) + "/" + std::to_string(index);
}

std::string NameBgSprite(std::int32_t themeid) { return "nameBg/nameBg" + std::to_string(themeid); }

std::string ThemeTitleSprite(std::int32_t themeid) { return "title/themeTitle" + std::to_string(themeid); }

std::string ThemeSprite(std::int32_t themeid) { return "theme/" + std::to_string(themeid); }

// The first silver name is spelt with a lower-case k in the package.
std::string InnerFrameSprite(bool gold) { return gold ? "card_Kuang2_2" : "card_kuang1_2"; }

std::string OuterFrameSprite(bool gold) { return gold ? "card_Kuang2_1" : "card_Kuang1_1"; }

std::string MissingGoldFrameSprite() { return "card_noGetKuang2"; }

// The return value lets a caller react to a picture that is absent; a null image or an empty path
// counts as failure before any load is tried.
bool SetSprite(engine::Image* image, const std::string& path)
{
    if (image == nullptr || path.empty()) {
        return false;
    }
    const std::shared_ptr<const engine::Sprite> sprite = HotUpdateAssetsManager::LoadAssetSync<engine::Sprite>(
        CardCollectManager::Instance().PackageName, std::string(kSpriteFolder) + path);
    if (!sprite) {
        return false;
    }
    image->SetSprite(sprite);
    return true;
}

// A label with an I18nText gets the key first, so the component holds the new key even while no
// table is loaded.
void ShowKeyed(engine::TextGraphic& label, const char* key, const char* english)
{
    I18nText* keyed = label.GetGameObject().GetComponent<I18nText>();
    if (keyed != nullptr) {
        keyed->SetKey(key);
        keyed->ApplyValue();
    }
    // Without a table the keyed component has no translation to apply, so the text is set directly
    // as well, with the English as fallback.
    if (keyed == nullptr || !I18n::HasTable()) {
        label.SetText(I18n::GetValueOr(key, english));
    }
}

// A comma parts id from count and a semicolon parts the entries: "5,10;7,2" gives 10 of item 5 and
// 2 of item 7. One malformed entry discards the whole text, so a reward is not paid in part.
RewardMap Rewards(const std::optional<std::string>& text)
{
    if (!text || text->empty()) {
        return {};
    }
    try {
        return StringTools::getMapFromString<std::int32_t, std::int32_t>(*text, ',', ';');
    } catch (const FlatTextError& error) {
        engine::Log::Warning("[CardsCollect] the reward \"" + *text +
                             "\" does not read, nothing is given: " + error.what());
        return {};
    }
}

std::optional<std::string> ThemeReward(std::int32_t themeid)
{
    const auto& rewards = CardCollectManager::Instance().Config().themeRewards;
    // Ids start at 1 and the list at 0: theme 3 reads entry 2. Id 0 must be refused here, because
    // the subtraction below would turn it into a huge index.
    if (!rewards || themeid < 1 || static_cast<std::size_t>(themeid) > rewards->size()) {
        return std::nullopt;
    }
    return (*rewards)[static_cast<std::size_t>(themeid - 1)];
}

bool ShowFirstReward(const std::optional<std::string>& text, engine::Image* image, engine::TextGraphic* count)
{
    const RewardMap rewards = Rewards(text);
    if (rewards.empty()) {
        return false;
    }
    // The names refer into the local map, which therefore has to live until the end of the
    // function. For "5,10;7,2" this is item 5 with amount 10; later entries are not shown.
    const auto& [id, amount] = *rewards.begin();
    if (image != nullptr) {
        if (auto sprite = UserData::GetItemSprite(id)) {
            image->SetSprite(sprite);
            // The size follows the sprite just set, so this has to come after SetSprite.
            image->SetNativeSize();
        }
    }
    if (count != nullptr) {
        count->SetText(UserData::GetItemNumTxt(id, amount).first);
    }
    return true;
}

} // namespace CardsCollectAssets
