#pragma once
// A file stream in the shape the asset-package library reads bundles through: open by path and mode,
// Read(buffer, offset, count) that returns how many bytes it delivered (0 at the end of the file).
// Decryption hooks derive from it to unscramble what they deliver.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace engine::assets {

enum class FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };
enum class FileShare { None = 0, Read = 1, Write = 2, ReadWrite = 3 };

/// A plain file stream.
class FileStream {
public:
    FileStream(const std::filesystem::path& path, FileMode mode);
    FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access, FileShare share, int bufferSize,
               bool useAsync);
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// False when the file could not be opened (Error says why).
    bool IsOpen() const { return m_File != nullptr; }
    const std::string& Error() const { return m_Error; }
    const std::filesystem::path& Path() const { return m_Path; }
    int BufferSize() const { return m_BufferSize; }
    /// Bytes in the file; -1 when closed.
    std::int64_t Length() const;
    /// Where the next read starts.
    std::int64_t Position() const;
    bool Seek(std::int64_t position);

    /// Fills buffer from offset with at most count bytes of the file; returns the number delivered (0 at
    /// the end of the file), -1 when closed or when offset and count do not fit the buffer.
    virtual int Read(std::span<std::uint8_t> buffer, int offset, int count);

private:
    void Open(FileMode mode, FileAccess access);

    std::filesystem::path m_Path;
    std::FILE* m_File = nullptr;
    std::string m_Error;
    int m_BufferSize = 4096;
};

} // namespace engine::assets
