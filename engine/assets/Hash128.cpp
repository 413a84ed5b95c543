/*
 * Makes 128-bit hashes from data or from hex text and turns them back into text.
 */
#include "engine/assets/Hash128.h"

#include "engine/crypto/Crypto.h"
#include "engine/text/Parse.h"

#include <algorithm>

namespace engine::assets {

Hash128 Hash128::Of(const Bytes& data)
{
    const Bytes digest = Crypto::Md5(data);
    std::array<std::uint8_t, 16> bytes{};
    // Copies at most 16 bytes; a shorter digest would leave zeros at the end.
    std::copy_n(digest.begin(), std::min<std::size_t>(digest.size(), bytes.size()), bytes.begin());
    return Hash128(bytes);
}

std::optional<Hash128> Hash128::Parse(std::string_view text)
{
    if (text.size() != 32) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first digit of a pair is the high half: "a5" gives 10 * 16 + 5 = 165.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Hash128(bytes);
}

std::string Hash128::ToString() const { return ToHex(Bytes(m_Bytes.begin(), m_Bytes.end())); }

bool Hash128::IsValid() const
{
    // One non-zero byte is enough, as all zero stands for no hash.
    return std::any_of(m_Bytes.begin(), m_Bytes.end(), [](std::uint8_t b) { return b != 0; });
}

} // namespace engine::assets
