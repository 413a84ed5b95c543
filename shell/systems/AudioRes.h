/*
 * Compile-time text constants, each spelled exactly like its identifier. AudioSystem joins a name
 * to its folder prefix to get the resource path, and uses the bare name as the key under which it
 * remembers a playing sound. Play and stop requests for one sound must therefore carry the same
 * text, upper and lower case included.
 */
#pragma once
// The clip names of the game's sounds; the clip is the resource "Audio/" + name.

namespace AudioRes {

// A value holds no folder of its own, since the prefix is added when it is played: "BGMHome"
// becomes "Audio/BGMHome", while "Audio/BGMHome" would become "Audio/Audio/BGMHome".
inline constexpr const char* BGMHome = "BGMHome";
inline constexpr const char* BGMGame = "BGMGame";
inline constexpr const char* ButtonClick = "ButtonClick";
inline constexpr const char* Touch = "Touch";
inline constexpr const char* LevelStart = "LevelStart";
inline constexpr const char* LevelFail = "LevelFail";
inline constexpr const char* LevelComplete = "LevelComplete";
inline constexpr const char* TapUnit = "TapUnit";
inline constexpr const char* Combo1 = "Combo1";
inline constexpr const char* Combo2 = "Combo2";
inline constexpr const char* Combo3 = "Combo3";
inline constexpr const char* WinStar1 = "WinStar1";
inline constexpr const char* WinStar2 = "WinStar2";
inline constexpr const char* WinStar3 = "WinStar3";
inline constexpr const char* PropClock = "PropClock";
inline constexpr const char* RocketRelease = "RocketRelease";
inline constexpr const char* RocketHit = "RocketHit";
inline constexpr const char* OpenChest = "OpenChest";
inline constexpr const char* AddBox = "AddBox";
inline constexpr const char* AddHole = "AddHole";
inline constexpr const char* BoxClose = "BoxClose";
inline constexpr const char* BoxMove = "BoxMove";
inline constexpr const char* BrokeBoard = "BrokeBoard";
inline constexpr const char* Magnet = "Magnet";
inline constexpr const char* Relife = "Relife";
inline constexpr const char* ScrewClick = "ScrewClick";
inline constexpr const char* BossLevel = "BossLevel";
inline constexpr const char* Boom = "Boom";
inline constexpr const char* ChainBroke = "ChainBroke";
inline constexpr const char* IceBroke = "IceBroke";
inline constexpr const char* LockOpen = "LockOpen";
inline constexpr const char* RopeBroke = "RopeBroke";

} // namespace AudioRes
