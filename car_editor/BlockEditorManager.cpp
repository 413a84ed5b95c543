#include "car_editor/BlockEditorManager.h"

#include "shell/level/GameLevelConfig.h"
#include "shell/level/LevelConfigEncryptor.h"

#include "engine/core/Application.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

BlockEditorManager::Cipher& CipherSlot()
{
    static BlockEditorManager::Cipher cipher;
    return cipher;
}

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
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        engine::Log::Error("Cannot make the folder of " + path + ": " + ec.message());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        engine::Log::Error("Cannot write " + path);
        return false;
    }
    return true;
}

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

void BlockEditorManager::SetCipher(Cipher cipher) { CipherSlot() = std::move(cipher); }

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
