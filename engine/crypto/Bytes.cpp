/*
 * Copies text into byte buffers and back byte for byte, and spells bytes as hex.
 */
#include "engine/crypto/Bytes.h"

namespace engine {

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ToHex(const Bytes& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High half first: 0x0A gives "0a", so leading zeros are kept.
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

} // namespace engine
