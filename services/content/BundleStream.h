#pragma once
// A file stream over one stream-packed bundle of the packaged asset set: it reads like a plain file
// stream and XORs every byte it delivered with the one-byte bundle key. That keeps the bundles from
// reading as plain data at a glance; it is obfuscation, not protection. The key is the setting "Key" of
// "App/BundleStreamConfig" (the packaging command reads the same setting), fixed at first use.

#include "engine/assets/FileStream.h"

#include <cstdint>
#include <optional>

/// The unscrambling bundle stream.
class BundleStream : public engine::assets::FileStream {
public:
    static constexpr const char* kSettingPath = "App/BundleStreamConfig";

    /// The bundle key; 0 (no scramble) with an error line when the setting cannot be read.
    static std::uint8_t KEY();
    /// The setting's key, or nothing when it is missing or not a byte (read anew each time).
    static std::optional<std::uint8_t> ReadKeySetting();

    BundleStream(const std::filesystem::path& path, engine::assets::FileMode mode);
    BundleStream(const std::filesystem::path& path, engine::assets::FileMode mode, engine::assets::FileAccess access,
                 engine::assets::FileShare share, int bufferSize, bool useAsync);

    /// Reads like a plain file stream, then XORs exactly the bytes this read delivered.
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
};
