#pragma once
// ActivityBase: what every live event's configuration shares: one edition's identity, its time window,
// the moment entries close and its level range, and the open tests every event asks before it shows an
// icon, takes a sign-up or counts a win. It holds data only: it saves and sends nothing. Times are unix
// seconds read from the event clock (the server clock when known and not behind the device's).
//
// Three tests read the other way from their names, and every caller relies on that sense:
// IsForbiddenTime() is true while entries are still accepted, ActivityIdIsNull() is true when an
// edition is stored.

#include <cstdint>
#include <optional>
#include <string>

namespace corvane::Modules {

/// The configuration base of a live event; JSON keys are the field names.
class ActivityBase {
public:
    /// Edition id; the competitions compare it to recognise a new edition; 0: none stored.
    std::int64_t activityId = 0;
    /// Edition number of the offers; 0: none stored.
    std::int64_t periods = 0;
    /// Opening and closing moments (both inclusive); either 0: no time window.
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    /// From this moment no newcomer may enter; 0: no such moment.
    std::int64_t forbiddenTime = 0;
    /// Level range "a-b": open for a + 1 <= level <= b; none: never open.
    std::optional<std::string> openLevel;
    /// Look of the event's screens.
    std::int32_t newSkinId = 0;
    /// Version of the asset package the screens need.
    std::string hotUpdateAssetVersion = "1";

    std::int64_t ActivityId() const { return activityId; }
    void ActivityId(std::int64_t value) { activityId = value; }
    std::int64_t Periods() const { return periods; }
    void Periods(std::int64_t value) { periods = value; }
    std::int64_t StartTime() const { return startTime; }
    void StartTime(std::int64_t value) { startTime = value; }
    std::int64_t EndTime() const { return endTime; }
    void EndTime(std::int64_t value) { endTime = value; }
    std::int64_t ForbiddenTime() const { return forbiddenTime; }
    void ForbiddenTime(std::int64_t value) { forbiddenTime = value; }
    const std::optional<std::string>& OpenLevel() const { return openLevel; }
    void OpenLevel(std::optional<std::string> value) { openLevel = std::move(value); }
    std::int32_t NewSkinId() const { return newSkinId; }
    void NewSkinId(std::int32_t value) { newSkinId = value; }

    /// Open for the player at currentLevel (0: the play level): level range, time window, entries.
    bool IsOpen(std::int32_t currentLevel) const;
    /// IsOpen without the entry deadline: for a player already in, who races on until the end.
    bool IsOpenNotForbiddenTime(std::int32_t currentLevel) const;
    /// startTime <= clock <= endTime, with no special case for zero (false when both are 0).
    bool IsTimeOpen() const;
    /// True while newcomers are accepted: no deadline, or the clock is before it.
    bool IsForbiddenTime() const;
    /// openLevel is "a-b" of two integers and a + 1 <= levelNum <= b; false for anything else.
    bool IsOpenLevel(std::int32_t levelNum) const;
    /// a of "a-...", leniently (0 when it is not a number or there is no range).
    std::int32_t GetMinConfigLevel() const;
    /// A configuration is stored (periods not 0).
    bool PeriodsIsNotNull() const { return periods != 0; }
    /// An edition is stored (activityId not 0).
    bool ActivityIdIsNull() const { return activityId != 0; }

private:
    bool IsOpenAt(std::int32_t currentLevel, bool withForbiddenTime) const;
};

/// The fields of ActivityBase, for the JSON of every configuration that derives from it.
template <class Archive>
void ActivityBaseFields(Archive& a, ActivityBase& r)
{
    a("activityId", r.activityId)("periods", r.periods)("startTime", r.startTime)("endTime", r.endTime)(
        "forbiddenTime", r.forbiddenTime)("openLevel", r.openLevel)("newSkinId", r.newSkinId)("hotUpdateAssetVersion",
                                                                                              r.hotUpdateAssetVersion);
}

template <class Archive>
void JsonFields(Archive& a, ActivityBase& r)
{
    ActivityBaseFields(a, r);
}

} // namespace corvane::Modules
