#pragma once
// A 128-bit content hash (the MD5 of a bundle file's bytes), with its text form of 32 lower-case hex
// digits.

#include "engine/crypto/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::assets {

/// 16 bytes; all zero means "no hash".
class Hash128 {
public:
    Hash128() = default;
    explicit Hash128(const std::array<std::uint8_t, 16>& bytes) : m_Bytes(bytes) {}

    /// The MD5 of the bytes.
    static Hash128 Of(const Bytes& data);
    /// From 32 hex digits (either case); nothing for anything else.
    static std::optional<Hash128> Parse(std::string_view text);

    /// 32 lower-case hex digits.
    std::string ToString() const;
    bool IsValid() const;
    const std::array<std::uint8_t, 16>& Data() const { return m_Bytes; }

    friend bool operator==(const Hash128&, const Hash128&) = default;

private:
    std::array<std::uint8_t, 16> m_Bytes{};
};

} // namespace engine::assets
