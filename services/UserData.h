#pragma once
// The player profile that nearly every screen reads and writes: the item map with currencies and
// consumables, the passed level, the daily state, advert and purchase counters, and the state of the
// shop and offers, sign-in and chests, rankings, settings and red dots. Every change is written to
// the preference store at once through EncryptSet (keys "Bramblo_" + name; "VideoAds",
// "IntersitialAds" and "PurchaseFlag" without prefix). Days are local calendar dates of the engine's
// clock. Main thread only.

#include "services/ConfigModels.h"
#include "services/ProfileRecords.h"
#include "services/RankRecords.h"
#include "services/ReportUserData.h"
#include "services/ServerGameDataInfo.h"
#include "services/ShopModel.h"

#include "engine/arch/Event.h"
#include "foundation/tools/StringTools.h"
#include "rewards/ChestItemInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Transform;
struct Sprite;
} // namespace engine

class DialogInfo;

/// Item id to count, in insertion order.
using ItemCountMap = FlatTextMap<std::int32_t, std::int32_t>;

/// Progress along a chest track: the chest before the next one (the next itself when it is the
/// first), the next chest not yet reached, and the reached chests not yet claimed. Previous and next
/// are null once every chest is reached.
template <class Chest>
struct ChestProgress {
    const Chest* previous = nullptr;
    const Chest* next = nullptr;
    std::vector<const Chest*> unclaimed;
};

/// The static player profile.
class UserData {
public:
    UserData() = delete;

    // ----- saved keys (through EncryptSet unless marked) -----
    static constexpr const char* SettingDataKey = "SettingData";
    static constexpr const char* SignDataKey = "SignData";
    static constexpr const char* LevelChestData = "LevelChestData";
    static constexpr const char* StarChestData = "StarChestData";

    // ----- items -----

    /// The single write of item counts. A result below 0 refuses the change (false) and only drops
    /// the id from CacheSelectItemIds; timed props send EvtInfinitePropGet and lives go to the lives
    /// service instead of the map; a result of 0 removes the entry. Sends ItemChange when bBorad is
    /// set, the change is a spend, or the id is not coins, unlimited-lives time or flowers.
    static bool bAddItem(std::int32_t nItemId, std::int32_t nValue, bool bBorad = false);
    static bool bAddCoin(std::int32_t n);
    static bool bAddStar(std::int32_t n);
    /// A spend of flowers also asks the decoration areas to fetch the next area's assets.
    static bool bAddFlower(std::int32_t n);
    static std::int32_t m_nCoin();
    static std::int32_t m_nStar();
    static std::int32_t m_nFlower();
    /// Count of any id; 0 when absent.
    static std::int32_t GetItemNum(std::int32_t id);
    /// Grants a reward map in its order: 40000 to the space trip, 99993 to the lives service (with
    /// messenger) or to the pending seconds, every other id through bAddItem.
    static void AddItemNotBroad(const ItemCountMap& rewards, bool messenger);
    /// Grants a chest's items: 99993 to the pending seconds, every other id through bAddItem.
    static void AddItemNotBroad(const std::vector<ChestItemInfo>& items);
    /// Grants a reward text ("id:count#id:count" with the given separators); an empty text grants
    /// nothing and an entry without the pair separator is skipped with a warning.
    static void AddReward(std::string_view text, char entrySeparator, char pairSeparator);
    /// n >= 0 adds n pending unlimited-lives seconds; n < 0 clears them; saved either way.
    static void AddCacheEnergyNum(std::int32_t n);
    static bool IsAGamePropItem(std::int32_t id);
    static bool JudgeIsEndlessItemId(std::int32_t id);
    static void CacheSelectItemAddItem(std::int32_t id);
    static bool CacheSelectIsHaveItem(std::int32_t id);
    static void CacheSelectItemRemoveItem(std::int32_t id);
    static bool bIsSkillUnlocked(std::int32_t id);
    /// Adds the skill once, saves "UnlockItemSkill" and broadcasts SkillUnlock.
    static void AddUnlockSkill(std::int32_t id);
    static std::int64_t GetEndlessItemFinishSecond(std::int32_t id);
    static bool JudgeIsEndlessItem(std::int32_t id);
    static std::string EndlessItemGetCD(std::int32_t id);
    static void EndlessItemAddSecond(std::int32_t id, std::int32_t seconds);

    // ----- levels, days and counters -----

