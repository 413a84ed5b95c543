/*
 * Gives named accessors over fixed preference keys. A getter passes its key and a default to
 * GetValue, a setter passes its key and value to SaveValue, and both end at the one store that
 * Prefs() returns. The getter and setter of a property must agree on key and value type, since
 * nothing else ties them together. UserName and FirstInstallTime add logic of their own: the first
 * depends on the user id while no name is stored, the second parses text. The class holds no data
 * members, so no load or save step is needed around the calls.
 */
#pragma once
// The framework's common user data: server ids, install time, advertising id, attribution data and the
// counters and once-only flags of the milestone reports. Every property reads or writes its key at
// once through corvane::CustomPrefs with an empty tag, so "user_id" is stored as "/user_id"; nothing is
// cached. Flags are the int 1 or 0 and read true only at 1.

#include "services/CustomPrefs.h"

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Plain singleton of the common user data.
class CommonDataManager : public Kestrel::Tools::Singleton<CommonDataManager> {
public:
    // These texts are the stored keys themselves. Changing one leaves the value saved under the
    // old text unread, and the property falls back to its default.
    static constexpr const char* USER_ID = "user_id";
    static constexpr const char* GROUP_ID = "group_id";
    // Separate from key_LaunchCount below: the two counters have their own keys, and writing one
    // does not move the other.
    static constexpr const char* Open_Times = "Open_Times";
    static constexpr const char* USER_COUNTRY = "user_country";
    static constexpr const char* USER_NAME = "user_name";
    // The value under this key is text, not a number, so it has to be read through
    // FirstInstallTime or as a std::string.
    static constexpr const char* KEY_FIRST_INSTALL_TIME = "key_first_install_time";
    static constexpr const char* KEY_APP_FLYER = "appflyer";
    static constexpr const char* KEY_GAME_DATA = "gameData";
    static constexpr const char* KEY_USER_DATA = "userData";
    static constexpr const char* KEY_LASTPLAYINFO = "lastPlayInfo";
    static constexpr const char* KEY_NETWORK_GROUP = "network_gro";
    static constexpr const char* KEY_AdvertiseId = "k_advertiseId";
    // The plain, _R1 and _R2 counters are three independent keys, so resetting one leaves the
    // other two as they were.
    static constexpr const char* KEY_ReportWatchAD = "k_repoAd";
    static constexpr const char* KEY_ReportWatchAD_R1 = "k_repoAd_R1";
    static constexpr const char* KEY_ReportWatchAD_R2 = "k_repoAd_R2";
    static constexpr const char* KEY_ReportWatchInter = "k_repoInterAd";
    // The suffix is a lower-case "_r1" here but "_R1" in the rewarded keys above; the text has to
    // stay exactly as written to find saved values.
    static constexpr const char* KEY_ReportWatchInter_R1 = "k_repoInterAd_r1";
    static constexpr const char* key_LaunchCount = "K_ReportLaunch";
    static constexpr const char* key_ReportFirstDayInter = "k_fir_inter";
    static constexpr const char* key_ReportFirstDayVideo = "k_fir_video";
    static constexpr const char* key_ReportFirstDayVideo_R1 = "k_fir_video_r1";
    // The "fireb_" keys hold their own counters and flags beside the "k_" ones, so progress in one
    // set says nothing about the other.
    static constexpr const char* KEY_ReportFirebaseWatchAD = "fireb_repoAd";
    static constexpr const char* KEY_ReporFriebasetWatchAD_R1 = "fireb_repoAd_R1";
    static constexpr const char* key_ReportFriebaseFirstDayVideo = "fireb_video";
    static constexpr const char* key_ReportFriebaseFirstDayVideo_R1 = "fireb_video_R1";

