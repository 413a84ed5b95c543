/*
 * Turns a resource path without extension into text, bytes or JSON, taken from an override held in
 * memory or else from a file under the root folder. LoadBytes and LoadJson build on LoadText,
 * which adds warnings to TryLoadText; that one asks the overrides first, then FindFile and
 * ReadFile. IsSafePath is asked before a resource path is looked up in either place. The root and
 * the overrides are shared behind one mutex, and the loaders copy what they need out of it before
 * they touch the disk.
 */
#include "engine/resources/Resources.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

namespace engine::Resources {

namespace {

// Tried in this order, and the first file found wins: with both 1001.json and 1001.txt in a
// folder, FindFile returns the .json one.
constexpr std::array<std::string_view, 3> kTextExtensions = {".json", ".txt", ".bytes"};

std::mutex g_Mutex;
std::filesystem::path g_Root = "resources";
std::map<std::string, std::string, std::less<>> g_Overrides;

std::optional<std::string> OverrideOf(std::string_view resourcePath)
{
    const std::lock_guard lock(g_Mutex);
    const auto it = g_Overrides.find(resourcePath);
    if (it == g_Overrides.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::filesystem::path RootCopy()
{
    const std::lock_guard lock(g_Mutex);
    return g_Root;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A UTF-8 byte-order mark is not part of the text.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        // Plain char may be signed, and byte 0xEF would then read as -17 and not equal 239, hence
        // the casts above. The size test comes first so that a shorter file is not indexed past
        // its end.
        text.erase(0, 3);
    }
    return text;
}

} // namespace

void SetRoot(const std::filesystem::path& root)
{
    const std::lock_guard lock(g_Mutex);
    g_Root = root;
}

const std::filesystem::path& Root()
{
    const std::lock_guard lock(g_Mutex);
    return g_Root;
}

bool IsSafePath(std::string_view resourcePath)
{
    if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.find('\\') != std::string_view::npos ||
        resourcePath.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound is <= for the sake of a trailing slash: with "a/" the last round starts at 2, the
    // size, where substr still gives an empty part. Only a whole part equal to ".." is refused, so
    // "a/../b" fails and "a..b" passes.
    while (start <= resourcePath.size()) {
        const std::size_t slash = resourcePath.find('/', start);
        const std::string_view part =
            resourcePath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> FindFile(std::string_view resourcePath)
{
    if (!IsSafePath(resourcePath)) {
        return std::nullopt;
    }
    const std::filesystem::path base = RootCopy() / std::filesystem::path(std::string(resourcePath));
    for (const std::string_view extension : kTextExtensions) {
        std::filesystem::path file = base;
        // Appended rather than set with replace_extension, so that a dot in the name survives:
        // "v1.2" becomes "v1.2.json", not "v1.json".
        file += std::string(extension);
        std::error_code ec;
        // The error_code form returns false where the other would throw, so the next extension
        // still gets its turn.
        if (std::filesystem::is_regular_file(file, ec)) {
            return file;
        }
    }
    return std::nullopt;
}

bool Exists(std::string_view resourcePath)
{
    return (IsSafePath(resourcePath) && OverrideOf(resourcePath).has_value()) || FindFile(resourcePath).has_value();
}

void SetOverride(std::string_view resourcePath, std::string text)
{
    const std::lock_guard lock(g_Mutex);
    g_Overrides[std::string(resourcePath)] = std::move(text);
}

void ClearOverrides()
{
    const std::lock_guard lock(g_Mutex);
    g_Overrides.clear();
}

std::optional<std::string> TryLoadText(std::string_view resourcePath)
{
    // An unsafe path skips the overrides here and is then refused by FindFile, so text stored
    // under such a path is not served.
    if (IsSafePath(resourcePath)) {
        if (std::optional<std::string> text = OverrideOf(resourcePath)) {
            return text;
        }
    }
    const auto file = FindFile(resourcePath);
    if (!file) {
        return std::nullopt;
    }
    return ReadFile(*file);
}

std::optional<std::string> LoadText(std::string_view resourcePath)
{
    // Checked here as well as in TryLoadText, whose empty result cannot tell a refused path from a
    // missing resource.
    if (!IsSafePath(resourcePath)) {
        Log::Warning("Resource path refused: \"" + std::string(resourcePath) + "\"");
        return std::nullopt;
    }
    auto text = TryLoadText(resourcePath);
    if (!text) {
        Log::Warning("Resource not found: \"" + std::string(resourcePath) + "\"");
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view resourcePath)
{
    auto text = LoadText(resourcePath);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<Json> LoadJson(std::string_view resourcePath)
{
    auto text = LoadText(resourcePath);
    if (!text) {
        return std::nullopt;
    }
    JsonParseResult parsed = ParseJson(*text);
    if (!parsed.Ok()) {
        Log::Warning("Resource \"" + std::string(resourcePath) + "\" is not JSON: " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

std::vector<std::string> ListNames(std::string_view folder, bool recursive)
{
    // The set sorts the names and merges files that differ only in extension: 1001.json and
    // 1001.txt give one "1001".
    std::set<std::string> names;
    // An empty folder means the root itself; IsSafePath refuses empty paths, so that case is let
    // through first.
    if (!folder.empty() && !IsSafePath(folder)) {
        Log::Warning("Resource folder refused: \"" + std::string(folder) + "\"");
        return {};
    }
    const std::filesystem::path dir = RootCopy() / std::filesystem::path(std::string(folder));
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Warning("Resource folder not found: \"" + std::string(folder) + "\"");
        return {};
    }
    auto add = [&](const std::filesystem::directory_entry& entry) {
        if (!entry.is_regular_file()) {
            return;
        }
        // Named by the entry's own path: a linked file keeps its name, wherever its target lies.
        std::filesystem::path relative = entry.path().lexically_relative(dir);
        relative.replace_extension();
        names.insert(relative.generic_string());
    };
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
            add(entry);
        }
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            add(entry);
        }
    }
    return {names.begin(), names.end()};
}

} // namespace engine::Resources
