/*
 * Reads and writes level records as JSON below the streaming assets folder, and also reads the
 * model list and single images. Saving goes from WriteLevelRecord through LevelJsonText, then
 * through a cipher if an enciphered copy is wanted, to WriteTextFile, which swaps the finished
 * file in as a whole. The cipher sits in one slot shared by the whole program. Failures are
 * reported by a null or false result, and the log gives the reason except where a file to be read
 * is simply absent.
 */
#include "car_editor/BlockEditorManager.h"

#include "shell/level/GameLevelConfig.h"
#include "shell/level/LevelConfigEncryptor.h"

#include "engine/core/Application.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A static inside a function is built on first use, so a cipher can be set at any point of
// start-up. Until then the slot is empty and WriteLevelRecord uses LevelConfigEncryptor.
BlockEditorManager::Cipher& CipherSlot()
{
    static BlockEditorManager::Cipher cipher;
    return cipher;
}

// Also strips the carriage return that getline leaves on lines with Windows endings: "  car_a \r"
// becomes "car_a". A line of blanks gives an empty string.
std::string Trimmed(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = line.find_last_not_of(" \t\r\n\f\v");
    return line.substr(first, last - first + 1);
}

} // namespace

std::string BlockEditorManager::SavePath()
{
    const engine::Application* app = engine::Application::Instance();
    return app != nullptr ? app->StreamingAssetsDir().string() : std::string();
}

std::shared_ptr<GameLevelConfig> BlockEditorManager::GetLevelConfigTemplate() const
{
    auto config = std::make_shared<GameLevelConfig>();
    // Reading an empty object gives the template the values a level file would get if it left out
    // every field.
    engine::FromJsonText("{}", *config);
    return config;
}

std::string BlockEditorManager::LevelFilePath(int levelId)
{
    return SavePath() + "/Configs/Level/" + std::to_string(levelId) + ".json";
}

std::string BlockEditorManager::EncryptedLevelFilePath(int levelId)
{
    return SavePath() + "/Configs/EncryptLevel/" + std::to_string(levelId) + ".txt";
}

// Null means either that there is no such file, which is not logged, or that it could not be read
// or parsed, which is.
std::shared_ptr<GameLevelConfig> BlockEditorManager::GetLevelConfigFromSavePath(int levelId)
{
    const std::string path = LevelFilePath(levelId);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        engine::Log::Error("Cannot read the level file " + path);
        return nullptr;
    }
    auto config = std::make_shared<GameLevelConfig>();
    std::string error;
    if (!engine::FromJsonText(text.str(), *config, &error)) {
        engine::Log::Error("The level file " + path + " does not read as a level: " + error);
        return nullptr;
    }
    return config;
}

// Takes one name per line and skips blank lines. The filter is a case-sensitive substring: "car"
// keeps "car_red" and drops "Car_red". An empty filter keeps every name, and a list that cannot be
// opened gives no names.
std::vector<std::string> BlockEditorManager::GetBlockList(std::string_view filter)
{
    std::vector<std::string> names;
    std::ifstream in(SavePath() + "/Models/models");
    std::string line;
    while (std::getline(in, line)) {
        std::string name = Trimmed(line);
        if (!name.empty() && (filter.empty() || name.find(filter) != std::string::npos)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

std::string BlockEditorManager::LevelJsonText(const GameLevelConfig& config) { return engine::ToJsonText(config); }

bool BlockEditorManager::WriteTextFile(const std::string& path, std::string_view text)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        engine::Log::Error("Cannot make the folder of " + path + ": " + ec.message());
        return false;
    }
    // The new text goes to a file of its own beside the old one and replaces it only once it is all on
    // disk, so a save that fails part-way leaves the old file whole. A temporary file left by an
    // interrupted save is ours to replace.
    const fs::path temp = target.parent_path() / (target.filename().string() + ".tmp");
    // The result is not checked: a missing file is the normal case, and one that could not be
    // removed makes the exclusive open below fail.
    fs::remove(temp, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool written = true;
    int error = 0;
    // A write may take fewer bytes than offered: if 4096 of 10000 are taken, the next round goes
    // on from 4096. A call interrupted by a signal is repeated. An empty text skips the loop and
    // yields an empty file.
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        error = n < 0 ? errno : error;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // The bytes must be on disk before the rename, or a crash could leave the real name on a file
    // with missing content.
    if (written && ::fsync(fd) != 0) {
        written = false;
        error = errno;
    }
    // Close can still report a failed write. An earlier error is kept, as it is the one that
    // explains the failure.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        fs::remove(temp, ec);
        engine::Log::Error("Cannot write " + path + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
        return false;
    }
    // Both names are in the same folder and so on one file system, where POSIX rename replaces the
    // old file in a single step: a reader finds either the old text or the new.
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        engine::Log::Error("Cannot write " + path + ": " + ec.message());
        return false;
    }
    // The rename itself lasts once the folder is on disk too.
    if (const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// One call writes one file, either the plain JSON or the enciphered copy, so keeping both up to
// date takes two calls. The level's id names the file, and an existing one is replaced.
bool BlockEditorManager::WriteLevelRecord(const GameLevelConfig& config, bool encrypt)
{
    const std::string text = LevelJsonText(config);
    if (!encrypt) {
        return WriteTextFile(LevelFilePath(config.levelId), text);
    }
    const Cipher& cipher = CipherSlot();
    const std::string sealed = cipher ? cipher(text) : LevelConfigEncryptor::EncryptStringDeterministic(text);
    // The cipher answers its input unchanged when it fails: never store the plain text as the copy.
    if (sealed == text) {
        engine::Log::Error("The level could not be enciphered; nothing written to " +
                           EncryptedLevelFilePath(config.levelId));
        return false;
    }
    return WriteTextFile(EncryptedLevelFilePath(config.levelId), sealed);
}

// Passing an empty function brings back the built-in encryptor.
void BlockEditorManager::SetCipher(Cipher cipher) { CipherSlot() = std::move(cipher); }

// A missing file gives null without a log entry, while a file that does not decode is logged, so
// callers can ask for optional images freely.
std::shared_ptr<engine::Texture2D> BlockEditorManager::GetTexture2D(const std::string& imgPath)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(imgPath, ec)) {
        return nullptr;
    }
    std::ifstream in(imgPath, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        engine::Log::Error("Cannot decode the image " + imgPath);
        return nullptr;
    }
    return texture;
}
