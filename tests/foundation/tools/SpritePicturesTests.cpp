// Every sprite the game asks for has a picture behind it: the sprites the templates name (images, sprite
// renderers, sprite lists, the boost and pause buttons' looks, every skin of every skeleton's slots),
// the item icons of every reward the tables give, the sprites the tables name, and the sprites the code
// asks for by atlas and name or by resource path. A picture is a sized area of a texture with pixels,
// not wholly transparent.

#include "ant_logic/level/GlobalColorRegistry.h"
#include "ant_view/game/MechanicIntroTable.h"
#include "car_playtest/rules/CarVocabulary.h"
#include "engine/anim/SkeletonData.h"
#include "engine/json/Json.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Driver.h"
#include "foundation/tools/SpritesTool.h"
#include "home/I18n.h"
#include "services/TaskModels.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Why a sprite is no picture, or empty when it is one.
std::string Fault(const std::shared_ptr<const engine::Sprite>& sprite)
{
    // The checks run from cheap to costly, and each protects the next: the null test comes before
    // any member is read, and the size and bounds tests come before pixels are indexed. The first
    // failing check decides the text.
    if (sprite == nullptr) {
        return "no sprite of that name";
    }
    if (sprite->rect.width <= 0.0f || sprite->rect.height <= 0.0f) {
        return "a sprite without a size";
    }
    // The view covers the whole texture the sprite is cut from, so the sprite's rectangle still
    // has to be applied to it.
    const engine::raster::TextureView view = engine::TextureCache::Get().View(*sprite);
    if (view.Empty()) {
        return "a sprite without pixels";
    }
    // The casts drop fractions, so an area from 10.5 to 20.5 is scanned from pixel 10 up to and
    // including 19.
    const int x0 = static_cast<int>(sprite->rect.x);
    const int y0 = static_cast<int>(sprite->rect.y);
    const int x1 = static_cast<int>(sprite->rect.XMax());
    const int y1 = static_cast<int>(sprite->rect.YMax());
    // The scan below indexes the pixels without further checks, so the area must lie inside the
    // texture. An area at x 60 with width 8 ends at 68 and is refused on a texture 64 wide.
    if (x0 < 0 || y0 < 0 || x1 > view.width || y1 > view.height) {
        return "an area outside its texture";
    }
    // Rows and columns stop before y1 and x1, which is why an end equal to the texture's size is
    // still allowed above.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Channel 3 is alpha. One pixel that is not fully transparent is enough, and the empty
            // text returned here means no fault.
            if (engine::raster::ChannelOf(view.pixels[y * view.width + x], 3) > 0) {
                return {};
            }
        }
    }
    // Also reached when the casts leave no pixel to scan, as with an area at x 0 that is 0.5 wide.
    return "a wholly transparent area";
}

class SpritePicturesTest : public ::testing::Test {
protected:
    // Runs on the game's own resources, the same folder that Root walks, so the look-ups and the
    // file scan see the same data.
    SpritePicturesTest() : driver(ANT_RESOURCES_DIR) {}

    // Records a failure without ending the test, so one run lists every faulty sprite together
    // with what asked for it.
    void Expect(const std::string& what, const std::shared_ptr<const engine::Sprite>& sprite)
    {
        const std::string fault = Fault(sprite);
        EXPECT_TRUE(fault.empty()) << what << ": " << fault;
        // Counts sprites looked at, whether or not they passed.
        ++checked;
    }

    static fs::path Root() { return fs::path(ANT_RESOURCES_DIR); }

    engine::testing::Driver driver;
    // Starts at zero for each test, since the framework builds a new fixture object every time.
    int checked = 0;
};

// The template fields that hold sprite names, by component type (lists included).
const std::map<std::string, std::vector<std::string>> kSpriteFields = {
    {"Image", {"sprite"}},
    {"SpriteRenderer", {"sprite"}},
    {"SpriteRef", {"sprites"}},
    {"AntBoostButton", {"onSprite", "offSprite"}},
    {"GamePausePanel", {"m_MusicSprites", "m_SoundSprites", "m_VibrateSprites"}},
};

