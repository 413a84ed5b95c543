/*
 * Holds the service identifiers and ties each member to its key in the JSON asset. JsonFields
 * passes every member by reference together with its key, so reading through it fills the record.
 * AppConfig does this by way of engine::FromJson and then hands out single members.
 */
#pragma once
// The outside services' identifiers, the asset "Configs/SDKConfig".

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

/// The SDK configuration record; texts but the banner position (a value of the mediation SDK's
/// banner-position list; 7 is bottom centre).
struct AppConfigModel {
    std::string AppsFlyer;
    std::string Umengid_Android;
    std::string Umengid_iOS;
    std::string AppId;
    std::string FaceBookId_Android;
    std::string FaceBookId_IOS;
    std::string BuglyId_Android;
    std::string BuglyKey_Android;
    std::string BuglyId_IOS;
    std::string BuglyKey_IOS;
    std::string ApplovinId;
    std::string RewardId_Android;
    std::string InterstitalId_Android;
    std::string RewardId_IOS;
    std::string InterstitalId_IOS;
    std::string Banner_Android;
    std::string Banner_IOS;
    // The default, so a record that could not be read still has a position, while its texts are
    // empty.
    std::int32_t Banner_Position = 7;
    std::string Amazon_Android;
    std::string Amazon_Ios;
    std::string Amazon_Android_BannerId;
    std::string Amazon_Ios_BannerId;
    std::string FB_Secret_Android;
    std::string FB_Secret_IOS;
};

// Each call on the visitor takes a key and its member and gives back something callable, which
// lets the pairs chain. A new member needs a pair here. The key endings differ in case (_iOS,
// _IOS, _Ios), so changing a key's text can cut its member off from the stored value.
template <class A>
void JsonFields(A& a, AppConfigModel& r)
{
    a("AppsFlyer", r.AppsFlyer)("Umengid_Android", r.Umengid_Android)("Umengid_iOS", r.Umengid_iOS)("AppId", r.AppId);
    a("FaceBookId_Android", r.FaceBookId_Android)("FaceBookId_IOS", r.FaceBookId_IOS);
    a("BuglyId_Android", r.BuglyId_Android)("BuglyKey_Android", r.BuglyKey_Android)("BuglyId_IOS", r.BuglyId_IOS);
    a("BuglyKey_IOS", r.BuglyKey_IOS)("ApplovinId", r.ApplovinId)("RewardId_Android", r.RewardId_Android);
    a("InterstitalId_Android", r.InterstitalId_Android)("RewardId_IOS", r.RewardId_IOS)("InterstitalId_IOS",
                                                                                        r.InterstitalId_IOS);
    a("Banner_Android", r.Banner_Android)("Banner_IOS", r.Banner_IOS)("Banner_Position", r.Banner_Position);
    a("Amazon_Android", r.Amazon_Android)("Amazon_Ios", r.Amazon_Ios)("Amazon_Android_BannerId",
                                                                      r.Amazon_Android_BannerId);
    a("Amazon_Ios_BannerId", r.Amazon_Ios_BannerId)("FB_Secret_Android", r.FB_Secret_Android)("FB_Secret_IOS",
                                                                                              r.FB_Secret_IOS);
}