    // An empty string stands for "no id yet"; UserName then returns an empty string too, unless a
    // name is stored.
    std::string UserID() const { return GetValue<std::string>(USER_ID, ""); }
    void SetUserID(const std::string& v) { SaveValue(USER_ID, v); }
    std::string GroupID() const { return GetValue<std::string>(GROUP_ID, ""); }
    void SetGroupID(const std::string& v) { SaveValue(GROUP_ID, v); }
    // The counters here are plain values: nothing in this class increments them. A caller reads,
    // adds and writes back, for example SetOpenTimes(OpenTimes() + 1).
    std::int32_t OpenTimes() const { return GetValue<std::int32_t>(Open_Times, 0); }
    void SetOpenTimes(std::int32_t v) { SaveValue(Open_Times, v); }
    std::string UserCountry() const { return GetValue<std::string>(USER_COUNTRY, ""); }
    void SetUserCountry(const std::string& v) { SaveValue(USER_COUNTRY, v); }
    /// Without a stored name: the user id when at most 10 characters, else "User_" + its last 10.
    std::string UserName() const;
    // A stored name takes precedence over the id, so a later SetUserID no longer changes what
    // UserName returns.
    void SetUserName(const std::string& v) { SaveValue(USER_NAME, v); }
    /// Unix seconds of the first launch, stored as decimal text; 0 when empty.
    std::int64_t FirstInstallTime() const;
    // Writes the decimal digits of the number, which FirstInstallTime reads back exactly through
    // its integer parse.
    void SetFirstInstallTime(std::int64_t v);
    std::string AppflyerInfo() const { return GetValue<std::string>(KEY_APP_FLYER, ""); }
    void SetAppflyerInfo(const std::string& v) { SaveValue(KEY_APP_FLYER, v); }
    // The game data, user data and last play info are handed over as raw text; their format is up
    // to the caller, and nothing here checks it.
    std::string GameData() const { return GetValue<std::string>(KEY_GAME_DATA, ""); }
    void SetGameData(const std::string& v) { SaveValue(KEY_GAME_DATA, v); }
    std::string UserData() const { return GetValue<std::string>(KEY_USER_DATA, ""); }
    void SetUserData(const std::string& v) { SaveValue(KEY_USER_DATA, v); }
    std::string LastPlayInfo() const { return GetValue<std::string>(KEY_LASTPLAYINFO, ""); }
    void SetLastPlayInfo(const std::string& v) { SaveValue(KEY_LASTPLAYINFO, v); }
    // The default is -1, not 0, so a group that was never stored can be told from a stored group
    // 0.
    std::int32_t NetWorkGroupId() const { return GetValue<std::int32_t>(KEY_NETWORK_GROUP, -1); }
    void SetNetWorkGroupId(std::int32_t v) { SaveValue(KEY_NETWORK_GROUP, v); }
    std::string AdvertiseId() const { return GetValue<std::string>(KEY_AdvertiseId, ""); }
    void SetAdvertiseId(const std::string& v) { SaveValue(KEY_AdvertiseId, v); }
    // A missing counter reads as 0, so a first run needs no setup before counting.
    std::int32_t ReportWatchAd() const { return GetValue<std::int32_t>(KEY_ReportWatchAD, 0); }
    void SetReportWatchAd(std::int32_t v) { SaveValue(KEY_ReportWatchAD, v); }
    std::int32_t ReportWatchAd_R1() const { return GetValue<std::int32_t>(KEY_ReportWatchAD_R1, 0); }
    void SetReportWatchAd_R1(std::int32_t v) { SaveValue(KEY_ReportWatchAD_R1, v); }
    std::int32_t ReportWatchAd_R2() const { return GetValue<std::int32_t>(KEY_ReportWatchAD_R2, 0); }
    void SetReportWatchAd_R2(std::int32_t v) { SaveValue(KEY_ReportWatchAD_R2, v); }
    std::int32_t ReportWatchInter() const { return GetValue<std::int32_t>(KEY_ReportWatchInter, 0); }
    void SetReportWatchInter(std::int32_t v) { SaveValue(KEY_ReportWatchInter, v); }
    std::int32_t ReportWatchInter_R1() const { return GetValue<std::int32_t>(KEY_ReportWatchInter_R1, 0); }
    void SetReportWatchInter_R1(std::int32_t v) { SaveValue(KEY_ReportWatchInter_R1, v); }
    std::int32_t LaunchCount() const { return GetValue<std::int32_t>(key_LaunchCount, 0); }
    void SetLaunchCount(std::int32_t v) { SaveValue(key_LaunchCount, v); }
    // The flag only remembers; it does not block a second report. The caller tests it, sends the
    // report and then sets it to true. The other first-day flags work the same way.
    bool HasReportFirstDayInter() const { return GetValue<bool>(key_ReportFirstDayInter, false); }
    void SetHasReportFirstDayInter(bool v) { SaveValue(key_ReportFirstDayInter, v); }
    bool HasReportFirstDayVideo() const { return GetValue<bool>(key_ReportFirstDayVideo, false); }
    void SetHasReportFirstDayVideo(bool v) { SaveValue(key_ReportFirstDayVideo, v); }
    bool HasReportFirstDayVideo_R1() const { return GetValue<bool>(key_ReportFirstDayVideo_R1, false); }
    void SetHasReportFirstDayVideo_R1(bool v) { SaveValue(key_ReportFirstDayVideo_R1, v); }
    std::int32_t ReportFriebaseWatchAd() const { return GetValue<std::int32_t>(KEY_ReportFirebaseWatchAD, 0); }
    void SetReportFriebaseWatchAd(std::int32_t v) { SaveValue(KEY_ReportFirebaseWatchAD, v); }
    std::int32_t ReportFriebaseWatchAd_R1() const { return GetValue<std::int32_t>(KEY_ReporFriebasetWatchAD_R1, 0); }
    void SetReportFriebaseWatchAd_R1(std::int32_t v) { SaveValue(KEY_ReporFriebasetWatchAD_R1, v); }
    bool HasReportFirebaseFirstDayVideo() const { return GetValue<bool>(key_ReportFriebaseFirstDayVideo, false); }
    void SetHasReportFirebaseFirstDayVideo(bool v) { SaveValue(key_ReportFriebaseFirstDayVideo, v); }
    bool HasReportFirebaseFirstDayVideo_R1() const { return GetValue<bool>(key_ReportFriebaseFirstDayVideo_R1, false); }
    void SetHasReportFirebaseFirstDayVideo_R1(bool v) { SaveValue(key_ReportFriebaseFirstDayVideo_R1, v); }

    /// Whether "/" + name is stored.
    bool HasKey(std::string_view name) const { return Prefs().HasKey(name, ""); }
    /// Typed read and write of "/" + name.
    template <class T>
    T GetValue(std::string_view name, const T& defaultValue) const
    {
        // The last argument is the empty tag, which yields the "/" + name key. HasKey and
        // SaveValue must pass the same tag, or they would address another entry.
        return Prefs().GetValue<T>(name, defaultValue, "");
    }
    // T is deduced from the argument: the setters above save std::string, std::int32_t or bool,
    // matching the type their getters name. A string literal would deduce a char array, so a
    // direct call with one must name std::string, as SetFirstInstallTime does.
    template <class T>
    void SaveValue(std::string_view name, const T& value)
    {
        Prefs().Save<T>(name, value, "");
    }

private:
    // The constructor is private, so the singleton base needs friendship to create the instance.
    friend class Kestrel::Tools::Singleton<CommonDataManager>;
    CommonDataManager() = default;

    // This is corvane::CustomPrefs, while CommonDataService uses Kestrel::DataSave::CustomPrefs
    // with the "quillet/" prefix; the same name in the two classes is a different entry.
    static corvane::CustomPrefs& Prefs() { return corvane::CustomPrefs::Instance(); }
};