// Walks a template tree depth first and adds what it finds to the two sets, so a sprite named by
// many nodes is checked once. A node that is not an object, or lacks a components or children
// array, adds nothing there and raises no error.
void CollectTemplate(const engine::Json& node, const std::string& path, std::set<std::string>& sprites,
                     std::set<std::string>& skeletons)
{
    if (!node.is_object()) {
        return;
    }
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const engine::Json& component : *components) {
            const std::string type = component.value("type", "");
            // Has to come before the field look-up: the skeleton types have no entry in
            // kSpriteFields, so the continue below would skip them.
            if ((type == "SkeletonGraphic" || type == "SkeletonAnimation") && component.contains("skeletonData")) {
                skeletons.insert(component["skeletonData"].get<std::string>());
            }
            const auto fields = kSpriteFields.find(type);
            if (fields == kSpriteFields.end()) {
                continue;
            }
            for (const std::string& field : fields->second) {
                const auto value = component.find(field);
                if (value == component.end()) {
                    continue;
                }
                // A field may hold one name or a list of names. Empty entries in a list are passed
                // over, while a single field's text is taken as it is.
                if (value->is_string()) {
                    sprites.insert(value->get<std::string>());
                } else if (value->is_array()) {
                    for (const engine::Json& name : *value) {
                        if (name.is_string() && !name.get<std::string>().empty()) {
                            sprites.insert(name.get<std::string>());
                        }
                    }
                }
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const engine::Json& child : *children) {
            CollectTemplate(child, path, sprites, skeletons);
        }
    }
}

TEST_F(SpritePicturesTest, EverySpriteATemplateNamesHasAPicture)
{
    std::set<std::string> sprites;
    std::set<std::string> skeletons;
    // Reads every .json file below the resources folder, since templates are told apart by content
    // and not by place.
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // The last argument turns parse exceptions off. Malformed text then gives a discarded
        // value, which is not an object and is skipped below.
        const engine::Json json = engine::Json::parse(text.str(), nullptr, false);
        // An object with a "name" at its top is taken for a template; other tables are left out.
        if (json.is_object() && json.contains("name")) {
            CollectTemplate(json, entry.path().string(), sprites, skeletons);
        }
    }
    // Without this floor a wrong folder or a changed template format would leave the set empty and
    // the test would pass having checked nothing.
    ASSERT_GT(sprites.size(), 40u) << "the templates were not found";
    for (const std::string& name : sprites) {
        Expect("the template sprite \"" + name + "\"", engine::Sprites::Find(name));
    }
    // Every skeleton draws each slot's attachment in each of its skins.
    for (const std::string& path : skeletons) {
        const auto text = engine::Resources::LoadText(path);
        // A skeleton that is missing or cannot be parsed ends the test, as there would be no slots
        // to go through.
        ASSERT_TRUE(text.has_value()) << path;
        const auto data = engine::SkeletonData::Parse(*text, path);
        ASSERT_NE(data, nullptr) << path;
        // Keeps what follows the last slash, so "Spine/head_frame" becomes "head_frame". A path
        // without a slash stays whole, because npos + 1 wraps to 0.
        const std::string name = path.substr(path.rfind('/') + 1);
        for (const engine::SkeletonSlotData& slot : data->Slots()) {
            // A slot with no attachment names no sprite.
            if (slot.attachment.empty()) {
                continue;
            }
            for (const std::string& skin : data->Skins()) {
                // The skin's own picture is tried first and the shared one second. For skeleton
                // "head_frame", skin "gold" and attachment "glow" that is "head_frame/gold/glow",
                // then "head_frame/glow". The default skin goes straight to the shared name, and
                // only a miss on both is reported.
                auto sprite =
                    skin == "default" ? nullptr : engine::Sprites::Find(name + "/" + skin + "/" + slot.attachment);
                if (sprite == nullptr) {
                    sprite = engine::Sprites::Find(name + "/" + slot.attachment);
                }
                Expect(path + " skin " + skin + " slot " + slot.name, sprite);
            }
        }
    }
}

// The item ids the reward tables hand out: "itemID" fields and reward texts ("id:n#id:n", "id|n,id|n").
std::set<int> RewardItemIds(const engine::Json& node, const std::string& key = "")
{
    // The key travels down with the recursion so that a leaf knows which field it came from. An
    // object passes each member's own key, while an array passes on the key it was given, so texts
    // in a list under "Reward" are still read as rewards.
    std::set<int> ids;
    if (node.is_object()) {
        for (const auto& [k, value] : node.items()) {
            const std::set<int> inner = RewardItemIds(value, k);
            ids.insert(inner.begin(), inner.end());
        }
    } else if (node.is_array()) {
        for (const engine::Json& value : node) {
            const std::set<int> inner = RewardItemIds(value, key);
            ids.insert(inner.begin(), inner.end());
        }
    } else if (node.is_number_integer() && (key == "itemID" || key == "itemId")) {
        ids.insert(node.get<int>());
    } else if (node.is_string() && (key.find("Reward") != std::string::npos)) {
        // Group 1 is the number before the separator and the number after it is the amount:
        // "99991:100#10011:1" gives 99991 and 10011. Both text forms match, since ':' and '|' are
        // accepted alike. Being static, the pattern is compiled once for all the recursive calls.
        static const std::regex entry(R"((\d+)[:|]\d+)");
        // The match iterators point into this string, so it needs a name and must live as long as
        // the loop.
        const std::string text = node.get<std::string>();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
            ids.insert(std::stoi((*it)[1].str()));
        }
    }
    return ids;
}

