/*
 * Converts bytes to padded Base64 text and back, packing three bytes into a 24-bit number that is
 * read as four 6-bit characters. Decode's lookup table is built from Encode's alphabet at compile
 * time, so the two directions cannot disagree. Decode skips blanks and returns nullopt for a wrong
 * length, a foreign character or misplaced padding.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace engine::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeTable()
{
    std::array<int, 256> table{};
    for (int& v : table) {
        v = -1;
    }
    // Stops at 64 to leave out the string's terminating null. '=' also keeps -1, which is why
    // Decode tests for it before the lookup.
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}

constexpr std::array<int, 256> kTable = MakeTable();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string Encode(const Bytes& data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One byte left fills two characters, the second padded with zero bits: "M" (0x4D) gives 19
    // and 16, so "TQ==".
    if (i + 1 == data.size()) {
        const std::uint32_t n = std::uint32_t{data[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string EncodeText(std::string_view text) { return Encode(ToBytes(text)); }

std::optional<Bytes> Decode(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (!IsBlank(c)) {
            compact += c;
        }
    }
    // Empty or all-blank text passes and decodes to empty Bytes, not nullopt.
    if (compact.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!compact.empty() && compact.back() == '=') {
        ++padding;
        if (compact.size() >= 2 && compact[compact.size() - 2] == '=') {
            ++padding;
        }
    }
    Bytes out;
    out.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        const bool last = i + 4 == compact.size();
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = compact[i + k];
            int value = 0;
            // Padding counts at most two trailing '=', so "a===" fails at k = 1 and "ab=c", with a
            // padding of 0, at k = 2. An accepted '=' adds six zero bits, keeping the shifts below
            // aligned.
            if (c == '=') {
                // Padding only at the very end.
                if (!last || k < 4 - padding) {
                    return std::nullopt;
                }
            } else {
                value = kTable[static_cast<unsigned char>(c)];
                if (value < 0) {
                    return std::nullopt;
                }
            }
            n = (n << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        // "TQ==" has a padding of 2 and yields just the first byte; one '=' yields two.
        if (!last || padding < 2) {
            out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
        }
        if (!last || padding < 1) {
            out.push_back(static_cast<std::uint8_t>(n & 0xFF));
        }
    }
    // Spare bits of the last character before the padding are dropped, whatever they hold.
    return out;
}

} // namespace engine::Base64
