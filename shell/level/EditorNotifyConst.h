#pragma once
// The notification ids through which the car-level editor's screens talk to each other on the
// notification bus; PlayLevel starts a play-test of the record it carries.

#include <cstdint>

namespace EditorNotifyConst {

inline constexpr std::uint32_t EditBoard = 10000;
inline constexpr std::uint32_t CloseView = 10001;
/// Open the create-level panel.
inline constexpr std::uint32_t CreateNew = 10002;
/// Open a level (the record as parameter) for editing.
inline constexpr std::uint32_t LoadLevel = 10003;
/// Play-test the record given as parameter.
inline constexpr std::uint32_t PlayLevel = 10004;
/// Open a new level (the record as parameter) for editing.
inline constexpr std::uint32_t AddNewLevel = 10005;
inline constexpr std::uint32_t AIAddNewLevel = 10006;
/// Refresh the level list (also sent after every save).
inline constexpr std::uint32_t RefreshLevel = 10007;
/// Open the previous level.
inline constexpr std::uint32_t LoadBeforeLevel = 10008;
/// Open the next level (optional parameter: automatic mode).
inline constexpr std::uint32_t LoadNextLevel = 10009;
/// Refresh the list and reload the level being edited.
inline constexpr std::uint32_t ReLoadLevelFile = 10010;
inline constexpr std::uint32_t GenerateLevel = 10011;
inline constexpr std::uint32_t EnterStoryMode = 10012;
/// Leave the edit panel for the start panel.
inline constexpr std::uint32_t ExitEditPanel = 10013;

} // namespace EditorNotifyConst
