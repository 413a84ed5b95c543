#pragma once
// The hooks a package is opened with: how the library reads each scrambled bundle (from a file offset,
// through a stream that unscrambles, or from memory the hook fills), and, for host play, whether a
// file ships inside the app.

#include "engine/assets/FileStream.h"
#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine::assets {

/// The bundle the library is about to read.
struct DecryptFileInfo {
    std::string BundleName;
    /// The bundle file's path.
    std::string FileLoadPath;
};

/// What a hook raises for a form it does not serve; the library fails that bundle with its message.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The decryption hook of a package.
class IDecryptionServices {
public:
    virtual ~IDecryptionServices() = default;
    /// Where the bundle's data begins in its file (offset form).
    virtual std::uint64_t LoadFromFileOffset(const DecryptFileInfo& fileInfo) = 0;
    /// The bundle's plain bytes (memory form).
    virtual Bytes LoadFromMemory(const DecryptFileInfo& fileInfo) = 0;
    /// A stream that delivers the bundle's plain bytes (stream form).
    virtual std::unique_ptr<FileStream> LoadFromStream(const DecryptFileInfo& fileInfo) = 0;
    /// The size of the buffer through which the library reads a stream.
    virtual std::uint32_t GetManagedReadBufferSize() = 0;
};

/// The host-play hook that tells whether a file ships inside the app.
class IQueryServices {
public:
    virtual ~IQueryServices() = default;
    virtual bool QueryStreamingAssets(const std::string& fileName) = 0;
};

} // namespace engine::assets
