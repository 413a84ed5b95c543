#pragma once

#include "ant_logic/level/MechanicIntroScan.h"

#include <string>
#include <utility>
#include <vector>

// What an intro pop-up says about one mechanic.
struct MechanicIntroEntry {
    std::string Title;
    std::string Body;
    std::string Button;
    std::string SpritePath;
};

// The texts and pictures of the 14 mechanic intros, and the key of the saved seen-mask.
namespace MechanicIntroTable {

constexpr const char* DefaultButton = "OK";
// Language keys of the texts (the entries hold the English): the button's, and each kind's title and body
// ("Mechanic_QuestionBox_Title", "Mechanic_QuestionBox_Desc").
constexpr const char* ButtonKey = "Common_OK";
std::string TitleKey(MechanicIntroKind kind);
std::string BodyKey(MechanicIntroKind kind);
constexpr const char* MaskKey = "AntMechanicIntroMask";

// The 14 rows in table order.
const std::vector<std::pair<MechanicIntroKind, MechanicIntroEntry>>& Rows();
std::pair<MechanicIntroKind, MechanicIntroEntry> Row(MechanicIntroKind kind, std::string title, std::string body,
                                                     const std::string& picture);
// Throws AntLogic::ArgumentOutOfRangeError for a kind without a row.
const MechanicIntroEntry& Get(MechanicIntroKind kind);

} // namespace MechanicIntroTable
