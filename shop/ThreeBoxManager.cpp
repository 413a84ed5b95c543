/*
 * Keeps the lamps and chests of one event edition, merges new configurations into them and grants
 * chest rewards. Server text goes through RefreshConfig to DataCheck, which decides by the edition
 * number in periods what to keep; wins go through GameWin to AddScore; a claim goes through
 * OpenBox. All of them change the one record mConfig and write it out whole with Save. The
 * progress queries walk the chests in list order and stop at the first match, so they need
 * ascending thresholds.
 */
#include "shop/ThreeBoxManager.h"

#include "events/SavedRecord.h"
#include "shop/OfferEventRewards.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"

#include <algorithm>

// Does not ask whether the event is open, so a reached chest still counts after the end. With 5
// lamps and chests at 5 and 10, the result is true until the first is opened.
bool ThreeBoxConfig::CanGetReward() const
{
    if (!boxes) {
        return false;
    }
    return std::any_of(boxes->begin(), boxes->end(),
                       [this](const ThreeBoxData& box) { return box.score <= score && !box.isGet; });
}

// Finds the first chest whose threshold is not below the lamps and fills its stretch in
// proportion. With chests at 5 and 10, starts 0 and 0.5, ends 0.4 and 0.9, and 7 lamps, the second
// stretch is 2/5 full: 0.5 + 0.4 * 0.4 = 0.66.
float ThreeBoxConfig::BarFill(const std::vector<float>& starts, const std::vector<float>& ends) const
{
    if (!boxes) {
        return 0.0f;
    }
    std::int32_t prev = 0;
    for (std::size_t i = 0; i < boxes->size(); ++i) {
        const std::int32_t threshold = (*boxes)[i].score;
        if (threshold >= score) {
            // A list shorter than the chests repeats its last value. The empty test comes first
            // because size() - 1 would wrap around on an empty list.
            const float s = starts.empty() ? 0.0f : starts[std::min(i, starts.size() - 1)];
            const float e = ends.empty() ? 1.0f : ends[std::min(i, ends.size() - 1)];
            const std::int32_t span = threshold - prev;
            const float part =
                span > 0 ? static_cast<float>(std::max(0, score - prev)) / static_cast<float>(span) : 1.0f;
            return s + (e - s) * part;
        }
        prev = threshold;
    }
    return score > 0 ? 1.0f : 0.0f;
}

void ThreeBoxManager::Load() { mConfig = LoadSavedRecord<ThreeBoxConfig>("ThreeBox", SaveKey, BadSaveKey); }

void ThreeBoxManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(mConfig)); }

