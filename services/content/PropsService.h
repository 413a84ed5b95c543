#pragma once
// The framework's props inventory: count props and time-limited props (whose amount is the unix second,
// on the server clock, at which they expire; 0 when none is active), saved as one record
// "player_props" of the common data service. The game keeps its props in the player profile; nothing
// in it calls this service, which belongs to the framework layer. Main thread only.

#include "engine/json/JsonRecord.h"
#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class Image;
struct Sprite;
} // namespace engine

/// One prop of the catalogue.
struct PropsModel {
    std::int64_t propsId = 0;
    std::string propsName;
    bool isTimeLimit = false;
};

template <class A>
void JsonFields(A& a, PropsModel& r)
{
    a("propsId", r.propsId)("propsName", r.propsName)("isTimeLimit", r.isTimeLimit);
}

/// Plain singleton.
class PropsService : public Kestrel::Tools::Singleton<PropsService> {
public:
    /// Catalogue and amounts, by prop id.
    const std::map<std::int64_t, PropsModel>& PropsDataDict() const { return propsDataDict; }
    const std::map<std::int64_t, std::int64_t>& PlayerPropsDict() const { return playerPropsDict; }

    /// Adds every model to the catalogue (a repeated id is logged as a data error and skipped), then
    /// loads the amounts from the record "player_props".
    template <class T>
    requires std::is_base_of_v<PropsModel, T>
    void InitializeProps(const std::vector<T>& propsList)
    {
        for (const T& model : propsList) {
            AddModel(model);
        }
        LoadAmounts();
    }

    /// The model, or null after logging "没有找到" + id + " 这个道具".
    const PropsModel* GetPropsDataDictById(std::int64_t propsId) const;
    /// The amount; 0 when absent.
    std::int64_t GetPlayerPropsCount(std::int64_t propsId) const;
    /// Adds count (minutes of a time-limited prop, turned into the seconds to add), then saves.
    void AddProps(std::int64_t propsId, std::int64_t count, std::int64_t timestamp10 = 0);
    /// Subtracts, never below 0; saves in every case.
    void ReduceProps(std::int64_t propsId, std::int64_t count);
    void SetPropsCount(std::int64_t propsId, std::int32_t count);
    /// Sets a non-zero amount to 0 and saves.
    void ClearProps(std::int64_t propsId);
    /// What a grant of minutes adds to a time-limited prop: the seconds while it runs, else a new expiry
    /// from now (timestamp10, or the server clock when 0), after clearing an expired one.
    std::int64_t AddTimeLimitProps(std::int64_t propsId, std::int64_t count, std::int64_t timestamp10);
    /// Writes the amounts as "player_props" and logs "存储道具信息完毕".
    void Save();

    /// Back to the state of a new process (tests).
    void Reset();

private:
    friend class Kestrel::Tools::Singleton<PropsService>;
    PropsService() = default;

    void AddModel(const PropsModel& model);
    void LoadAmounts();

    std::map<std::int64_t, PropsModel> propsDataDict;
    std::map<std::int64_t, std::int64_t> playerPropsDict;
};

/// A shop entry of the framework (properties).
struct ShopConfig {
    std::int32_t Id = 0;
    std::int32_t Type = 0;
    std::string ShopName;
    std::string OriginalPrice;
    std::string Price;
    std::string Discount;
    std::string IsHot;
    std::string Reward;
    std::string Sku;
};

template <class A>
void JsonFields(A& a, ShopConfig& r)
{
    a("Id", r.Id)("Type", r.Type)("ShopName", r.ShopName)("OriginalPrice", r.OriginalPrice)("Price", r.Price)(
        "Discount", r.Discount)("IsHot", r.IsHot)("Reward", r.Reward)("Sku", r.Sku);
}

/// A reward entry.
struct RewardData {
    RewardData() = default;
    RewardData(std::int64_t PropsId, std::int64_t Count) : propsId(PropsId), count(Count) {}
    std::int64_t propsId = 0;
    std::int64_t count = 0;
};

/// Called with the image and the sprite loaded for it.
using ImageLoadSpriteCallback = std::function<void(engine::Image*, std::shared_ptr<const engine::Sprite>)>;

/// An image-load request.
struct ImageLoadSpriteData {
    ImageLoadSpriteData() = default;
    ImageLoadSpriteData(ImageLoadSpriteCallback loadSpriteCallback, engine::Image* image)
        : LoadSpriteCallback(std::move(loadSpriteCallback)), Image(image)
    {}
    ImageLoadSpriteCallback LoadSpriteCallback;
    engine::Image* Image = nullptr;
};
