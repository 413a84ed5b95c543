#pragma once
// gzip over zlib. Decompression stops at a size limit, so a hostile or broken download cannot fill
// memory; zlib-wrapped data is accepted as well.

#include "engine/crypto/Bytes.h"

#include <optional>

namespace engine::Gzip {

/// Default ceiling on decompressed size: 64 MiB.
inline constexpr std::size_t kDefaultLimit = 64u * 1024u * 1024u;

/// gzip-compresses data.
Bytes Compress(const Bytes& data);
/// The inflated bytes; nothing and a warning for damaged data or output beyond maxBytes.
std::optional<Bytes> Decompress(const Bytes& data, std::size_t maxBytes = kDefaultLimit);

} // namespace engine::Gzip
