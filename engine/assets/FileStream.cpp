/*
 * Wraps a C stdio file handle that the object owns from construction until its destructor closes
 * it. Both constructors go through one open step, which either sets the handle or leaves it null
 * with a message. The other calls test that handle first and answer -1 or false without it, so a
 * failed open never throws from here.
 */
#include "engine/assets/FileStream.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::assets {

FileStream::FileStream(const std::filesystem::path& path, FileMode mode) : m_Path(path)
{
    // An existing file opened by mode alone is read; the other modes make a file to write.
    Open(mode, mode == FileMode::Open ? FileAccess::Read
                                      : (mode == FileMode::Append ? FileAccess::Write : FileAccess::ReadWrite));
}

// The share and async arguments have no effect. The buffer size is only kept for BufferSize to
// report, with 4096 standing in for zero or less.
FileStream::FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access, FileShare, int bufferSize,
                       bool)
    : m_Path(path), m_BufferSize(bufferSize > 0 ? bufferSize : 4096)
{
    Open(mode, access);
}

FileStream::~FileStream()
{
    if (m_File != nullptr) {
        std::fclose(m_File);
    }
}

void FileStream::Open(FileMode mode, FileAccess access)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(m_Path, error);
    const char* how = nullptr;
    switch (mode) {
    // "r+b" allows writing but keeps the content, whereas "w+b" would empty the file.
    case FileMode::Open: how = access == FileAccess::Read ? "rb" : "r+b"; break;
    case FileMode::CreateNew: how = exists ? nullptr : "w+b"; break;
    case FileMode::Create: how = "w+b"; break;
    case FileMode::OpenOrCreate: how = exists ? (access == FileAccess::Read ? "rb" : "r+b") : "w+b"; break;
    case FileMode::Truncate: how = exists ? "w+b" : nullptr; break;
    case FileMode::Append: how = "ab"; break;
    }
    if (how == nullptr) {
        // Two cases leave no mode string: CreateNew on an existing file and Truncate on a missing
        // one, so existence alone picks the message.
        m_Error = exists ? "the file exists: " + m_Path.string() : "no such file: " + m_Path.string();
        return;
    }
    if (mode == FileMode::Open && !exists) {
        m_Error = "no such file: " + m_Path.string();
        return;
    }
    m_File = std::fopen(m_Path.c_str(), how);
    if (m_File == nullptr) {
        m_Error = "cannot open " + m_Path.string() + ": " + std::strerror(errno);
    }
}

std::int64_t FileStream::Length() const
{
    if (m_File == nullptr) {
        return -1;
    }
    std::error_code error;
    // Asks the file system by path, which leaves the read position untouched.
    const std::uintmax_t size = std::filesystem::file_size(m_Path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

std::int64_t FileStream::Position() const { return m_File == nullptr ? -1 : std::ftell(m_File); }

bool FileStream::Seek(std::int64_t position)
{
    return m_File != nullptr && position >= 0 && std::fseek(m_File, static_cast<long>(position), SEEK_SET) == 0;
}

int FileStream::Read(std::span<std::uint8_t> buffer, int offset, int count)
{
    // The offset is tested before it is subtracted, so the subtraction cannot wrap. With a buffer
    // of 10 and offset 4, a count of 7 exceeds the 6 left and gives -1.
    if (m_File == nullptr || offset < 0 || count < 0 || static_cast<std::size_t>(offset) > buffer.size() ||
        static_cast<std::size_t>(count) > buffer.size() - static_cast<std::size_t>(offset)) {
        return -1;
    }
    return static_cast<int>(std::fread(buffer.data() + offset, 1, static_cast<std::size_t>(count), m_File));
}

} // namespace engine::assets
