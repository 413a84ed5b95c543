/*
 * Loads level files under size and shape limits, and writes them so that a failed write does not
 * damage the old file. Load passes the text from InputFile through the JSON reader and then the
 * limits. Write serialises a level, hands it to WriteFile or prints it, and only then validates
 * it. WriteFile resolves links, fills a temporary file beside the target and renames it into
 * place.
 */
#include "apps/antdesign/LevelFiles.h"

#include "apps/antdesign/InputFile.h"

#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/level/LevelValidator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace LevelFiles {

std::string OneLine(std::string text)
{
    for (char& ch : text) {
        if (ch == '\n' || ch == '\r') {
            ch = ' ';
        }
    }
    return text;
}

std::optional<std::string> PictureTooLarge(std::int64_t rows, std::int64_t cols)
{
    return AntLevelLimits::PictureTooLarge(rows, cols);
}

std::optional<AntLevelConfig> Load(const std::string& path, CommandIo& io, std::string& error)
{
    const std::string name = InputFile::DisplayName(path);
    const std::optional<std::string> text = InputFile::ReadAll(path, MaxFileBytes, ", not a level file", io, error);
    if (!text) {
        return std::nullopt;
    }
    AntLevelReadResult read = AntLevelJson::Read(*text);
    if (!read.Level) {
        error = name + ": " + OneLine(read.Error);
        return std::nullopt;
    }
    const AntLevelConfig& level = *read.Level;
    // The limits are applied to the parsed record because a small file can still declare a huge
    // picture.
    if (const auto tooLarge = PictureTooLarge(level.pixelRows, level.pixelCols)) {
        error = name + ": " + *tooLarge;
        return std::nullopt;
    }
    if (const auto tooWide = AntLevelLimits::TooManyColumns(level.boxColumns)) {
        error = name + ": " + *tooWide;
        return std::nullopt;
    }
    // Warnings wait until every check has passed, so a refused file yields its one error and no
    // warnings.
    for (const std::string& warning : read.Warnings) {
        io.Err << "antdesign: warning: " << name << ": " << OneLine(warning) << "\n";
    }
    // The move is spelled out because a member of a local is not moved implicitly; level refers to
    // the same object and must not be used after this.
    return std::move(read.Level);
}

std::ostream& ReportStream(const std::optional<std::string>& outPath, CommandIo& io)
{
    return outPath ? io.Out : io.Err;
}

namespace {

// The file a chain of symbolic links ends at (the path itself when it is none).
fs::path FollowLinks(const fs::path& path, std::string& error)
{
    fs::path at = path;
    // The bound ends a cycle of links: a chain of 39 still resolves, a longer one is refused. A
    // path that does not exist is not a link, so it is returned as it is and can become a new
    // file.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            return at;
        }
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) {
            error = path.string() + ": cannot be written (" + ec.message() + ")";
            return {};
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    error = path.string() + ": cannot be written (too many symbolic links)";
    return {};
}

} // namespace

bool WriteFile(const std::string& path, const std::string& text, std::string& error)
{
    // Resolved first because rename would otherwise replace the link itself instead of the file it
    // names.
    const fs::path target = FollowLinks(path, error);
    if (target.empty()) {
        return false;
    }
    std::error_code ec;
    // Taken before anything is written, as its permissions are needed again just before the
    // rename.
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = path + ": not a regular file; --out writes only to one, or to a new file";
        return false;
    }
    // One name per target: a temporary file left by an interrupted write is ours to replace.
    const fs::path temp = target.parent_path() / (target.filename().string() + ".antdesign-tmp");
    fs::remove(temp, ec);
    // A new file of our own, never whatever might have been put at that name meanwhile.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": cannot be written";
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        // A write may take only part of the text: if 6 of 10 bytes go out, the next round offers
        // the remaining 4. An interrupted call is repeated, and a return of zero or another error
        // ends the loop as a failure.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // The close stands first in the condition so that the descriptor is released even after a
    // failed write; an error reported by close also counts as a failure.
    written = ::close(fd) == 0 && written;
    if (!written) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        error = path + ": cannot be written";
        return false;
    }
    // The temporary file was created with mode 0644 less the umask, so a replaced file's own
    // permissions are copied over. A new file keeps the created ones.
    if (fs::exists(status)) {
        fs::permissions(temp, status.permissions(), ec);
    }
    // The rename swaps the complete file in as one step, so a reader of the target finds either
    // the old text or the new.
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        error = path + ": cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

int Write(const AntLevelConfig& level, const std::optional<std::string>& outPath, const std::string& what,
          CommandIo& io)
{
    const std::string text = AntLevelJson::Write(level);
    if (outPath) {
        std::string error;
        if (!WriteFile(*outPath, text, error)) {
            io.Err << "antdesign: " << error << "\n";
            return ExitCode::BadInput;
        }
    } else {
        io.Out << text << "\n";
    }
    std::ostream& report = ReportStream(outPath, io);
    // Validation follows the write, so a level that fails it is already in the file or on the
    // output; the FAIL line and exit code are what tell the caller.
    const LevelValidationResult verdict = LevelValidator::Validate(level);
    if (!verdict.Ok) {
        report << "FAIL " << OneLine(verdict.Reason.value_or("")) << "\n";
        return ExitCode::Failed;
    }
    report << "OK " << what << "\n";
    return ExitCode::Ok;
}

} // namespace LevelFiles
