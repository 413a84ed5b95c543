/*
 * Compares name lookups in real templates with a table of expected object paths. Each row of
 * Screens() names a template, an object to start from and the names bound below it. The test gets
 * the template through Description(), instantiates it once under an inactive holder, and runs
 * Lookup for each name of the row. PathBelow() turns the object found back into a path, so the
 * check is a plain string comparison and a name that finds nothing compares as an empty string.
 * The driver and the component registration have to come before the first template is built.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Packaging.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "foundation/ui_base/Bind.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// These prefixes keep their trailing slash because the rows append the file name directly: kCards
// plus "CardCollectMainPanel.prefab" gives the full asset path that Description() hands to
// LoadAsset.
constexpr const char* kCards = "Assets/Modules_Res/Bundles/CardsCollect/Prefabs/";
// This one and kClimbingTower lie under Bundles/Modules, while the card and sailing prefixes lie
// directly under Bundles, so one prefix cannot be derived from another by swapping the last
// folder.
constexpr const char* kSpaceTrip = "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Prefabs/";
constexpr const char* kSailingRace = "Assets/Modules_Res/Bundles/SailingRace/Prefabs/";
constexpr const char* kClimbingTower = "Assets/Modules_Res/Bundles/Modules/ClimbingTower/Prefabs/";

// One expectation: a name to look up and where it must be found. Both pointers refer to string
// literals in the table, so a Bound owns nothing and can be copied freely.
struct Bound {
    // Passed to Lookup unchanged, and the rows use bare names rather than paths. The search itself
    // has to get from the starting object down to a nested one, such as "img_progress" at
    // "Frame/trans_progress/bar/img_progress".
    const char* name;
    // Compared as a whole string, so a match of the same name elsewhere in the tree fails. The
    // path starts below the template's root object even when the row binds from a deeper one:
    // "txtDay" of SignCell is written "Frame/rootGifts/SignCell1/txtDay", not "txtDay". The
    // template root's own name is left out.
    const char* found; // its path below the template's root object, "" for none
};

// What a screen (or a part of one) binds by name below one of its objects, and what it found when
// each screen still had a search of its own (child then its subtree; level by level for the wheel).
struct Screen {
    // Serves the failure messages and plays no part in the lookup. It need not be unique:
    // CardCollectOpenPanel has two rows for the same template, and ClimbingTowerItem has one row
    // for each of two templates.
    const char* screen;
    // The ending picks the loader in Description(), and the whole string is also the key under
    // which the test keeps the built tree. Rows that mean the same template must therefore spell
    // it identically to share one instance. It is a std::string because many rows join a prefix
    // and a file name.
    std::string templatePath; // under resources/, or an asset of the shipped packages (".prefab")
    // An empty string means the template's root object itself; the pointer must not be null
    // because the test reads its first character. Starting lower keeps repeated names apart:
    // "RedPoint" is expected under ButNoAd in one row and under ButDayLogin in another, each found
    // from its own button.
    const char* root;         // the object the screen binds from, below the template's root
    // Each entry is looked up independently from the same starting object, so their order does not
    // affect the result. A row with an empty list would still check that the template builds and
    // that the root exists.
    std::vector<Bound> bound;
};

// The table of expectations, one row per combination of screen, template and starting object. When
// a shipped template is changed on purpose, the paths here have to follow it. To cover another
// screen, add a row; the test needs no change, provided the template path is one that
// Description() can resolve.
const std::vector<Screen>& Screens()
{
    // Built on the first call and kept for the rest of the program. The expected paths also pin
    // down how names are matched. Case counts: in CardCollectMainPanel "txt_progress" is
    // "Frame/txt_progress", while "txt_Progress" lies under Theme1/img_unfinished. The whole name
    // counts: in SpaceTripPanel "txt_multScore" and "txt_multScores" are different objects. An
    // empty path is an expectation too: "Trans_1" and "Trans_5" of CardCollectOpenPanel must find
    // nothing, although "Trans_2" to "Trans_4" are found.
    static const std::vector<Screen> screens = {
        {"CardCollectCompletePanel",
         std::string(kCards) + "CardCollectCompletePanel.prefab",
         "",
         {{"Go_mask", "Go_mask"},
          {"skeleton_box", "Frame/skeleton_box"},
          {"m_ItemRoot", "Frame/m_ItemRoot"},
          {"m_StartPos", "Frame/m_StartPos"},
          {"m_ItemPrefab", "Frame/m_ItemPrefab"}}},
        {"CardCollectDetailPanel",
         std::string(kCards) + "CardCollectDetailPanel.prefab",
         "",
         {{"img_title", "Frame/img_title"},
          {"txt_title", "Frame/txt_title"},
          {"trans_progress", "Frame/trans_progress"},
          {"img_progress", "Frame/trans_progress/bar/img_progress"},
          {"txt_progress", "Frame/trans_progress/txt_progress"},
          {"img_reward", "Frame/trans_progress/img_reward"},
          {"txt_rewardCount", "Frame/trans_progress/txt_rewardCount"},
          {"trans_Complete", "Frame/trans_Complete"},
          {"content_noCard", "Frame/content_noCard"},
          {"content_card", "Frame/content_card"},
          {"showBig", "Frame/showBig"}}},
        {"CardCollectMainPanel",
         std::string(kCards) + "CardCollectMainPanel.prefab",
         "",
         {{"img_theme", "Frame/Content/Theme1/img_theme"},
          {"txt_themeName", "Frame/Content/Theme1/txt_themeName"},
          {"img_new", "Frame/Content/Theme1/img_new"},
          {"txt_count", "Frame/Content/Theme1/img_new/txt_count"},
          {"img_unfinished", "Frame/Content/Theme1/img_unfinished"},
          {"img_finished", "Frame/Content/Theme1/img_finished"},
          {"img_Progress", "Frame/Content/Theme1/img_unfinished/bar/img_Progress"},
          {"txt_Progress", "Frame/Content/Theme1/img_unfinished/txt_Progress"},
          {"img_reward", "Frame/Content/Theme1/img_unfinished/img_reward"},
          {"txt_rewardCount", "Frame/Content/Theme1/img_unfinished/txt_rewardCount"},
          {"btn_close", "Frame/btn_close"},
          {"Go_TipBtn", "Frame/Go_TipBtn"},
          {"Go_Tips", "Frame/Go_Tips"},
          {"Go_starBox", "Frame/Go_starBox"},
          {"Go_medal", "Frame/Go_medal"},
          {"Content", "Frame/Content"},
          {"countDown", "Frame/countDown"},
          {"Go_BigBox", "Frame/Go_BigBox"},
          {"BigBoxOpened", "Frame/BigBoxOpened"},
          {"txt_coinCount", "Frame/txt_coinCount"},
          {"txt_propCount", "Frame/txt_propCount"},
          {"txt_progress", "Frame/txt_progress"},
          {"img_progress", "Frame/progressBar/img_progress"}}},
        {"CardCollectMedalTipPanel",
         std::string(kCards) + "CardCollectMedalTipPanel.prefab",
         "",
         {{"btn_close", "Frame/btn_close"}}},
        {"CardCollectOpenPanel",
         std::string(kCards) + "CardCollectOpenPanel.prefab",
         "",
         {{"bg_mask", "Frame/bg_mask"},
          {"Panel", "Frame/Panel"},
          {"txt_title", "Frame/txt_title"},
          {"txt_tips", "Frame/txt_tips"},
          {"skeleton_cardBag", "Frame/skeleton_cardBag"},
          {"FlipCardItem", "Frame/FlipCardItem"},
          {"Go_box", "Frame/Go_box"},
          {"Go_star", "Frame/Go_star"},
          {"Go_boxEff", "Frame/Go_box/Go_boxEff"},
          {"pool_cards", "Frame/pool_cards"},
          {"pool_stars", "Frame/pool_stars"}}},
        {"CardCollectStarsPanel",
         std::string(kCards) + "CardCollectStarsPanel.prefab",
         "",
         {{"txt_haveStarCount", "Frame/have/txt_haveStarCount"}, {"Go_tips", "Frame/Go_tips"}}},
        {"CardThemeCompletePanel",
         std::string(kCards) + "CardThemeCompletePanel.prefab",
         "",
         {{"Go_mask", "Go_mask"},
          {"img_theme", "Frame/img_theme"},
          {"txt_themeName", "Frame/txt_themeName"},
          {"img_reward", "Frame/img_reward"},
          {"txt_rewardCount", "Frame/txt_rewardCount"}}},
        {"CardCollectStarsPanel",
         std::string(kCards) + "CardCollectStarsPanel.prefab",
         "",
         {{"img_box1", "Frame/img_box1"},
          {"txt_starCount1", "Frame/price1/txt_starCount1"},
          {"btn_exchange1", "Frame/btn_exchange1"},
          {"m_AwardTip1", "Frame/m_AwardTip1"},
          {"img_box2", "Frame/img_box2"},
          {"txt_starCount2", "Frame/price2/txt_starCount2"},
          {"btn_exchange2", "Frame/btn_exchange2"},
          {"m_AwardTip2", "Frame/m_AwardTip2"},
          {"img_box3", "Frame/img_box3"},
          {"txt_starCount3", "Frame/price3/txt_starCount3"},
          {"btn_exchange3", "Frame/btn_exchange3"},
          {"m_AwardTip3", "Frame/m_AwardTip3"}}},
        {"CardCollectOpenPanel",
         std::string(kCards) + "CardCollectOpenPanel.prefab",
         "",
         {{"Trans_1", ""},
          {"Trans_2", "Frame/Trans_2"},
          {"Trans_3", "Frame/Trans_3"},
          {"Trans_4", "Frame/Trans_4"},
          {"Trans_5", ""}}},
        {"SpaceTripPanel",
         std::string(kSpaceTrip) + "SpaceTripPanel.prefab",
         "",
         {{"Collider_1", "Frame/Go_Machine/Dividers/Collider_1"},
          {"Collider_2", "Frame/Go_Machine/Dividers/Collider_2"},
          {"Collider_3", "Frame/Go_Machine/Dividers/Collider_3"},
          {"Collider_4", "Frame/Go_Machine/Dividers/Collider_4"},
          {"Collider_5", "Frame/Go_Machine/Dividers/Collider_5"},
          {"Collider_6", "Frame/Go_Machine/Dividers/Collider_6"}}},
        {"CardCollectItem",
         std::string(kCards) + "CardCollectDetailPanel.prefab",
         "Frame/content_card/card1",
         {{"img_card", "Frame/content_card/card1/img_card"},
          {"txt_cardName", "Frame/content_card/card1/img_name/txt_cardName"},
          {"img_name", "Frame/content_card/card1/img_name"},
          {"img_kuang1", "Frame/content_card/card1/img_kuang1"},
          {"img_kuang2", "Frame/content_card/card1/img_kuang2"},
          {"img_new", "Frame/content_card/card1/img_new"},
          {"Star4", "Frame/content_card/card1/Star4"},
          {"Star5", "Frame/content_card/card1/Star5"}}},
        {"CardCollectItem",
         std::string(kCards) + "CardCollectOpenPanel.prefab",
         "Frame/FlipCardItem/CardItem",
         {{"img_card", "Frame/FlipCardItem/CardItem/img_card"},
          {"txt_cardName", "Frame/FlipCardItem/CardItem/img_name/txt_cardName"},
          {"img_name", "Frame/FlipCardItem/CardItem/img_name"},
          {"img_kuang1", "Frame/FlipCardItem/CardItem/img_kuang1"},
          {"img_kuang2", "Frame/FlipCardItem/CardItem/img_kuang2"},
          {"img_new", "Frame/FlipCardItem/CardItem/img_new"},
          {"Star4", "Frame/FlipCardItem/CardItem/Star4"},
          {"Star5", "Frame/FlipCardItem/CardItem/Star5"}}},
        {"FlipCardItem",
         std::string(kCards) + "CardCollectOpenPanel.prefab",
         "Frame/FlipCardItem",
         {{"front_j", "Frame/FlipCardItem/skeleton_jcard/front_j"},
          {"front_y", "Frame/FlipCardItem/skeleton_ycard/front_y"},
          {"skeleton_jcard", "Frame/FlipCardItem/skeleton_jcard"},
          {"skeleton_ycard", "Frame/FlipCardItem/skeleton_ycard"},
          {"CardItem", "Frame/FlipCardItem/CardItem"},
          {"eff_backGlow", "Frame/FlipCardItem/eff_backGlow"},
          {"eff_boom", "Frame/FlipCardItem/eff_boom"}}},
        {"SpaceTripPanel",
         std::string(kSpaceTrip) + "SpaceTripPanel.prefab",
         "",
         {{"countDown", "Frame/countDown"},
          {"img_expProgress", "Frame/ExpBar/img_expProgress"},
          {"txt_exp", "Frame/ExpBar/txt_exp"},
          {"txt_stage", "Frame/txt_stage"},
          {"awardItem", "Frame/Go_showReward/awardItem"},
          {"txt_totalScore", "Frame/txt_totalScore"},
          {"txt_ballcount", "Frame/BallCount/txt_ballcount"},
          {"img_mult", "Frame/img_mult"},
          {"txt_mult", "Frame/img_mult/txt_mult"},
          {"rig_ball", "Frame/Go_Machine/rig_ball"},
          {"skeleton_pull", ""},
          {"skeleton_flap", ""},
          {"skeleton_arrow", ""},
          {"skeleton_guang", ""},
          {"skeleton_xhd", ""},
          {"skeleton_chukou", ""},
          {"elasticBarrier", "Frame/Go_Machine/elasticBarrier"},
          {"elasticBarrierEff", "Frame/Go_Machine/elasticBarrierEff"},
          {"Collider_left", "Frame/Go_Machine/Collider_left"},
          {"Collider_right", "Frame/Go_Machine/Collider_right"},
          {"txt_collisionScore", "Frame/CollisionScore/txt_collisionScore"},
          {"txt_score", "Frame/Go_Machine/elasticBarrier/ElasticBarrier1/txt_score"},
          {"particleSystem_score", "Frame/particleSystem_score"},
          {"particleSystem_scoreBoom", "Frame/particleSystem_scoreBoom"},
          {"txt_multScore", "Frame/txt_multScore"},
          {"txt_multScores", "Frame/Go_Machine/txt_multScores"},
          {"txt_addScore", "Frame/Go_Machine/addScorePanel/txt_addScore"},
          {"addScorePanel", "Frame/Go_Machine/addScorePanel"},
          {"addScorePool", "Frame/Go_Machine/addScorePool"},
          {"txt_tipNoBalls", "Frame/txt_tipNoBalls"},
          {"guide_tip", "Frame/Guide/guide_tips/guide_tip"},
          {"guide_tips", "Frame/Guide/guide_tips"},
          {"Obj_finger", "Frame/Guide/Obj_finger"},
          {"Plunger", "Frame/Go_Machine/Plunger"}}},
        {"TurntableUIPanel",
         "UIManager/TurntableUI/TurntableUIPanel",
         "",
         {{"closeBtn", "closeBtn"},
          {"turntableFgParent", "turntableFgParent"},
          {"turntableFg", "turntableFgParent/turntableFg"},
          {"rewardList", "turntableFgParent/turntableFg/rewardList"},
          {"pointerIcon", "pointerIcon"},
          {"startBtn", "startBtn"},
          {"proFg", "proBg/proFg"},
          {"proRewardList", "proRewardList"},
          {"RedPoint", "startBtn/RedPoint"},
          {"pointNum", "startBtn/RedPoint/pointNum"},
          {"disableBtnBg", "disableBtnBg"},
          {"turntableBg", "turntableBg"},
          {"turnNum", "turnNum"},
          {"light_1", "light_1"},
          {"light_2", "light_2"},
          {"imgBg", "imgBg"}}},
        {"SailingRaceRankingItem",
         std::string(kSailingRace) + "SailingRacePanel.prefab",
         "Frame/Rows/SailingRaceRankingItem1",
         {{"Img_HeadBox", "Frame/Rows/SailingRaceRankingItem1/Img_HeadBox"},
          {"Img_Name_Bg", "Frame/Rows/SailingRaceRankingItem1/Img_Name_Bg"},
          {"Img_Score_Bg", "Frame/Rows/SailingRaceRankingItem1/Img_Score_Bg"},
          {"Txt_Name", "Frame/Rows/SailingRaceRankingItem1/Img_Name_Bg/Txt_Name"},
          {"Txt_Score", "Frame/Rows/SailingRaceRankingItem1/Img_Score_Bg/Txt_Score"},
          {"Spine_Sailing", "Frame/Rows/SailingRaceRankingItem1/Spine_Sailing"},
          {"Btn_GetReward_My", "Frame/Rows/SailingRaceRankingItem1/Btn_GetReward_My"},
          {"Btn_GetReward_Other", "Frame/Rows/SailingRaceRankingItem1/Btn_GetReward_Other"},
          {"Effect_CaiDai", "Frame/Rows/SailingRaceRankingItem1/Effect_CaiDai"},
          {"Pos_Ranking", "Frame/Rows/SailingRaceRankingItem1/Pos_Ranking"}}},
        {"GameBuySpeedTimeDialog",
         "GameUI/GameBuySpeedTime",
         "",
         {{"BtnContinue", "Frame/BtnContinue"},
          {"Button1", "Frame/Button1"},
          {"Close", "Frame/Close"},
          {"TxtDiscount", "Frame/BtnContinue/TxtDiscount"}}},
        {"DecorationUIPanel", "UIManager/DecorationUI/DecorationUIPanel", "", {{"bgImg", "DecorateArea/bgImg"}}},
        {"SignCell",
         "UIManager/DailySign/DailySignPanel",
         "Frame/rootGifts/SignCell1",
         {{"txtDay", "Frame/rootGifts/SignCell1/txtDay"},
          {"txtItem", "Frame/rootGifts/SignCell1/txtItem"},
          {"txtCollect", "Frame/rootGifts/SignCell1/imgCollectMask/txtCollect"},
          {"txtTip", ""},
          {"imgBox", "Frame/rootGifts/SignCell1/imgBox"},
          {"imgItem", "Frame/rootGifts/SignCell1/rootItem/imgItem"},
          {"imgGou", "Frame/rootGifts/SignCell1/imgGou"},
          {"imgCollectMask", "Frame/rootGifts/SignCell1/imgCollectMask"},
          {"ImgMask", "Frame/rootGifts/SignCell1/ImgMask"},
          {"rootItem", "Frame/rootGifts/SignCell1/rootItem"}}},
        {"StarAni",
         "UIManager/BattleUI/StarAni",
         "",
         {{"starImg", "starImg"},
          {"coinImg", "coinImg"},
          {"flowerImg", "flowerImg"},
          {"energyImg", "energyImg"},
          {"itemImg", "itemImg"},
          {"popTipText", "popTipText"}}},
        {"ClimbingTowerItem",
         std::string(kClimbingTower) + "ClimbingTowerItem1.prefab",
         "",
         {{"BoxBase", "BoxBase"},
          {"LvText", "Lv/LvText"},
          {"BoxBg", "BoxBase/BoxBg"},
          {"Hook", "BoxBase/Hook"},
          {"AwardTip", "AwardTip"},
          {"LvBg1", "Lv/LvBg1"},
          {"LvBg2", "Lv/LvBg2"},
          {"AvatarPos", "AvatarPos"},
          {"SpineNode", "BoxBase/BoxBg/Chest/SpineNode"}}},
        {"ClimbingTowerItem",
         std::string(kClimbingTower) + "ClimbingTowerItem2.prefab",
         "",
         {{"BoxBase", "BoxBase"},
          {"LvText", "Lv/LvText"},
          {"BoxBg", "BoxBase/BoxBg"},
          {"Hook", "BoxBase/Hook"},
          {"AwardTip", "AwardTip"},
          {"LvBg1", "Lv/LvBg1"},
          {"LvBg2", "Lv/LvBg2"},
          {"AvatarPos", "AvatarPos"},
          {"SpineNode", "BoxBase/BoxBg/Chest/SpineNode"}}},
        {"ClimbingTowerItemTop",
         std::string(kClimbingTower) + "ClimbingTowerItemTop.prefab",
         "",
         {{"BoxBase", ""},
          {"LvText", ""},
          {"BoxBg", "Box/BoxBg"},
          {"Hook", "Box/Hook"},
          {"AwardTip", "AwardTip"},
          {"LvBg1", ""},
          {"LvBg2", ""},
          {"AvatarPos", "AvatarPos"},
          {"SpineNode", "Box/BoxBg/Chest/SpineNode"}}},
        {"ClimbingTowerItemBottom",
         std::string(kClimbingTower) + "ClimbingTowerItemBottom.prefab",
         "",
         {{"AvatarPos", "AvatarPos"}}},
        {"RewardFlyOverlay",
         "UIManager/Common/CommonHomeGetRewardTip",
         "",
         {{"mask", "mask"},
          {"coinPoint", "coinPoint"},
          {"flowerPoint", "flowerPoint"},
          {"energyPoint", "energyPoint"},
          {"itemListPoint", "itemListPoint"},
          {"coinNum", "coinNum"},
          {"ImgCoin", "ImgCoin"},
          {"ImgFlower", "ImgFlower"},
          {"ImgLife", "ImgLife"},
          {"butPlay", "butPlay"},
          {"clickMask", "clickMask"}}},
        {"RewardFlyOverlay",
         "UIManager/Common/CommonHomeGetRewardTip2",
         "",
         {{"mask", "mask"},
          {"coinPoint", "coinPoint"},
          {"flowerPoint", "flowerPoint"},
          {"energyPoint", "energyPoint"},
          {"itemListPoint", "itemListPoint"},
          {"coinNum", "coinNum"},
          {"ImgCoin", "ImgCoin"},
          {"ImgFlower", "ImgFlower"},
          {"ImgLife", "ImgLife"},
          {"butPlay", "butPlay"},
          {"clickMask", "clickMask"}}},
        {"BoxCursedView",
         "SpecialElements/BoxCursed",
         "",
         {{"Allowed", "Looks/Allowed"},
          {"AllowedLeft", "Looks/AllowedLeft"},
          {"AllowedRight", "Looks/AllowedRight"},
          {"AllowedBoth", "Looks/AllowedBoth"},
          {"Denied", "Looks/Denied"},
          {"Foreshow", "Looks/Foreshow"}}},
        {"LockItemView", "AntScene/Prefabs/AntLock", "", {{"BodyColor", "BodyColor"}}},
        {"LockItemView", "AntScene/Prefabs/AntLockNumber", "", {{"BodyColor", "BodyColor"}}},
        {"AntKeySpriteCache", "SpecialElements/AntKey", "", {{"KeyColor", "KeyColor"}}},
        {"KeyIconStagingArea", "GameUI/GameUIPanel", "", {{"key-staging-area", "key-staging-area"}}},
        {"MainUI_Home",
         "UIManager/MainUI/MainUI_Home",
         "",
         {{"TopArea", "TopArea"},
          {"MidArea", "MidArea"},
          {"PearlRushButton", "TopArea/RightBtnList/PearlRushButtonRoot/PearlRushButton"},
          {"ClimbingTowerButton", "TopArea/RightBtnList/ClimbingTowerButton"},
          {"AirshipRaceButton", "TopArea/RightBtnList/AirshipRaceButtonRoot/AirshipRaceButton"},
          {"HonorPassButton", "TopArea/RightBtnList/HonorPassButtonRoot/HonorPassButton"},
          {"PickOneButton", "TopArea/RightBtnList/PickOneButton"},
          {"LimitedTimePackButton", "TopArea/RightBtnList/LimitedTimePackButton"},
          {"ThreeBoxButton", "TopArea/RightBtnList/ThreeBoxButton"},
          {"SoloRaceButton", "TopArea/RightBtnList/SoloRaceButton"},
          {"ContinuousGiftVerticalButton", "TopArea/RightBtnList/ContinuousGiftVerticalButton"},
          {"SailingRaceButton", "TopArea/RightBtnList/SailingRaceButton"},
          {"HundredRaceButton", "TopArea/RightBtnList/HundredRaceButton"},
          {"TeamCollectButton", "TopArea/RightBtnList/TeamCollectButton"},
          {"ConvertStoreButton", "TopArea/RightBtnList/ConvertStoreButton"},
          {"SpaceTripButton", "TopArea/RightBtnList/SpaceTripButton"},
          {"CardCollectButton", "TopArea/RightBtnList/CardCollectButton"},
          {"GiftPackButton", "TopArea/RightBtnList/GiftPackButton"},
          {"ContinuousGiftButton", "TopArea/RightBtnList/ContinuousGiftButton"},
          {"WinningStreakButton", "TopArea/RightBtnList/WinningStreakButton"}}},
        {"MainUI_Home",
         "UIManager/MainUI/MainUI_Home",
         "TopArea",
         {{"TaskArea", "TopArea/TaskArea"},
          {"LeftBtnList", "TopArea/LeftBtnList"},
          {"RightBtnList", "TopArea/RightBtnList"},
          {"ButNoAd", "TopArea/LeftBtnList/ButNoAd"}}},
        {"MainUI_Home",
         "UIManager/MainUI/MainUI_Home",
         "MidArea/ButDecorate",
         {{"ImageTip", "MidArea/ButDecorate/ImageTip"}}},
        {"MainUI_Home",
         "UIManager/MainUI/MainUI_Home",
         "TopArea/LeftBtnList/ButLevelChestRoot/ButLevelChest",
         {{"LevelChestExp", "TopArea/LeftBtnList/ButLevelChestRoot/ButLevelChest/LevelChestExp"}}},
        {"MainUI_Home_But",
         "UIManager/MainUI/MainUI_Home",
         "TopArea/LeftBtnList/ButNoAd",
         {{"ImgFill", "TopArea/LeftBtnList/ButNoAd/ImgProgress/ImgFill"},
          {"iconSpine", "TopArea/LeftBtnList/ButNoAd/iconSpine"},
          {"Img2", ""},
          {"openNode", "TopArea/LeftBtnList/ButNoAd/openNode"},
          {"RedPoint", "TopArea/LeftBtnList/ButNoAd/RedPoint"},
          {"popStarImg", "TopArea/LeftBtnList/ButNoAd/popStarImg"},
          {"coinAmassTip", ""},
          {"Txt_count", ""},
          {"CountDown", ""}}},
        {"MainUI_Home_But",
         "UIManager/MainUI/MainUI_Home",
         "TopArea/LeftBtnList/ButDayLogin",
         {{"ImgFill", "TopArea/LeftBtnList/ButDayLogin/ImgProgress/ImgFill"},
          {"iconSpine", "TopArea/LeftBtnList/ButDayLogin/iconSpine"},
          {"Img2", "TopArea/LeftBtnList/ButDayLogin/Img2"},
          {"openNode", "TopArea/LeftBtnList/ButDayLogin/openNode"},
          {"RedPoint", "TopArea/LeftBtnList/ButDayLogin/RedPoint"},
          {"popStarImg", "TopArea/LeftBtnList/ButDayLogin/popStarImg"},
          {"coinAmassTip", ""},
          {"Txt_count", ""},
          {"CountDown", ""}}},
        {"MainUI_Home_But",
         "UIManager/MainUI/MainUI_Home",
         "TopArea/LeftBtnList/ButGoldReserveRoot/ButGoldReserve",
         {{"ImgFill", "TopArea/LeftBtnList/ButGoldReserveRoot/ButGoldReserve/ImgProgress/ImgFill"},
          {"iconSpine", "TopArea/LeftBtnList/ButGoldReserveRoot/ButGoldReserve/iconSpine"},
          {"Img2", ""},
          {"openNode", "TopArea/LeftBtnList/ButGoldReserveRoot/ButGoldReserve/openNode"},
          {"RedPoint", "TopArea/LeftBtnList/ButGoldReserveRoot/ButGoldReserve/RedPoint"},
          {"popStarImg", "TopArea/LeftBtnList/ButGoldReserveRoot/ButGoldReserve/popStarImg"},
          {"coinAmassTip", "TopArea/LeftBtnList/ButGoldReserveRoot/ButGoldReserve/coinAmassTip"},
          {"Txt_count", ""},
          {"CountDown", ""}}},
        {"MainUI_Home_But",
         "UIManager/MainUI/MainUI_Home",
         "TopArea/LeftBtnList/ButTurntable",
         {{"ImgFill", "TopArea/LeftBtnList/ButTurntable/ImgProgress/ImgFill"},
          {"iconSpine", "TopArea/LeftBtnList/ButTurntable/iconSpine"},
          {"Img2", "TopArea/LeftBtnList/ButTurntable/Img2"},
          {"openNode", "TopArea/LeftBtnList/ButTurntable/openNode"},
          {"RedPoint", "TopArea/LeftBtnList/ButTurntable/RedPoint"},
          {"popStarImg", "TopArea/LeftBtnList/ButTurntable/popStarImg"},
          {"coinAmassTip", ""},
          {"Txt_count", ""},
          {"CountDown", ""}}},
        {"MainUI_Home_But",
         "UIManager/MainUI/MainUI_Home",
         "TopArea/LeftBtnList/ButFreeCoin",
         {{"ImgFill", "TopArea/LeftBtnList/ButFreeCoin/ImgProgress/ImgFill"},
          {"iconSpine", "TopArea/LeftBtnList/ButFreeCoin/iconSpine"},
          {"Img2", "TopArea/LeftBtnList/ButFreeCoin/Img2"},
          {"openNode", "TopArea/LeftBtnList/ButFreeCoin/openNode"},
          {"RedPoint", "TopArea/LeftBtnList/ButFreeCoin/RedPoint"},
          {"popStarImg", "TopArea/LeftBtnList/ButFreeCoin/popStarImg"},
          {"coinAmassTip", ""},
          {"Txt_count", "TopArea/LeftBtnList/ButFreeCoin/Txt_count"},
          {"CountDown", ""}}},
        {"MainUI_Home_But",
         "UIManager/MainUI/MainUI_Home",
         "TopArea/LeftBtnList/DiscountGiftBtn",
         {{"ImgFill", "TopArea/LeftBtnList/DiscountGiftBtn/ImgProgress/ImgFill"},
          {"iconSpine", "TopArea/LeftBtnList/DiscountGiftBtn/iconSpine"},
          {"Img2", "TopArea/LeftBtnList/DiscountGiftBtn/Img2"},
          {"openNode", "TopArea/LeftBtnList/DiscountGiftBtn/openNode"},
          {"RedPoint", "TopArea/LeftBtnList/DiscountGiftBtn/RedPoint"},
          {"popStarImg", "TopArea/LeftBtnList/DiscountGiftBtn/popStarImg"},
          {"coinAmassTip", ""},
          {"Txt_count", ""},
          {"CountDown", "TopArea/LeftBtnList/DiscountGiftBtn/CountDown"}}},
    };
    // The reference stays valid after the call because the vector is static, so the test can
    // iterate over it without copying.
    return screens;
}

// The template's description from resources/ or from the bundles of the shipped packages.
std::optional<engine::Json> Description(const std::string& path)
{
    // The ending alone decides where to look. "UIManager/BattleUI/StarAni" has none and goes to
    // the resource loader, while a path ending in ".prefab" is searched for in the package files
    // below. The comparison is case-sensitive.
    if (!path.ends_with(".prefab")) {
        // The loader's answer is passed on as it is, so a template it cannot supply is left for
        // the caller's has_value() check to report.
        return engine::Templates::Load(path);
    }
    // Looks at the direct entries of the package folder, without descending into subfolders. The
    // iteration order is unspecified, so if two bundles held the same asset path, whichever came
    // first would win. This form of the iterator throws if the folder cannot be opened, which ends
    // the test with an error rather than with an empty result.
    for (const auto& file : fs::directory_iterator(fs::path(ANT_RESOURCES_DIR) / "Packages" / "DefaultPackage")) {
        // Binary mode keeps the bytes exactly as stored; text mode could translate line endings on
        // some platforms and damage the bundle.
        std::ifstream in(file.path(), std::ios::binary);
        // Reads the whole file into memory. The extra parentheses around the first iterator are
        // needed: without them the line would declare a function named bytes instead of a
        // variable. A file that cannot be opened gives an empty buffer, which then fails the size
        // test below.
        engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Text found at the very start of a bundle file that has a block of kOffsetBytes in front
        // of its real content.
        const std::string mark = "antgame offset bundle";
        // The size test must come first: it stops std::equal from reading past the end of a short
        // file, given that the 21 characters of the mark fit within kOffsetBytes. Being strictly
        // greater, it also ensures that at least one byte is left after the erase.
        if (bytes.size() > engine::assets::Packaging::kOffsetBytes &&
            std::equal(mark.begin(), mark.end(), bytes.begin())) {
            // Drops the leading block, mark included, so that the bundle's own data starts at
            // index 0 for LoadFromMemory. Files without the mark are passed on whole.
            bytes.erase(bytes.begin(), bytes.begin() + engine::assets::Packaging::kOffsetBytes);
        }
        // The file name without its folder is given as the bundle's name. The bundle lives for one
        // pass of the loop, so each candidate file is read and loaded anew on every call.
        const auto bundle = engine::assets::AssetBundle::LoadFromMemory(bytes, file.path().filename().string());
        // A file that does not load as a bundle is skipped instead of ending the search, since the
        // asset may be in a later one.
        if (bundle == nullptr) {
            continue;
        }
        // The asset is asked for by its full path, the same string as in the table, and as an
        // ObjectTemplate. A bundle that has no such asset simply lets the loop go on to the next
        // file.
        if (const auto asset = bundle->LoadAsset<engine::assets::ObjectTemplate>(path)) {
            // Returned by value, so the caller does not hold on to the asset or the bundle, which
            // both go out of scope here. The remaining files are not read.
            return asset->description;
        }
    }
    // Reached when no file in the folder supplied the asset; the caller turns this into a failure
    // that names the template.
    return std::nullopt;
}

// Writes an object's position as the names from just below top down to the object, joined by
// slashes. It is the inverse of walking such a path from top, which makes the results comparable
// with Bound::found.
std::string PathBelow(const engine::GameObject& top, const engine::GameObject* object)
{
    // A failed lookup becomes the empty string, the same value the table uses for a name that must
    // not be found. This lets one comparison in the test cover both kinds of expectation.
    if (object == nullptr) {
        return "";
    }
    std::string path;
    // Climbs from the object towards the root and stops before top, so top's name is not included;
    // passing top itself gives an empty string. An object outside top's subtree would be followed
    // up to the outermost parent, giving a path that starts with a name from above top.
    for (const engine::GameObject* node = object; node != nullptr && node != &top; node = node->Parent()) {
        // Names are put in front because the walk goes upwards. For LvText under Lv under top,
        // path is first "LvText" and then "Lv/LvText". The empty case avoids a trailing slash
        // after the last name.
        path = path.empty() ? node->Name() : node->Name() + "/" + path;
    }
    return path;
}

// Every name a screen binds below its object finds, in the shipped template, the object it found before
// the screens shared one search.
TEST(BoundPaths, EveryScreenFindsWhatItFoundBefore)
{
    // Declared before any object is created, so it is in place for the holder and the trees and is
    // destroyed after the other locals. It gets the same resource directory from which
    // Description() derives the package folder.
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    // Has to stay ahead of the loop, which instantiates the templates.
    RegisterGameComponents();
    // Built under an inactive holder: no screen wakes up and rearranges its tree.
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    // Must happen before the first template is instantiated, as each tree is attached to the
    // holder while it is being built. Switching the holder off afterwards would be too late to
    // keep the screens from changing what the lookups are meant to see.
    holder.SetActive(false);
    // One built tree per template path, shared by the rows that use it. Ten rows start from
    // "UIManager/MainUI/MainUI_Home", for example, yet it is loaded and instantiated once. For
    // ".prefab" templates this also saves a repeated scan of the package files. The pointers do
    // not own the trees, which hang below the holder.
    std::map<std::string, engine::GameObject*> built;
    for (const Screen& screen : Screens()) {
        // A path not seen before is inserted with a null pointer. Because top is a reference into
        // the map, the assignment below stores the new tree there for later rows; with a plain
        // pointer each row would build its template again.
        engine::GameObject*& top = built[screen.templatePath];
        if (top == nullptr) {
            const std::optional<engine::Json> description = Description(screen.templatePath);
            // An ASSERT rather than an EXPECT, because the description is dereferenced next. It
            // leaves the test at once, so the rows after a template that cannot be loaded are not
            // checked in that run.
            ASSERT_TRUE(description.has_value()) << screen.templatePath;
            std::string error;
            // The tree is placed under the inactive holder, and the template path is passed along
            // as well. If building fails, the text in error becomes part of the message of the
            // assertion below.
            top = engine::Templates::InstantiateJson(*description, &holder, screen.templatePath, &error);
            ASSERT_NE(top, nullptr) << screen.templatePath << ": " << error;
        }
        // An empty root means binding from the template's root object. Otherwise the path is
        // resolved from there, as with "Frame/content_card/card1", which gives the first card as
        // the starting point for the CardCollectItem row.
        engine::GameObject* from = *screen.root == '\0' ? top : top->Find(screen.root);
        // Needed because from is dereferenced in the loop below. A failure here means the starting
        // object has moved or been renamed, which is reported separately from a name that was not
        // found.
        ASSERT_NE(from, nullptr) << screen.screen << ": " << screen.root;
        // The checks inside are EXPECTs, so one wrong name does not hide the others: a single run
        // lists the mismatches of this row and goes on to the next.
        for (const Bound& bound : screen.bound) {
            // The search starts at from, but the path is measured from top, which is why found
            // includes the root's path. Lookup is called without kAtPath, so nested objects are
            // reached by bare name. Asking for a GameObject tests where the name leads and not
            // which components sit there. For ClimbingTowerItemTop, "Hook" must give "Box/Hook",
            // while "BoxBase" finds nothing and compares "" with "".
            EXPECT_EQ(PathBelow(*top, Lookup<engine::GameObject>(*from, bound.name)), bound.found)
                << screen.screen << " in " << screen.templatePath << " binds \"" << bound.name << "\" below \""
                << screen.root << "\"";
        }
    }
}

} // namespace
