#include "apps/antdesign/InputFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace InputFile {

std::optional<std::uintmax_t> Check(const std::string& path, std::uintmax_t maxBytes, std::string_view tooLargeNote,
                                    std::string& error)
{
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
        error = path + ": larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
        error += tooLargeNote;
        return std::nullopt;
    }
    return size;
}

} // namespace InputFile
