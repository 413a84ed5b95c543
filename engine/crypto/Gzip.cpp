/*
 * Compresses a buffer in a single zlib call, and inflates one in fixed chunks because the final
 * size is not known beforehand. Each call sets up its own stream and ends it on every path once it
 * has started, so nothing is shared between calls.
 */
#include "engine/crypto/Gzip.h"

#include "engine/log/Log.h"

#include <zlib.h>

namespace engine::Gzip {

Bytes Compress(const Bytes& data)
{
    z_stream stream{};
    // 15 window bits + 16 asks for a gzip header.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Log::Error("Gzip: cannot start compression");
        return {};
    }
    // deflateBound is the worst case for this input, so one deflate call with Z_FINISH can finish
    // the stream; any result but Z_STREAM_END is a failure.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    // zlib's next_in is not const by default, but deflate only reads from it.
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) {
        Log::Error("Gzip: compression failed");
        return {};
    }
    out.resize(produced);
    return out;
}

std::optional<Bytes> Decompress(const Bytes& data, std::size_t maxBytes)
{
    z_stream stream{};
    // 15 window bits + 32 detects a gzip or zlib header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        Log::Error("Gzip: cannot start decompression");
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    Bytes out;
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&stream);
            // zlib sets no message when it merely runs out of input, hence the fallback text.
            Log::Warning("Gzip: damaged data (" + std::string(stream.msg != nullptr ? stream.msg : "truncated") + ")");
            return std::nullopt;
        }
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // Checked before the chunk is appended, so out never grows past maxBytes. With a limit of
        // 20000, a first full chunk of 16384 fits and a second, making 32768, is refused; exactly
        // maxBytes passes.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&stream);
            Log::Warning("Gzip: data inflates beyond the limit of " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            Log::Warning("Gzip: damaged data (truncated)");
            return std::nullopt;
        }
    }
    inflateEnd(&stream);
    return out;
}

} // namespace engine::Gzip
