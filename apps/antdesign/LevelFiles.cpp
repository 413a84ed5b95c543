#include "apps/antdesign/LevelFiles.h"

#include "apps/antdesign/InputFile.h"

#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/level/LevelValidator.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace LevelFiles {

std::string OneLine(std::string text)
{
    for (char& ch : text) {
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    }
    return text;
}

std::optional<AntLevelConfig> Load(const std::string& path, std::string& error)
{
    const std::optional<std::uintmax_t> fileSize = InputFile::Check(path, MaxFileBytes, ", not a level file", error);
    if (!fileSize)
        return std::nullopt;
    const std::uintmax_t size = *fileSize;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        // An empty file reads as nothing at all; the JSON reader names that below.
        if (size != 0) {
            error = path + ": cannot be read";
            return std::nullopt;
        }
    }
    AntLevelReadResult read = AntLevelJson::Read(text.str());
    if (!read.Level) {
        error = path + ": " + OneLine(read.Error);
        return std::nullopt;
    }
    const AntLevelConfig& level = *read.Level;
    if (level.pixelRows > MaxCellsPerSide || level.pixelCols > MaxCellsPerSide) {
        error = path + ": picture " + std::to_string(level.pixelRows) + "×" + std::to_string(level.pixelCols) +
                " is larger than " + std::to_string(MaxCellsPerSide) + " cells per side";
        return std::nullopt;
    }
    if (level.boxColumns > MaxBoxColumns) {
        error = path + ": " + std::to_string(level.boxColumns) + " box columns, more than " +
                std::to_string(MaxBoxColumns);
        return std::nullopt;
    }
    return std::move(read.Level);
}

std::ostream& ReportStream(const std::optional<std::string>& outPath, CommandIo& io)
{
    return outPath ? io.Out : io.Err;
}

namespace {

bool WriteFile(const std::string& path, const std::string& text, std::string& error)
{
    const fs::path target(path);
    std::random_device device;
    const fs::path temp = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(device()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            error = path + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        error = path + ": cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

} // namespace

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
    const LevelValidationResult verdict = LevelValidator::Validate(level);
    if (!verdict.Ok) {
        report << "FAIL " << OneLine(verdict.Reason.value_or("")) << "\n";
        return ExitCode::Failed;
    }
    report << "OK " << what << "\n";
    return ExitCode::Ok;
}

} // namespace LevelFiles
