/*
 * Tells the asset library how to open a bundle in each storage form: a fixed skip for offset
 * bundles, an error for memory loading, and a new unscrambling stream on the given path for stream
 * bundles.
 */
#include "services/content/GameDecryptionServices.h"

#include "services/content/BundleStream.h"

std::uint64_t GameDecryptionServices::LoadFromFileOffset(const engine::assets::DecryptFileInfo&) { return 32; }

engine::Bytes GameDecryptionServices::LoadFromMemory(const engine::assets::DecryptFileInfo&)
{
    throw engine::assets::NotImplementedError("The method or operation is not implemented.");
}

std::unique_ptr<engine::assets::FileStream>
GameDecryptionServices::LoadFromStream(const engine::assets::DecryptFileInfo& fileInfo)
{
    return std::make_unique<BundleStream>(fileInfo.FileLoadPath, engine::assets::FileMode::Open);
}

std::uint32_t GameDecryptionServices::GetManagedReadBufferSize() { return 1024; }
