#pragma once
// The bundle container: named assets of a few data kinds in one file. Data only: nothing in a bundle
// is ever run. Layout (little-endian):
//
//   "ANTB"  u32 format version (1)  u32 entry count
//   per entry: u8 kind  u16 name length  name (UTF-8)  u32 data length  data
//
// Reading checks every length against the file, refuses repeated names and trailing bytes, and never
// reads past the end.

#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

/// What an asset of a bundle holds.
enum class AssetKind : std::uint8_t {
    Text = 0,     ///< UTF-8 text (tables, configurations)
    Bytes = 1,    ///< any bytes
    Template = 2, ///< an object template (the engine's template JSON)
    Sprite = 3,   ///< a sprite description (the sprite JSON of a sprite resource)
    Manifest = 4, ///< a bundle manifest (names, dependencies, content hashes)
};

/// "Text", "Bytes", "Template", "Sprite", "Manifest".
std::string_view AssetKindName(AssetKind kind);
/// The kind of a name as AssetKindName writes it.
std::optional<AssetKind> AssetKindFromName(std::string_view name);
/// The kind a source file's name implies: "*.prefab.json" Template, "*.sprite.json" Sprite, "*.json" and
/// "*.txt" Text, anything else Bytes.
AssetKind AssetKindOfFile(std::string_view fileName);
/// The asset name of a source file: its name without those extensions ("HundredRaceStatus").
std::string AssetNameOfFile(std::string_view fileName);

/// One asset of a bundle.
struct BundleEntry {
    std::string name;
    AssetKind kind = AssetKind::Bytes;
    Bytes data;
};

namespace BundleFile {

inline constexpr std::uint32_t kFormatVersion = 1;
/// The longest asset name and the most assets a bundle may hold.
inline constexpr std::size_t kMaxNameBytes = 1024;
inline constexpr std::size_t kMaxEntries = 100000;

/// The container's bytes; nothing (error set) for a repeated or too long name.
std::optional<Bytes> Write(const std::vector<BundleEntry>& entries, std::string& error);
/// The entries of a container; nothing (error set) when the bytes are not one.
std::optional<std::vector<BundleEntry>> Read(const Bytes& bytes, std::string& error);

} // namespace BundleFile

} // namespace engine::assets
