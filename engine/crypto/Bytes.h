#pragma once
// Byte buffers for the codecs and ciphers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A buffer of bytes.
using Bytes = std::vector<std::uint8_t>;

/// The bytes of a text (UTF-8 as it is stored).
Bytes ToBytes(std::string_view text);
/// The bytes as a text, unchanged.
std::string ToText(const Bytes& bytes);
/// Lower-case hex ("0a1b...").
std::string ToHex(const Bytes& bytes);

} // namespace engine
