/*
 * Opens a bundle as an ordinary file stream and undoes a one-byte XOR on the data as it is read.
 * The key comes from a JSON setting and is shared by all streams of the process.
 */
#include "services/content/BundleStream.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

std::optional<std::uint8_t> BundleStream::ReadKeySetting()
{
    const std::optional<engine::Json> json = engine::Resources::LoadJson(kSettingPath);
    const engine::Json* key = json ? engine::FindMember(*json, "Key") : nullptr;
    // The range is checked before narrowing: 300 cast to a byte would silently become 44.
    if (key == nullptr || !key->is_number_integer() || key->get<std::int64_t>() < 0 || key->get<std::int64_t>() > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(key->get<std::int64_t>());
}

std::uint8_t BundleStream::KEY()
{
    // The static initialiser runs once, so the setting is loaded and a failure logged a single
    // time.
    static const std::uint8_t key = [] {
        const std::optional<std::uint8_t> read = ReadKeySetting();
        if (!read) {
            engine::Log::Error(std::string("BundleStream: the setting ") + kSettingPath +
                               " has no \"Key\" from 0 to 255; stream bundles will not read");
        }
        return read.value_or(0);
    }();
    return key;
}

BundleStream::BundleStream(const std::filesystem::path& path, engine::assets::FileMode mode) : FileStream(path, mode) {}

BundleStream::BundleStream(const std::filesystem::path& path, engine::assets::FileMode mode,
                           engine::assets::FileAccess access, engine::assets::FileShare share, int bufferSize,
                           bool useAsync)
    : FileStream(path, mode, access, share, bufferSize, useAsync)
{}

int BundleStream::Read(std::span<std::uint8_t> buffer, int offset, int count)
{
    const int read = FileStream::Read(buffer, offset, count);
    const std::uint8_t key = KEY();
    // XOR does not depend on the file position, so reads may start anywhere. With key 0x5A, 0x3C
    // becomes 0x66. A read of 0 bytes changes nothing.
    for (int i = 0; i < read; ++i) {
        buffer[static_cast<std::size_t>(offset + i)] ^= key;
    }
    return read;
}