TEST_F(SpritePicturesTest, EveryItemTheGameOrItsTablesHandOutHasAnIcon)
{
    // The ids with a fixed meaning, then every id of the reward tables.
    std::set<int> ids = {99991, 99992, 99993, 99994, 99995, 40000,  10011,  10012,  10013,  20011,  20012,
                         20013, 20111, 20112, 20113, 22222, 500000, 500001, 500002, 500003, 500004, 500005};
    // Kept apart from the fixed ids so that the check after the loop can tell what the tables
    // themselves gave; 99991 is in the fixed list anyway.
    std::set<int> fromTables;
    for (const char* table :
         {"DailySign", "LevelChest", "StarChest", "DiscountGift", "ShopModel", "TaskModel", "Decoration/Decoration"}) {
        const auto json = engine::Resources::LoadJson(std::string("Configs/") + table);
        ASSERT_TRUE(json.has_value()) << table;
        const std::set<int> found = RewardItemIds(*json);
        fromTables.insert(found.begin(), found.end());
    }
    // 10014 is not among the fixed ids, so without this check a reader that found nothing would go
    // unnoticed.
    EXPECT_TRUE(fromTables.count(99991) == 1 && fromTables.count(10014) == 1) << "the reward texts were not read";
    ids.insert(fromTables.begin(), fromTables.end());
    for (const int id : ids) {
        // Each id needs two pictures: its icon, here with the flag that selects the large gold
        // picture for 99991, and the badge its colour name points to.
        Expect("the item icon of " + std::to_string(id), UserData::GetItemSprite(id, true));
        Expect("the count badge of " + std::to_string(id),
               SpritesTool::GetSpriteByName(UserData::GetItemColor(id), "ImgAtlas", false));
    }
    for (int head = 0; head <= 16; ++head) {
        Expect("head " + std::to_string(head), UserData::GetPlayerHeadSprite(head));
    }
}

TEST_F(SpritePicturesTest, EverySpriteTheCodeOrATableAsksForByAtlasHasAPicture)
{
    // Pairs of atlas and sprite name, gathered first and looked up together in one loop near the
    // end.
    std::vector<std::pair<std::string, std::string>> asked = {
        {"ImgAtlas", "life"},
        {"ImgAtlas", "life_infinite"},
        {"ImgAtlas", "icon_gold"},
        {"ShopAtlas", "ShopUI_16"},
        {"ThemeAtlas", "Theme_1"},
        {"ThemeAtlas", "Theme_2"},
        {"ThemeAtlas", "Decoration_4"},
        {"ThemeAtlas", "Decoration_4_1"},
        {"TaskAtlas", "Task_105"},
        {"TaskAtlas", "Task_106"},
        {"LanAtlas", "img_white"},
        {"LanAtlas", "cur_sel"},
        {"LanAtlas", "split_line"},
        {"ImgAtlas", "goldLevel1"},
        {"ImgAtlas", "goldLevel2"},
        {"ImgAtlas", "goldLevel3"},
        {"ShopAtlas", "ShopUI_99"},
        {"Shop2Atlas", "Streak_Rocket"},
        {"Shop2Atlas", "Streak_Clock"},
        {"Shop2Atlas", "Streak_LevelOff"},
        {"Shop2Atlas", "Streak_LevelOn"},
        {"Shop2Atlas", "Streak_TierPassed"},
        {"Shop2Atlas", "Streak_TierCurrent"},
        {"Shop2Atlas", "Streak_TierAhead"},
        {"ImgAtlas", "Items_30000"},
        {"ContinuousGiftVertical", "Box_1"},
        {"ContinuousGiftVertical", "Box_4"},
        {"ContinuousGiftVertical", "bg_1"},
        {"ContinuousGiftVertical", "bg_3"},
        {"Endless", "endless_cell0"},
        {"Endless", "endless_cell2"},
    };
    // Tier 0 has a level picture but no status picture, so this adds four of the first and three
    // of the second.
    for (int tier = 0; tier <= 3; ++tier) {
        asked.emplace_back("Shop2Atlas", "Streak_Level" + std::to_string(tier));
        if (tier >= 1) {
            asked.emplace_back("Shop2Atlas", "Streak_Status" + std::to_string(tier));
        }
    }
    for (int rank = 1; rank <= 7; ++rank) {
        asked.emplace_back("RankAtlas", "Rank_" + std::to_string(rank));
    }
    for (const char* tab : {"RankUI_But_1_1", "RankUI_But_1_2", "RankUI_But_2_1", "RankUI_But_2_2"}) {
        asked.emplace_back("RankAtlas", tab);
    }
    for (int state = 0; state <= 3; ++state) {
        asked.emplace_back("SignAtlas", "SinUI_N_" + std::to_string(state));
        asked.emplace_back("SignAtlas", "SinUI_S_" + std::to_string(state));
    }
    // Takes the languages from the game's own list, so a newly added language is checked without a
    // change here.
    for (const LanguageType language : I18n::GetLanguages()) {
        asked.emplace_back("LanAtlas", I18n::GetLanguageName(language) + "_txt");
    }
    // The honour pass's chests of several-item awards, by treasureImage.
    for (int chest = 0; chest <= 3; ++chest) {
        asked.emplace_back("HonorPassAtlas", "honor_pass_box" + std::to_string(chest));
    }
    // The tables: the collect task's icon, its steps' reward chests, the shop's pack pictures.
    const auto task = engine::Resources::LoadJson("Configs/TaskModel");
    ASSERT_TRUE(task.has_value());
    const std::string icon = task->value("Icon", "");
    // An empty icon would only ask the atlas for a nameless sprite, so the missing table value is
    // reported here.
    ASSERT_FALSE(icon.empty());
    asked.emplace_back("ImgAtlas", icon);
    for (const char* box : {"icon_box1", "icon_box2", "icon_box3"}) {
        asked.emplace_back("GroupRank", box);
    }
    const auto shop = engine::Resources::LoadJson("Configs/ShopModel");
    ASSERT_TRUE(shop.has_value() && shop->is_array());
    for (const engine::Json& row : *shop) {
        // Rows without the field and rows with an empty one look the same here, and neither asks
        // for a picture.
        if (const std::string picture = row.value("CoinImg", ""); !picture.empty()) {
            asked.emplace_back("ShopAtlas", picture);
        }
    }
    // The pair holds the atlas first, but the look-up takes the name first. The false keeps it off
    // the path that stores atlases.
    for (const auto& [atlas, name] : asked) {
        Expect(atlas + "/" + name, SpritesTool::GetSpriteByName(name, atlas, false));
    }
    // A step with several rewards takes its chest through the model's own look-up.
    TaskModel step;
    // Three rewards in one text, so the step counts as one with several.
    step.Reward = "99991:100#10011:1#10012:1";
    Expect("the task step's chest", step.GetBoxSprite());
}