    /// "PassedLevel", read from the store each time.
    static std::int32_t PassLevel();
    static std::int32_t PlayLevel() { return PassLevel() + 1; }
    static void SetLevelPass(std::int32_t levelId);
    static bool IsFirstLogin();
    static void SetFirstLogin();
    static bool IsOpenGameBanner();
    /// Adverts removed by purchase, or the watch-an-advert removal in effect.
    static bool IsAdRemoved();
    static std::int32_t GetVideoAdsCount();
    static void AddVideoAdsCount();
    static std::int32_t GetIntersitialAdsCount();
    static void AddIntersitialAdsCount();
    static std::int32_t PurchaseFlag();
    static bool IsPurchaseUser() { return PurchaseFlag() > 0; }
    /// true saves PurchaseFlag + 1 (after every completed purchase); false does nothing.
    static void SetIsPurchaseUser(bool value);
    static std::int32_t TodayLeftSeconds() { return s_TodayLeftSeconds; }
    /// Broadcasts TodayCountingDown with the seconds left today at once.
    static void MsgTodayLeftSecond();
    /// Snapshot of the player for the level reports.
    static ReportUserData GetReportUserData();
    static void GetContinueLoginDay(std::int32_t& day, bool& isFirst);
    static void SaveContinueLoginDayReward(std::int32_t day);
    /// Loads the profile once; a second call returns at once.
    static void Init();

    // ----- presentation -----

    static std::shared_ptr<const engine::Sprite> GetItemSprite(std::int32_t itemId, bool bigGold = true);
    /// Label style: "tape_102" for timed items and 99993, "tape_101" for coins, else "tape_103".
    static std::string GetItemColor(std::int32_t itemId);
    static std::pair<std::string, bool> GetItemNumTxt(std::int32_t itemId, std::int32_t itemNum);
    static std::string GetItemNumDesc(std::int32_t id, std::int32_t num);
    /// A reward cell from the pool of "UIManager/EndlessUI/CommonAwardItemCell", or null.
    static engine::GameObject* CreatCommonAwardItemCell();

    // ----- remote game configuration -----

    /// Applies a remote game configuration (the shipped "Configs/GameConfig" when json is empty or
    /// does not read).
    static void InitServerGameDataInfo(std::string_view json);
    /// Parses the stored "GameConfig" entry into serverGameDataInfo without applying it.
    static void LoadUpdateGameConfig();
    /// Does nothing.
    static void UpdateGameConfig(std::string_view json, const ServerGameDataInfo& record);

    // ----- shop and offers -----

    static bool bCanBeBought(const ShopModel* shopModel);
    static bool CanBoughtAfterBought(const ShopModel* shopModel);
    /// (false, 0) without a limited time; else (true, seconds left), the expiry fixed on first call.
    static std::pair<bool, std::int32_t> GetShopItemExpire(const ShopModel* shopModel);
    static bool bMinusWatchAdLeftTime(std::int32_t n);
    static void AddShopItem(const ShopModel* shopModel);
    static bool IsDiscountGiftOpen();
    static void DiscountGiftBuy();
    static bool IsOpenGoldReserve();
    static bool GoldReserveIsStarting();
    /// The current coin-reserve tier, or null when there is no usable tier.
    static const GoldReserveData* GetCurGoldReserveData();
    static std::int32_t GoldReserveGetLevel();
    static bool IsCanGetAmassReward();
    static bool IsTotalAmassNum();
    static float GetAmassCanGetPro();
    static float GetCacheAmassPro();
    static void AddAmassGoldNum(std::int32_t num, bool isBroad);
    static void AddAmassGoldNumEx(std::int32_t num, bool isBroad);
    static void WinAddAmassGoldNum();
    static void AddGetGoldReserveNum(std::int32_t num);
    static void AddAmassGoldRedCount();
    static void GoldReserveUnlock();
    static void GoldReserveShowUnlockTip(bool isCheckNext);
    static std::int32_t ActFreeCoinCurFloor();
    static void SetActFreeCoinCurFloor(std::int32_t floor);
    static bool ActFreeCoinHasShow();
    static void SetActFreeCoinHasShow(bool shown);
    static void InitActFreeCoinData();
    static void ResetActFreeCoin();
    static bool IsOpenActFreeCoin();
    static bool IsOpenTurntable();
    static void AddTurntableNum(std::int32_t num, bool isClear);
    static void AddTodayTurnCount(std::int32_t num, bool isClear);
    static void BattleWheelTipIsShow();
    static void HotBallonIsClick();
    static bool IsOpenHotBallon();
    /// A random index drawn with the given weights (in 100); logs when they do not sum to 100.
    static std::int32_t Probabilitys(const std::vector<std::int32_t>& weights);
    static bool VoteWinIsCanOpenView(std::int32_t level);
    static void OpenVoteUIPanel(std::int32_t level, const std::function<void()>& callback);
    static void VoteConfirmVote();
    static void JumpMarketShop(std::string_view appPackage, std::string_view marketPackage);

    // ----- daily sign-in and chests -----

