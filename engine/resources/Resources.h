#pragma once
// The game's resources by path without extension: "Configs/Ant/1001" is resources/Configs/Ant/1001.json
// (or .txt, .bytes). A missing resource is nothing, with a warning. Paths that climb out of the
// resources folder ("..", absolute) are refused.

#include "engine/json/Json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Resources {

/// Sets the resources folder (the Application does this at start).
void SetRoot(const std::filesystem::path& root);
/// The resources folder.
const std::filesystem::path& Root();

/// The file of a text resource (.json, .txt or .bytes, in that order), or nothing.
std::optional<std::filesystem::path> FindFile(std::string_view resourcePath);
/// True when the text resource exists.
bool Exists(std::string_view resourcePath);
/// The text of a resource; nothing and a warning when it is missing or the path is unsafe.
std::optional<std::string> LoadText(std::string_view resourcePath);
/// The same without the warning, for callers that try several paths.
std::optional<std::string> TryLoadText(std::string_view resourcePath);
/// The bytes of a resource.
std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view resourcePath);
/// A JSON resource; nothing and a warning when it is missing or not JSON.
std::optional<Json> LoadJson(std::string_view resourcePath);
/// Names without extension of the resources directly in a folder ("Configs/Ant" -> "1001", ...), or
/// of every resource below it ("Sub/Name") when recursive; sorted, each name once.
std::vector<std::string> ListNames(std::string_view folder, bool recursive = false);
/// True for a relative path that stays inside the resources folder.
bool IsSafePath(std::string_view resourcePath);

/// Serves text in place of a text resource's file (which need not exist) until cleared: a run's
/// options that change a shipped setting without writing it (antgame --server). Exists, TryLoadText
/// and the readers on them see it; FindFile and ListNames see only files.
void SetOverride(std::string_view resourcePath, std::string text);
/// Drops every override.
void ClearOverrides();

} // namespace engine::Resources
