/*
 * Reads a named file or standard input into memory under a size limit and reports failures as
 * one-line messages. ReadAll is the way in: files go through Check first, standard input cannot,
 * and both then share ReadBounded and a final size test. The InTaken flag in CommandIo makes
 * standard input usable once per command.
 */
#include "apps/antdesign/InputFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace InputFile {

std::optional<std::uintmax_t> Check(const std::string& path, std::uintmax_t maxBytes, std::string_view tooLargeNote,
                                    std::string& error)
{
    // The error_code overloads keep file system failures from throwing, so they come back as
    // messages.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = path + ": no such file";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = path + ": not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > maxBytes) {
        // The limit is shown in whole MiB: 134217728 bytes prints as 128.
        error = path + ": larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
        error += tooLargeNote;
        return std::nullopt;
    }
    return size;
}

std::string DisplayName(const std::string& path)
{
    return path == StandardInput ? std::string("standard input") : path;
}

namespace {

// Reads up to maxBytes + 1 bytes, so that a longer stream shows as too long without being read whole.
bool ReadBounded(std::istream& in, std::uintmax_t maxBytes, std::string& text)
{
    char buffer[64 * 1024];
    // The size is tested before each block, so the text can pass the limit by at most one 64 KiB
    // buffer. The last read usually comes up short and sets the fail bit, but gcount still gives
    // the bytes it delivered. Only bad() counts as an error, so an empty stream succeeds with
    // empty text.
    while (in && text.size() <= maxBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return !in.bad();
}

} // namespace

std::optional<std::string> ReadAll(const std::string& path, std::uintmax_t maxBytes, std::string_view tooLargeNote,
                                   CommandIo& io, std::string& error)
{
    std::string text;
    if (path == StandardInput) {
        if (io.In == nullptr || io.InTaken) {
            error = "standard input: can be read only once";
            return std::nullopt;
        }
        // Set before reading, so a failed attempt uses up the stream as well.
        io.InTaken = true;
        if (!ReadBounded(*io.In, maxBytes, text)) {
            error = "standard input: cannot be read";
            return std::nullopt;
        }
    } else {
        if (!Check(path, maxBytes, tooLargeNote, error)) {
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in || !ReadBounded(in, maxBytes, text)) {
            error = path + ": cannot be read";
            return std::nullopt;
        }
    }
    // The only size test for standard input, and for files a second one in case the file grew
    // after Check.
    if (text.size() > maxBytes) {
        error = DisplayName(path) + ": larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
        error += tooLargeNote;
        return std::nullopt;
    }
    return text;
}

} // namespace InputFile