    static void InitSign();
    static void InitSignModel(bool bFromServer);
    static void InitSignData();
    static SignData GetSignData();
    static void SetSignData(const SignData& data);
    static bool IsSignUnlock();
    static bool IsSignToday();
    static bool bOkToSign();
    static void SignedDay(const std::function<void(bool)>& callback);
    static std::int32_t GetSignState(std::int32_t day);
    static const SignRewardModel* GetSignRewardByDay(std::int32_t day);
    static void CheckDailySignDialog(DialogInfo* info);
    static void LoadLevelChestData();
    static void SaveLevelChestData();
    static void SaveRewardedLevelChest(const LevelChestModel* chest);
    static bool bIsLevelChestModelRewarded(const LevelChestModel* chest);
    static ChestProgress<LevelChestModel> GetLevelChestProgress();
    static void LoadStarChestData();
    static void SaveStarChestData();
    static void SaveRewardedStarChest(const StarChestModel* chest);
    static bool bIsStarChestModelRewarded(const StarChestModel* chest);
    static ChestProgress<StarChestModel> GetStarChestProgress(std::int32_t stars);
    static std::int32_t AchievmentCanGetNum();
    static void ChangeCacheProStarAchievment() { CacheWinGetStarNum = 0; }

    // ----- rankings -----

    static void InitRankData();
    static void InitRankUpdateConfigData(bool bFromServer);
    static const std::optional<std::vector<RankPackModel>>& getRankData(EmRankType type, bool haveLoad = true);
    /// The list of a server reply ("rank" of an object with "dataVersion"), or nothing.
    static std::optional<std::vector<RankPackModel>> GetRankDataList(std::string_view reply);
    /// Base64, then gzip (at most 4 MiB inflated), as text; nothing when either step fails.
    static std::optional<std::string> Decompress(std::string_view text);
    static void NetFromWorldRank(bool success, std::string_view text);
    static void NetFromChinaRank(bool success, std::string_view text);
    static void SetWorldRankList(std::string_view text);
    static void SetLocalityRankList(std::string_view text);
    static void RefreshRank(EmRankType type);
    static void UpdateRadnkList(const RankPackModel& own, std::optional<std::vector<RankPackModel>>& list);
    static void SortRankList(std::vector<RankPackModel>& list);
    static const RankPackModel* GetSameRankModel(const RankPackModel* own, const std::vector<RankPackModel>* list);
    /// The own entry's copy in the list and its rank; the own entry and defaultRanking when absent.
    static std::pair<RankPackModel, std::int32_t> GetMyPlayerRank(EmRankType type);
    static RankPackModel GetPlayerRankPackModel(EmRankType type);
    static RankPackModel& GetSelfRankPackModel();
    static void ReportRankWinLevelAndStar(std::int32_t level, std::int32_t stars);
    static void SetupMyRankData();
    static void SavePlayerHeadId(std::int32_t id);
    static void SavePlayerBadgeId(std::int32_t id);
    static void SaveNickName(const std::string& name);
    static void SaveMaxLevel(std::int32_t level);
    static std::int32_t GetStarHave();
    static std::int32_t PassVip();
    static bool PullWorldRank();
    static bool PullLocalityRank();
    static void ShowOrHideBuyWattingUIPanel(bool show);
    static void SaveRank() {}
    static const RankConfig& GetRankConfig() { return s_RankConfig; }
    static RankPullDataClass& RankPullData();
    /// The saved time of the board's last successful fetch (unix seconds as text); empty when none.
    static std::string GetRankFetchTime(EmRankType type);

    // ----- settings, avatar and red dots -----

    static void LoadSettingData();
    static void SaveSettingData();
    static std::string UserName();
    static void SetUserName(const std::string& name);
    static std::int32_t HeadID();
    static void SetHeadID(std::int32_t id);
    static std::int32_t BadgeID();
    static void SetBadgeID(std::int32_t id);
    static std::string GetPlayerNickName();
    static std::int32_t GetPlayerHeadId();
    static std::shared_ptr<const engine::Sprite> GetPlayerHeadSprite();
    /// The avatar "Head_" + id from the atlas "ImgAtlas" (-1: the player's own avatar); null when missing.
    static std::shared_ptr<const engine::Sprite> GetPlayerHeadSprite(std::int32_t id);
    static std::shared_ptr<const engine::Sprite> GetRandomHeadSprite();
    static std::string GetRoleHeadName(std::int32_t index);
    static void SetupHonorPassVipFrame(engine::Transform* head, bool passVip, float scale, bool force);
    static void SetupHonorPassVipFrameName(engine::GameObject* label, bool passVip);
    static void InitRedPoint();
    /// Always true; "Root|Star" keeps its count, every other path is on (1) or off (0).
    static bool bAddRedPoint(std::string_view path, std::int32_t delta, bool broadcast = false);
    static std::int32_t GetRedPointNum(std::string_view path);
    static const FlatTextMap<std::string, std::int32_t>& mapRedPointDict() { return m_mapRedPointDict; }
    static void SetMapRedPointDict(FlatTextMap<std::string, std::int32_t> map);
    static const std::string& cacheAppVersion() { return m_cacheAppVersion; }
    static void SetCacheAppVersion(std::string version);

