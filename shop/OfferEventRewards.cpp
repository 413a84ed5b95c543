/*
 * Turns reward texts into id and count pairs and grants them. ParsePairs does the splitting and
 * checking, ParseMap sums its pairs by id, and GrantBox takes such a map, adds everything to the
 * player's data and only then announces the changes.
 */
#include "shop/OfferEventRewards.h"

#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/TextConvert.h"
#include "home/EnergyController.h"
#include "services/ItemConfig.h"

#include "engine/log/Log.h"

#include <string>

namespace OfferEventRewards {

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::vector<std::pair<std::int32_t, std::int32_t>> ParsePairs(std::string_view text, std::string_view tag)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view entry = Trim(text.substr(0, end));
        // Without a further ";" the rest of the text is the last entry and the loop ends. The text
        // "5,10; 7 , 2;x" gives (5,10) and (7,2), and "x" is warned about because it has no comma.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (entry.empty()) {
            continue;
        }
        const std::size_t comma = entry.find(',');
        const auto id = comma == std::string_view::npos
                            ? std::nullopt
                            : TextConvert::ParseInteger<std::int32_t>(Trim(entry.substr(0, comma)));
        const auto count = comma == std::string_view::npos
                               ? std::nullopt
                               : TextConvert::ParseInteger<std::int32_t>(Trim(entry.substr(comma + 1)));
        if (!id || !count) {
            engine::Log::Warning("[" + std::string(tag) + "] the reward entry \"" + std::string(entry) +
                                 "\" is not two integers; it is skipped");
            continue;
        }
        pairs.emplace_back(*id, *count);
    }
    return pairs;
}

ItemCountMap ParseMap(std::string_view text, std::string_view tag)
{
    ItemCountMap map;
    for (const auto& [id, count] : ParsePairs(text, tag)) {
        // The text "3,5;3,2" ends as 7 of item 3.
        map[id] += count;
    }
    return map;
}

void GrantBox(const ItemCountMap& rewards)
{
    ItemCountMap items;
    for (const auto& [id, count] : rewards) {
        if (id == ItemConfig::Item_EnergyVIP) {
            // Counted from the claim, not left for the home screen to apply later.
            EnergyController::Instance().AddEnergyVipTime(count, true);
        } else {
            items[id] = count;
        }
    }
    // The bulk grant comes before the broadcasts because listeners read the totals back, as the
    // shop page's coin label does.
    UserData::AddItemNotBroad(items, false);
    // Walks rewards, not items, so the unlimited-lives id is announced too.
    for (const auto& [id, count] : rewards) {
        AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), id);
    }
}

} // namespace OfferEventRewards
