/*
 * Converts between a list of named assets and one flat little-endian byte container, and derives
 * an asset's kind and name from a source file's name. Writing checks the limits entry by entry
 * while appending to the output, so a refused entry discards what was built so far. Reading moves
 * a cursor over the input in the same field order the writer uses, and checks that each field lies
 * within the bytes before using it. The kind names sit in one table indexed by the enum value,
 * which serves the lookup in both directions.
 */
#include "engine/assets/BundleFile.h"

#include <algorithm>
#include <array>
#include <set>

namespace engine::assets {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'A', 'N', 'T', 'B'};

// Indexed by the numeric value of AssetKind, so the order must match the enum, and a new kind
// needs its name at the matching position.
constexpr std::array<std::string_view, 5> kKindNames{"Text", "Bytes", "Template", "Sprite", "Manifest"};

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test comes first, because the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Lowest byte first: 0x0102 is stored as 02 01.
void PutU16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
    }
}

// A bounded reader over the container's bytes.
class Cursor {
public:
    explicit Cursor(const Bytes& bytes) : m_Bytes(bytes) {}
    // Hands out a pointer into the bytes rather than a copy, so it is good only while they stay
    // alive and unchanged. On failure neither the offset nor the caller's pointer moves.
    bool Take(std::size_t count, const std::uint8_t*& at)
    {
        // Compares count with what is left instead of adding it to the offset, so a huge length
        // from the file cannot wrap. The offset never passes the size, so the subtraction cannot
        // wrap either.
        if (m_Bytes.size() - m_Offset < count) {
            return false;
        }
        at = m_Bytes.data() + m_Offset;
        m_Offset += count;
        return true;
    }
    bool U8(std::uint8_t& value)
    {
        const std::uint8_t* at = nullptr;
        if (!Take(1, at)) {
            return false;
        }
        value = at[0];
        return true;
    }
    bool U16(std::uint16_t& value)
    {
        const std::uint8_t* at = nullptr;
        if (!Take(2, at)) {
            return false;
        }
        // Bytes 02 01 give 0x02 | 0x0100 = 0x0102.
        value = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        const std::uint8_t* at = nullptr;
        if (!Take(4, at)) {
            return false;
        }
        // Each byte is widened to unsigned before its shift, since a plain int shifted by 24 could
        // run into the sign bit.
        value = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
        return true;
    }
    bool AtEnd() const { return m_Offset == m_Bytes.size(); }
    std::size_t Offset() const { return m_Offset; }

private:
    // Held by reference: the bytes must outlive the cursor.
    const Bytes& m_Bytes;
    std::size_t m_Offset = 0;
};

} // namespace

std::string_view AssetKindName(AssetKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < kKindNames.size() ? kKindNames[index] : std::string_view("Unknown");
}

std::optional<AssetKind> AssetKindFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) {
            return static_cast<AssetKind>(i);
        }
    }
    return std::nullopt;
}

AssetKind AssetKindOfFile(std::string_view fileName)
{
    // The two-part endings are tested before ".json", which they also end with; in the other order
    // every template and sprite would become Text.
    if (EndsWith(fileName, ".prefab.json")) {
        return AssetKind::Template;
    }
    if (EndsWith(fileName, ".sprite.json")) {
        return AssetKind::Sprite;
    }
    if (EndsWith(fileName, ".json") || EndsWith(fileName, ".txt")) {
        return AssetKind::Text;
    }
    return AssetKind::Bytes;
}

std::string AssetNameOfFile(std::string_view fileName)
{
    if (const std::size_t slash = fileName.find_last_of('/'); slash != std::string_view::npos) {
        fileName.remove_prefix(slash + 1);
    }
    for (const std::string_view suffix : {".prefab.json", ".sprite.json"}) {
        if (EndsWith(fileName, suffix)) {
            return std::string(fileName.substr(0, fileName.size() - suffix.size()));
        }
    }
    // Only the last extension goes, so "table.v2.json" gives "table.v2". A name whose only dot
    // comes first, such as ".config", is kept whole rather than becoming empty.
    const std::size_t dot = fileName.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot));
}