    // ----- state (static fields) -----

    static inline ItemCountMap m_mapItemDict;
    static inline std::int32_t m_nCacheEnergyNum = 0;
    static inline std::int32_t MaxLevel = 0;
    static inline bool _init = false;
    static inline bool m_bIsTodayFirstLogin = false;
    static inline float mDeltTime = 0.0f;
    static inline std::vector<std::int32_t> CacheSelectItemIds;
    static inline std::vector<std::int32_t> m_ListUnlockedItemSkill;
    static inline FlatTextMap<std::int32_t, std::int64_t> mEndlessItemDict;
    /// Passed level from which the game banner shows (remote "IBannerOpenLevel").
    static inline std::int32_t GameBannerOpenLevel = 2;
    static inline std::optional<ServerGameDataInfo> serverGameDataInfo;
    /// The passed level when the current level was entered (for the level-chest screens).
    static inline std::int32_t LevelChestCache = 0;
    /// Stars won and not yet shown by the home star counter.
    static inline std::int32_t CacheWinGetStarNum = 0;

    static inline FlatTextMap<std::int32_t, std::int32_t> m_MapShopBoughtDict;
    static inline FlatTextMap<std::int32_t, std::int32_t> m_mapShopExpireTimeDict;
    static inline std::int32_t m_nShopWatchAdLeftTime = 0;
    static inline DiscountGiftLocData DiscountGiftLoc;
    static inline std::int32_t m_nAmassGoldNum = 0;
    static inline std::int32_t m_nAmassGoldRedCount = 0;
    static inline std::int32_t m_nGetGoldReserveNum = 0;
    static inline bool mGoldReserveIsUnlock = false;
    static inline bool mGoldReserveToadyIsShow = false;
    static inline std::int32_t m_nTurntableNum = 0;
    static inline std::int32_t m_nCacheTodayTurnCount = 0;
    static inline bool mBattleWheelIsTip = false;
    static inline bool mHotBallonIsClick = false;
    static inline std::optional<VoteData> m_VoteData;
    /// Coins the last won level added to the reserve (for the gain animation).
    static inline std::int32_t CacheAmassGoldNum = 0;
    static inline bool CacheGoldReserveOpen = false;
    static inline std::int32_t ActFreeCoinOpenLevel = 9999;
    static inline std::vector<std::int32_t> VoteOpenLevelList{10, 20, 30, 40};

    static inline std::optional<SignModel> m_SignModel;
    static inline std::optional<SignData> m_SignData;
    static inline std::optional<::LevelChestRewardData> m_LevelChestData;
    static inline std::optional<::StarChestRewardData> m_StarChestData;

    static inline FlatTextMap<std::string, std::int32_t> m_mapRedPointDict;
    static inline std::string m_cacheAppVersion;

    // The profile's unread tuning fields.
    static inline std::int32_t AdItemOpenLevel = 20;
    static inline std::int32_t mGetLoopHardLevel = 4;
    static inline std::vector<std::int32_t> mLevelHardList;
    static inline std::int32_t maxAd2GoldCount = 1;
    static inline std::int32_t CurRestartCount = 0;
    static constexpr std::int32_t TodayMaxVideoCount = 5;
    static inline std::int32_t mOpenHotBallon = -1;

    /// Forgets everything loaded, as a new start of the process would (tests and tools).
    static void ResetForNewRun();

private:
    static bool IsTodayFirstLogin();
    static bool IsSameDay();
    static void GetTodayLeftSecond();
    static void OnUpdate(float deltaTime);
    /// Writes the item map (inside a scope: once, when it commits).
    static void SaveItems();
    static void CheckLoadedItems();
    static void LoadGoldReserve();
    static void LoadDiscountGift();
    static void LoadTurntable();
    static void LoadEndlessItems();
    static void LoadVote();
    static void LoadMaxLevel();
    static SettingData& Setting();
    static RankPackModel NewOwnEntry();

    static inline std::int32_t s_TodayLeftSeconds = 0;
    static inline std::int32_t mVideoAdsCount = -1;
    static inline std::int32_t mIntersitialAdsCount = -1;
    static inline std::int32_t mPurchaseFlag = -1;
    static inline engine::EventHandle s_TickHandle;
    static inline std::optional<SettingData> m_SettingData;
    static inline RankConfig s_RankConfig;
    static inline std::optional<RankPullDataClass> s_RankPullData;
};
