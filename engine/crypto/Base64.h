#pragma once
// Base64 (standard alphabet, '=' padding). The decoder ignores blanks and, like the runtime the game's
// data was made with, accepts a last character whose unused low bits are not zero ("...VdE==").

#include "engine/crypto/Bytes.h"

#include <optional>

namespace engine::Base64 {

std::string Encode(const Bytes& data);
/// Encodes a text's bytes.
std::string EncodeText(std::string_view text);
/// The bytes, or nothing (with no log: callers decide) for a malformed text.
std::optional<Bytes> Decode(std::string_view text);

} // namespace engine::Base64