TEST_F(SpritePicturesTest, EverySpriteResourceTheCodeLoadsHasAPicture)
{
    // The second path is only a prefix. It is completed by index once the task table is read, so
    // it has to stay at position 1; later paths are only appended.
    std::vector<std::string> paths = {"AntScene/Sprites/ant_bg", "Images/Tasks/"};
    for (int phase = 1; phase <= 3; ++phase) {
        paths.push_back("Images/AirshipRace/top_bg_" + std::to_string(phase));
        paths.push_back("Images/AirshipRace/top_box_" + std::to_string(phase));
    }
    const auto task = engine::Resources::LoadJson("Configs/TaskModel");
    ASSERT_TRUE(task.has_value());
    // An icon named "X" makes this "Images/Tasks/X_Big".
    paths[1] += task->value("Icon", "") + "_Big";
    // Every registered colour brings its full run of animation frames, so one missing frame is
    // reported by its own path.
    for (const auto& entry : GlobalColorRegistry::All()) {
        for (int frame = 0; frame < GlobalColorRegistry::AntAnimFrameCount; ++frame) {
            paths.push_back(GlobalColorRegistry::AntAnimFramePath(entry.Id, frame));
        }
    }
    for (const auto& [kind, intro] : MechanicIntroTable::Rows()) {
        paths.push_back(intro.SpritePath);
    }
    for (const int prop : {10011, 10012, 10013}) {
        paths.push_back("Sprites/SkillLogo/skillLogo" + std::to_string(prop));
    }
    // Walks the enumeration by number from 0 through Black, so a colour added after Black would
    // not be covered until this bound moves.
    for (int value = 0; value <= static_cast<int>(BlockColor::Black); ++value) {
        const auto colour = static_cast<BlockColor>(value);
        paths.push_back(CarRules::SlotBarSpritePath(colour));
        for (int part = 1; part <= 2; ++part) {
            paths.push_back(CarRules::TrashSpritePath(colour, part));
        }
    }
    for (int part = 1; part <= 2; ++part) {
        paths.push_back(CarRules::HiddenTrashSpritePath(part));
    }
    paths.emplace_back(CarRules::kSegmentSpritePath);
    for (const std::string& path : paths) {
        Expect(path, engine::Sprites::Load(path));
    }
    // Guards against loops that ran over empty tables. The 14 are the paths that need no registry:
    // 2 at the start, 6 for the race, 3 skill logos, 2 hidden trash parts and 1 segment. Each
    // block colour adds 3, one slot bar and two trash parts, so fifteen colours reach the bound of
    // 59 before ant frames and intro pictures count.
    EXPECT_GE(checked, 15 * 3 + 14);
}

} // namespace