void ThreeBoxManager::RefreshConfig(const std::string& json)
{
    // Parsed into a separate record so that a text failing halfway cannot leave mConfig partly
    // overwritten.
    ThreeBoxConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[ThreeBox] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

// The same edition takes the new dates, level and chests but keeps the lamps; a newer one replaces
// the whole record, lamps included; an older one is ignored.
void ThreeBoxManager::DataCheck(const ThreeBoxConfig& server)
{
    ThreeBoxConfig& stored = mConfig;
    if (stored.periods != 0) {
        if (stored.periods == server.periods) {
            stored.startTime = server.startTime;
            stored.endTime = server.endTime;
            stored.openLevel = server.openLevel;
            std::optional<std::vector<ThreeBoxData>> boxes = server.boxes;
            if (boxes && stored.boxes) {
                // Opened marks are carried over by id, not by position, so a reordered list keeps
                // them. Without this step a refresh would make claimed chests claimable again.
                for (ThreeBoxData& box : *boxes) {
                    const auto twin = std::find_if(stored.boxes->begin(), stored.boxes->end(),
                                                   [&](const ThreeBoxData& old) { return old.id == box.id; });
                    if (twin != stored.boxes->end()) {
                        box.isGet = twin->isGet;
                    }
                }
            }
            stored.boxes = std::move(boxes);
        } else if (stored.periods < server.periods) {
            // The replacement happens on a later DataCheck, once the reached chests have been
            // opened.
            if (stored.CanGetReward()) {
                // The old edition ends now but its reached chest stays openable; the new one waits.
                stored.endTime = DateTools::GetTimestampOrServerTime_10();
            } else {
                stored = server;
            }
        }
    } else if (server.IsOpen(0)) {
        stored = server;
    }
    Save();
}

void ThreeBoxManager::GameWin()
{
    if (mConfig.IsOpen(0)) {
        AddScore(1);
    }
}

void ThreeBoxManager::AddScore(std::int32_t n)
{
    if (!mConfig.IsOpen(0) || !mConfig.boxes || mConfig.boxes->empty()) {
        return;
    }
    // Takes the highest threshold rather than the last one. With a top of 10, 9 lamps plus 3 give
    // 10; a count already at or above the top is neither changed nor saved.
    std::int32_t top = 0;
    for (const ThreeBoxData& box : *mConfig.boxes) {
        top = std::max(top, box.score);
    }
    if (mConfig.score < top) {
        mConfig.score = std::min(mConfig.score + n, top);
        Save();
    }
}

std::int32_t ThreeBoxManager::GetNeedScore() const
{
    if (mConfig.boxes) {
        for (const ThreeBoxData& box : *mConfig.boxes) {
            if (box.score > mConfig.score) {
                return box.score - mConfig.score;
            }
        }
    }
    return 0;
}

// Measures one stage only, unlike BarFill. With chests at 5 and 10 and 7 lamps, it gives 1 while
// the first chest is unopened and (7 - 5) / 5 = 0.4 afterwards.
float ThreeBoxManager::GetStageProgress() const
{
    if (!mConfig.boxes) {
        return 0.0f;
    }
    std::int32_t prev = 0;
    for (const ThreeBoxData& box : *mConfig.boxes) {
        if (box.score > mConfig.score) {
            const std::int32_t span = box.score - prev;
            return span > 0 ? static_cast<float>(std::max(0, mConfig.score - prev)) / static_cast<float>(span) : 0.0f;
        }
        if (!box.isGet) {
            return 1.0f;
        }
        prev = box.score;
    }
    return mConfig.score > 0 ? 1.0f : 0.0f;
}

ThreeBoxStatus ThreeBoxManager::GetBoxStatus(std::int32_t id) const
{
    if (mConfig.boxes) {
        for (const ThreeBoxData& box : *mConfig.boxes) {
            if (box.id == id) {
                // Tested before the lamps, so an opened chest stays Opened even if a refresh
                // raises its threshold above the score.
                if (box.isGet) {
                    return ThreeBoxStatus::Opened;
                }
                return mConfig.score >= box.score ? ThreeBoxStatus::CanOpen : ThreeBoxStatus::Default;
            }
        }
    }
    return ThreeBoxStatus::Default;
}

ItemCountMap ThreeBoxManager::GetBoxAwards(const ThreeBoxData& box) const
{
    return OfferEventRewards::ParseMap(box.rewards, "ThreeBox");
}

bool ThreeBoxManager::OpenBox(std::int32_t id)
{
    if (GetBoxStatus(id) != ThreeBoxStatus::CanOpen) {
        return false;
    }
    // CanOpen is returned only for an id found in the list, so boxes has a value here and the
    // search ends on an element.
    ThreeBoxData& box =
        *std::find_if(mConfig.boxes->begin(), mConfig.boxes->end(), [id](const ThreeBoxData& b) { return b.id == id; });
    // Must be created before the mark and the grant so that both fall inside it; otherwise a stop
    // between them could lose the rewards or allow a second claim.
    engine::PrefsTransaction claim;
    box.isGet = true;
    Save();
    UserData::AddItemNotBroad(GetBoxAwards(box), false);
    return true;
}
