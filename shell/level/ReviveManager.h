#pragma once
// ReviveManager: per kind of revive, whether the lose panel offers it, the factor of its coin price and
// whether an advert revive is on offer; the ladder position is kept for the UTC day in "ReviveCache".

#include "foundation/tools/MonoSingleton.h"
#include "shell/level/ReviveContext.h"
#include "shell/level/ReviveRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// The daily cache of the ladder positions.
struct ReviveCache {
    std::int64_t DateTime = 0;
    /// "Slot" then "Time".
    std::map<ReviveType, ReviveCacheData> DataMap;
};

/// The revive pricing, a scene-object singleton; it reads its table and cache when it is created.
class ReviveManager : public Kestrel::Tools::MonoSingleton<ReviveManager> {
public:
    static constexpr const char* CacheKey = "ReviveCache";

    /// {Enable, HasAd, Discount} of the kind; {false, false, 1} when the kind has no context.
    ReviveInfo GetReviveInfo(ReviveType type) const;
    /// Advert revives a run may have; 0 without "Extra".
    int GetExtraAd(ReviveType type) const;
    void MoneyRevive(ReviveType type);
    void AdRevive(ReviveType type);
    void CloseRevive(ReviveType type);

    /// The coin price of a revive at the factor: the factor as the table wrote it (its shortest decimal
    /// text) times the full price, rounded to 4 decimals, then up to a whole coin. A factor kept in
    /// single precision is a hair off its decimal (0.6 is 0.60000002), which the ceiling alone would
    /// charge as a whole coin more (1741 for 0.6 x 2900).
    static int DiscountedPrice(float factor, int fullPrice);
    /// The cache's JSON text as it is stored.
    static std::string CacheToJson(const ReviveCache& cache);
    /// The cache read from its text; nothing when the text does not read as a cache.
    static std::optional<ReviveCache> CacheFromJson(const std::string& text);

protected:
    void Awake() override;

private:
    void Start();
    void BuildContexts(const ReviveCache* cache);
    void SaveCache();
    ReviveContext* EnabledContext(ReviveType type);

    std::map<ReviveType, ReviveContext> mReviveCtxMap;
    std::optional<ReviveCache> mCacheData;
    std::optional<ReviveInfoExtra> mReviveInfoExtra;
};
