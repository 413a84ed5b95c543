#pragma once
// The decryption hook of the packaged asset set: offset bundles begin at byte 32 of their file, stream
// bundles are read through BundleStream, the memory form is not served, and streams are read through a
// 1024-byte buffer. Stateless.

#include "engine/assets/DecryptionServices.h"

class GameDecryptionServices : public engine::assets::IDecryptionServices {
public:
    /// 32: the 32 bytes before a bundle's data are skipped.
    std::uint64_t LoadFromFileOffset(const engine::assets::DecryptFileInfo& fileInfo) override;
    /// Raises engine::assets::NotImplementedError.
    engine::Bytes LoadFromMemory(const engine::assets::DecryptFileInfo& fileInfo) override;
    /// A BundleStream on the file, opening an existing file.
    std::unique_ptr<engine::assets::FileStream>
    LoadFromStream(const engine::assets::DecryptFileInfo& fileInfo) override;
    /// 1024.
    std::uint32_t GetManagedReadBufferSize() override;
};