namespace BundleFile {

std::optional<Bytes> Write(const std::vector<BundleEntry>& entries, std::string& error)
{
    if (entries.size() > kMaxEntries) {
        error = "too many assets";
        return std::nullopt;
    }
    Bytes out(kMagic.begin(), kMagic.end());
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    std::set<std::string, std::less<>> names;
    for (const BundleEntry& entry : entries) {
        // The upper limit also keeps the cast of the name length to 16 bits lossless.
        if (entry.name.empty() || entry.name.size() > kMaxNameBytes) {
            error = "an asset name must have 1 to " + std::to_string(kMaxNameBytes) + " bytes: \"" + entry.name + "\"";
            return std::nullopt;
        }
        if (!names.insert(entry.name).second) {
            error = "the asset name \"" + entry.name + "\" is repeated";
            return std::nullopt;
        }
        // The length field has 32 bits, so a larger size would be cut by the cast below.
        if (entry.data.size() > 0xffffffffu) {
            error = "the asset \"" + entry.name + "\" is larger than 4 GiB";
            return std::nullopt;
        }
        // The order of these fields is the file layout; Read must take them in the same order.
        out.push_back(static_cast<std::uint8_t>(entry.kind));
        PutU16(out, static_cast<std::uint16_t>(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        PutU32(out, static_cast<std::uint32_t>(entry.data.size()));
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

std::optional<std::vector<BundleEntry>> Read(const Bytes& bytes, std::string& error)
{
    Cursor cursor(bytes);
    const std::uint8_t* magic = nullptr;
    // Take runs first, so the comparison is reached only when four bytes are there.
    if (!cursor.Take(kMagic.size(), magic) || !std::equal(kMagic.begin(), kMagic.end(), magic)) {
        error = "not a bundle (no \"ANTB\" mark)";
        return std::nullopt;
    }
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!cursor.U32(version) || !cursor.U32(count)) {
        error = "the bundle header is cut short";
        return std::nullopt;
    }
    if (version != kFormatVersion) {
        error = "bundle format version " + std::to_string(version) + " is not known";
        return std::nullopt;
    }
    // Checked before the loop, so an absurd count is reported as such and not as a container cut
    // short.
    if (count > kMaxEntries) {
        error = "the bundle claims " + std::to_string(count) + " assets";
        return std::nullopt;
    }
    std::vector<BundleEntry> entries;
    std::set<std::string, std::less<>> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Built before the entry's fields are read, so a message points at the start of the entry.
        // The first one starts at byte 12, after the mark, the version and the count.
        const std::string where = " (asset " + std::to_string(i) + " at byte " + std::to_string(cursor.Offset()) + ")";
        std::uint8_t kind = 0;
        std::uint16_t nameLength = 0;
        const std::uint8_t* name = nullptr;
        std::uint32_t dataLength = 0;
        const std::uint8_t* data = nullptr;
        // The order of the tests matters: each length has to be read before the Take that uses it,
        // and the first failure stops the rest.
        if (!cursor.U8(kind) || !cursor.U16(nameLength) || !cursor.Take(nameLength, name) || !cursor.U32(dataLength) ||
            !cursor.Take(dataLength, data)) {
            error = "the bundle is cut short" + where;
            return std::nullopt;
        }
        if (nameLength > kMaxNameBytes) {
            error = "an asset name of " + std::to_string(nameLength) + " bytes" + where;
            return std::nullopt;
        }
        // Relies on Manifest being the highest value and on there being no gaps; a kind added
        // after it must take its place here.
        if (kind > static_cast<std::uint8_t>(AssetKind::Manifest)) {
            error = "unknown asset kind " + std::to_string(kind) + where;
            return std::nullopt;
        }
        BundleEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(name), nameLength);
        if (entry.name.empty() || !names.insert(entry.name).second) {
            error = "an empty or repeated asset name \"" + entry.name + "\"" + where;
            return std::nullopt;
        }
        entry.kind = static_cast<AssetKind>(kind);
        entry.data.assign(data, data + dataLength);
        entries.push_back(std::move(entry));
    }
    if (!cursor.AtEnd()) {
        error = "bytes after the last asset";
        return std::nullopt;
    }
    return entries;
}

} // namespace BundleFile

} // namespace engine::assets
