/*
 * Keeps a catalogue of prop models and a map of amounts by prop id, and writes the whole amount
 * map back through Save when an amount changes. AddProps consults the catalogue to decide whether
 * a count is added as it is or first converted by AddTimeLimitProps. For a time-limited prop the
 * stored number is an expiry second, so adding to it extends the time.
 */
#include "services/content/PropsService.h"

#include "services/CommonDataService.h"
#include "services/DateTools.h"

#include "engine/log/Log.h"

void PropsService::AddModel(const PropsModel& model)
{
    if (!propsDataDict.emplace(model.propsId, model).second) {
        engine::Log::Error("PropsService: the prop id " + std::to_string(model.propsId) +
                           " is in the catalogue twice; the first model is kept");
    }
}

void PropsService::LoadAmounts()
{
    playerPropsDict =
        CommonDataService::Instance().GetData<std::map<std::int64_t, std::int64_t>>(CommonDataService::PLAYER_PROPS);
}

const PropsModel* PropsService::GetPropsDataDictById(std::int64_t propsId) const
{
    const auto found = propsDataDict.find(propsId);
    if (found == propsDataDict.end()) {
        engine::Log::Info("没有找到" + std::to_string(propsId) + " 这个道具");
        return nullptr;
    }
    return &found->second;
}

std::int64_t PropsService::GetPlayerPropsCount(std::int64_t propsId) const
{
    const auto found = playerPropsDict.find(propsId);
    return found == playerPropsDict.end() ? 0 : found->second;
}

void PropsService::AddProps(std::int64_t propsId, std::int64_t count, std::int64_t timestamp10)
{
    // A prop without a model is logged by the look-up and counted like a count prop.
    const PropsModel* model = GetPropsDataDictById(propsId);
    if (model != nullptr && model->isTimeLimit) {
        count = AddTimeLimitProps(propsId, count, timestamp10);
    }
    playerPropsDict[propsId] += count;
    Save();
}

// Returns what AddProps must add, without storing it. With 30 minutes and a stored expiry of
// 10000: at 9000 it returns 1800, making 11800; at 10500 it clears the entry and returns 12300.
std::int64_t PropsService::AddTimeLimitProps(std::int64_t propsId, std::int64_t count, std::int64_t timestamp10)
{
    const std::int64_t now = timestamp10 != 0 ? timestamp10 : DateTools::GetTimestampOrServerTime_10();
    const std::int64_t seconds = count * 60;
    const std::int64_t stored = GetPlayerPropsCount(propsId);
    if (stored != 0) {
        if (now < stored) {
            return seconds;
        }
        // Must come before the return: AddProps adds to the stored amount, so an old expiry left
        // in place would be summed with the new one.
        ClearProps(propsId);
    }
    return now + seconds;
}

void PropsService::ReduceProps(std::int64_t propsId, std::int64_t count)
{
    // An absent prop gets no entry here, whereas AddProps and SetPropsCount create one.
    if (const auto found = playerPropsDict.find(propsId); found != playerPropsDict.end()) {
        found->second = std::max<std::int64_t>(found->second - count, 0);
    }
    Save();
}

void PropsService::SetPropsCount(std::int64_t propsId, std::int32_t count)
{
    // Stored as given: for a time-limited prop this is the expiry second itself, with no
    // conversion from minutes.
    playerPropsDict[propsId] = count;
    Save();
}

void PropsService::ClearProps(std::int64_t propsId)
{
    if (const auto found = playerPropsDict.find(propsId); found != playerPropsDict.end() && found->second != 0) {
        found->second = 0;
        Save();
    }
}

void PropsService::Save()
{
    CommonDataService::Instance().SetData(CommonDataService::PLAYER_PROPS, playerPropsDict);
    engine::Log::Info("存储道具信息完毕");
}

void PropsService::Reset()
{
    // Clears memory without saving, so the stored record stays and LoadAmounts can read it again.
    propsDataDict.clear();
    playerPropsDict.clear();
}
