// The cipher, the settings and the level resources by name. The batch tool is in
// LevelConfigEncryptorBatch.cpp.
#include "shell/level/LevelConfigEncryptor.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Bytes.h"
#include "engine/crypto/Crypto.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Settings.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kIvBytes = 16;

// The field is optional so that ReadSettingKey can tell a setting without the key from one that
// has it.
struct EncryptorSetting {
    std::optional<std::string> EncryptionKey;
};

template <class A>
void JsonFields(A& a, EncryptorSetting& s)
{
    a("EncryptionKey", s.EncryptionKey);
}

// The passphrase of the setting, or none (logged) when the setting cannot be read.
std::optional<std::string> ReadSettingKey()
{
    const std::optional<EncryptorSetting> setting =
        engine::LoadSetting<EncryptorSetting>(LevelConfigEncryptor::kSettingPath, "LevelConfigEncryptor");
    if (!setting || !setting->EncryptionKey) {
        if (setting) {
            engine::Log::Error(std::string("LevelConfigEncryptor: the setting ") + LevelConfigEncryptor::kSettingPath +
                               " has no \"EncryptionKey\"");
        }
        return std::nullopt;
    }
    return *setting->EncryptionKey;
}

// The 32-byte AES key of a passphrase: its UTF-8 bytes cut or zero-filled.
engine::Bytes KeyOf(std::string_view passphrase)
{
    // A 5-byte passphrase is followed by 27 zero bytes; of a 40-byte one only the first 32 count,
    // so passphrases that differ only after byte 32 give the same key.
    engine::Bytes key = engine::ToBytes(passphrase);
    key.resize(kKeyBytes, 0);
    return key;
}

// Why a cipher call cannot run, or nothing when it can.
std::optional<std::string> KeyProblem(const std::optional<std::string>& key)
{
    if (!key) {
        return std::string("no encryption key: the setting ") + LevelConfigEncryptor::kSettingPath + " cannot be read";
    }
    return std::nullopt;
}

// Returns the Base64 text, or none with error filled in. A 20-byte text is padded to 32 bytes,
// becomes 48 with the IV in front, and ends as 64 Base64 characters.
std::optional<std::string> Encipher(std::string_view plainText, const engine::Bytes& key, const engine::Bytes& iv,
                                    std::string& error)
{
    const std::optional<engine::Bytes> cipher = engine::Crypto::AesCbcEncrypt(engine::ToBytes(plainText), key, iv);
    if (!cipher) {
        error = "the AES cipher failed";
        return std::nullopt;
    }
    // The IV must come first and unencrypted, because DecryptString cuts the first 16 bytes off
    // before deciphering the rest.
    engine::Bytes whole = iv;
    whole.insert(whole.end(), cipher->begin(), cipher->end());
    return engine::Base64::Encode(whole);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of non-ASCII text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size is compared first; without that the subtraction would wrap round and substr would
    // throw for a text shorter than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

// ----- cipher -----

std::string LevelConfigEncryptor::DecryptString(std::string_view cipherText)
{
    EnsureDefaults();
    std::string why;
    if (const std::optional<std::string> problem = KeyProblem(_encryptionKey)) {
        why = *problem;
    } else if (const std::optional<engine::Bytes> bytes = engine::Base64::Decode(cipherText); !bytes) {
        // PKCS#7 padding gives even an empty text one full block, so the shortest output of
        // Encipher is 32 bytes; 16 or fewer leave nothing to decipher.
        why = "the text is not Base64";
    } else if (bytes->size() <= kIvBytes) {
        why = "the data is too short for an initialisation vector and a cipher block";
    } else {
        const engine::Bytes iv(bytes->begin(), bytes->begin() + kIvBytes);
        const engine::Bytes body(bytes->begin() + kIvBytes, bytes->end());
        if (const std::optional<engine::Bytes> plain =
                engine::Crypto::AesCbcDecrypt(body, KeyOf(*_encryptionKey), iv)) {
            return engine::ToText(*plain);
        }
        why = "wrong key or damaged data (the padding is invalid)";
    }
    Log("解密失败: " + why);
    return std::string(cipherText);
}

std::string LevelConfigEncryptor::EncryptStringDeterministic(std::string_view plainText)
{
    EnsureDefaults();
    std::string why;
    if (const std::optional<std::string> problem = KeyProblem(_encryptionKey)) {
        why = *problem;
    } else {
        const engine::Bytes key = KeyOf(*_encryptionKey);
        engine::Bytes iv(kIvBytes);
        for (std::size_t i = 0; i < kIvBytes; ++i) {
            // The key has 32 bytes and i stops at 15, so the modulo never wraps and the IV is key
            // bytes 0 to 15.
            iv[i] = key[i % key.size()];
        }
        if (std::optional<std::string> text = Encipher(plainText, key, iv, why)) {
            return *text;
        }
    }
    Log("确定性加密失败: " + why);
    return std::string(plainText);
}

// Repeated calls with one text give different results, unlike EncryptStringDeterministic.
// DecryptString reads both forms, since the IV travels with the data.
std::string LevelConfigEncryptor::EncryptString(std::string_view plainText)
{
    EnsureDefaults();
    std::string why;
    if (const std::optional<std::string> problem = KeyProblem(_encryptionKey)) {
        why = *problem;
    } else if (std::optional<std::string> text =
                   Encipher(plainText, KeyOf(*_encryptionKey), engine::Crypto::RandomBytes(kIvBytes), why)) {
        return *text;
    }
    Log("加密失败: " + why);
    return std::string(plainText);
}

// ----- settings -----

void LevelConfigEncryptor::EnsureDefaults()
{
    if (s_DefaultsSet) {
        return;
    }
    // Raised before the work is done, so a call back into this class while the passphrase is being
    // read returns above instead of recursing.
    s_DefaultsSet = true;
    _encryptionKey = ReadSettingKey();
    _sourceDirectory = "Assets/GameCoreAssets/EditorAssets/Configs/Level/";
    _editorConfigDirectory = "GameCoreAssets/EditorAssets/Configs/Level/";
    _targetDirectory = "GameCoreAssets/Resources/Configs/Level/";
    _showDebugInfo = true;
    _fileExtension = "*.txt";
    _includeSubdirectories = true;
    _enableSvnUpdate = true;
    _svnPath = "svn";
    // In milliseconds, so 30 seconds.
    _svnTimeout = 30000;
    s_DataPath = "Assets";
}

// Reads the passphrase setting at once, so the resources must be in place already; ResetStatics
// puts that off until the next use.
void LevelConfigEncryptor::ResetSettings()
{
    s_DefaultsSet = false;
    _configCache.clear();
    EnsureDefaults();
}

void LevelConfigEncryptor::ResetStatics()
{
    s_DefaultsSet = false;
    _configCache.clear();
}

// An empty text means "keep the current value", so this method cannot blank a setting.
void LevelConfigEncryptor::Initialize(std::string_view encryptionKey, std::string_view sourceDirectory,
                                      std::string_view targetDirectory, bool showDebugInfo)
{
    EnsureDefaults();
    if (!encryptionKey.empty()) {
        _encryptionKey = std::string(encryptionKey);
    }
    if (!sourceDirectory.empty()) {
        _sourceDirectory = sourceDirectory;
    }
    if (!targetDirectory.empty()) {
        _targetDirectory = targetDirectory;
    }
    // Assigned before the message below, so passing false silences that message as well.
    _showDebugInfo = showDebugInfo;
    Log("LevelConfigEncryptor 初始化完成");
}

// Takes the text as it is, even an empty one, which Initialize would ignore. The cache is not
// touched: levels already loaded are still answered from it.
void LevelConfigEncryptor::SetEncryptionKey(std::string_view key)
{
    EnsureDefaults();
    _encryptionKey = std::string(key);
    Log("加密密钥已更新");
}

void LevelConfigEncryptor::SetDirectories(std::string_view sourceDir, std::string_view targetDir,
                                          std::string_view editorConfigDir)
{
    EnsureDefaults();
    _sourceDirectory = sourceDir;
    if (!targetDir.empty()) {
        _targetDirectory = targetDir;
    }
    if (!editorConfigDir.empty()) {
        _editorConfigDirectory = editorConfigDir;
    }
    Log("目录路径已更新: " + _sourceDirectory + " -> " + _targetDirectory + ", 编辑器配置: " + _editorConfigDirectory);
}

// Stores the pattern unchanged, without adding a "*" as SetEncryptedFileExtension does.
// OutputExtension gives ".txt" for both "*.txt" and ".txt".
void LevelConfigEncryptor::SetFileOptions(std::string_view extension, bool includeSubdirs)
{
    EnsureDefaults();
    _fileExtension = extension;
    _includeSubdirectories = includeSubdirs;
    Log(engine::Format("文件选项已更新: {0}, 包含子目录: {1}", _fileExtension, _includeSubdirectories));
}

void LevelConfigEncryptor::SetEncryptedFileExtension(std::string_view extension)
{
    EnsureDefaults();
    if (extension.empty()) {
        _fileExtension = "*.txt";
        Log("文件扩展名已重置为默认值: *.txt");
        return;
    }
    // The early return above guarantees that front() has a character to read. ".bytes" becomes
    // "*.bytes", while "*.bytes" stays as it is.
    _fileExtension = extension.front() == '*' ? std::string(extension) : "*" + std::string(extension);
    Log("加密文件扩展名已设置为: " + _fileExtension);
}

void LevelConfigEncryptor::SetEditorConfigDirectory(std::string_view dir)
{
    EnsureDefaults();
    _editorConfigDirectory = dir;
    Log("编辑器配置目录已设置为: " + _editorConfigDirectory);
}

void LevelConfigEncryptor::SetSvnConfig(bool enable, std::string_view svnPath, std::int32_t timeout)
{
    EnsureDefaults();
    _enableSvnUpdate = enable;
    _svnPath = svnPath;
    _svnTimeout = timeout;
    Log(engine::Format("SVN配置已更新: 启用={0}, 路径={1}, 超时={2}ms", _enableSvnUpdate, _svnPath, _svnTimeout));
}

void LevelConfigEncryptor::SetApplicationDataPath(std::string_view path)
{
    EnsureDefaults();
    s_DataPath = path;
}

// Here and in the getters below the comma operator loads the defaults first and then yields the
// value. The string getters return references to the static itself, so a later setter changes what
// the caller sees.
bool LevelConfigEncryptor::HasEncryptionKey() { return EnsureDefaults(), _encryptionKey.has_value(); }
const std::string& LevelConfigEncryptor::SourceDirectory() { return EnsureDefaults(), _sourceDirectory; }
const std::string& LevelConfigEncryptor::TargetDirectory() { return EnsureDefaults(), _targetDirectory; }
const std::string& LevelConfigEncryptor::EditorConfigDirectory() { return EnsureDefaults(), _editorConfigDirectory; }
const std::string& LevelConfigEncryptor::FileExtension() { return EnsureDefaults(), _fileExtension; }
const std::string& LevelConfigEncryptor::ApplicationDataPath() { return EnsureDefaults(), s_DataPath; }
bool LevelConfigEncryptor::ShowDebugInfo() { return EnsureDefaults(), _showDebugInfo; }
bool LevelConfigEncryptor::EnableSvnUpdate() { return EnsureDefaults(), _enableSvnUpdate; }
const std::string& LevelConfigEncryptor::SvnPath() { return EnsureDefaults(), _svnPath; }
std::int32_t LevelConfigEncryptor::SvnTimeout() { return EnsureDefaults(), _svnTimeout; }

bool LevelConfigEncryptor::ShouldProcessFile(std::string_view path)
{
    // Lowered first, so "Level_12.JSON" counts as a level file, while "Level_12.json.meta" does
    // not.
    const std::string lower = Lower(path);
    return EndsWith(lower, ".json") && !EndsWith(lower, ".meta");
}

std::string LevelConfigEncryptor::OutputExtension()
{
    EnsureDefaults();
    std::string extension = _fileExtension;
    // Removes every "*" wherever it stands, not only a leading one.
    extension.erase(std::remove(extension.begin(), extension.end(), '*'), extension.end());
    return extension;
}

void LevelConfigEncryptor::Log(std::string_view message)
{
    EnsureDefaults();
    if (_showDebugInfo) {
        engine::Log::Info(std::string(kLogPrefix) + std::string(message));
    }
}

// ----- level resources by name -----

std::string LevelConfigEncryptor::LevelResourcePath(std::string_view levelName)
{
    // stem() drops both folders and the last extension: "Easy/Level_7.json" becomes
    // "Configs/Level/Level_7.txt". A name with a dot of its own is cut as well, so "Level_1.5"
    // turns into "Level_1".
    return "Configs/Level/" + fs::path(std::string(levelName)).stem().string() + OutputExtension();
}

std::optional<std::string> LevelConfigEncryptor::LoadEncryptedLevelConfig(std::string_view levelName)
{
    const std::string resource = LevelResourcePath(levelName);
    const std::string fileName = fs::path(resource).filename().string();
    // Checked before the path is joined to the resource root, so a rejected name never reaches the
    // disk.
    if (!engine::Resources::IsSafePath(resource)) {
        Log("加载加密关卡配置失败: the name is not a plain file name: " + std::string(levelName));
        return std::nullopt;
    }
    const fs::path file = engine::Resources::Root() / resource;
    std::error_code error;
    // This overload reports through the error code, so a missing or unreadable path gives false
    // instead of an exception.
    if (!fs::is_regular_file(file, error)) {
        Log("找不到加密的关卡配置文件: " + fileName);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, which is the case caught here.
    if (!in.good() && !in.eof()) {
        Log("加载加密关卡配置失败: cannot read " + file.string());
        return std::nullopt;
    }
    // DecryptString returns its input when it fails, so a value here does not prove that
    // deciphering worked; LoadLevelConfig relies on the JSON parser to turn away unusable text.
    return DecryptString(text);
}

bool LevelConfigEncryptor::SaveEncryptedLevelConfig(std::string_view levelName, std::string_view jsonContent)
{
    EnsureDefaults();
    // Saving goes below s_DataPath, while loading reads below engine::Resources::Root(); a saved
    // level is read back from disk only where the two lead to the same folder.
    const fs::path folder = fs::path(s_DataPath) / "Resources" / "Configs" / "Level";
    const fs::path file = folder / (fs::path(std::string(levelName)).stem().string() + OutputExtension());
    std::error_code error;
    // A folder that already exists is not an error here.
    fs::create_directories(folder, error);
    if (error) {
        Log("保存加密关卡配置失败: " + error.message());
        return false;
    }
    const std::string cipher = EncryptStringDeterministic(jsonContent);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << cipher;
    // Closed before the test, because buffered bytes may fail only when they are flushed; close()
    // then marks the stream as failed.
    out.close();
    if (!out) {
        Log("保存加密关卡配置失败: cannot write " + file.string());
        return false;
    }
    Log("加密关卡配置已保存: " + file.string());
    return true;
}

bool LevelConfigEncryptor::HasLevelConfig(std::string_view levelName)
{
    // A cached record is enough, even when no file exists for it.
    if (FindCached(levelName) != nullptr) {
        return true;
    }
    const std::string resource = LevelResourcePath(levelName);
    std::error_code error;
    return engine::Resources::IsSafePath(resource) && fs::is_regular_file(engine::Resources::Root() / resource, error);
}

std::vector<std::string> LevelConfigEncryptor::GetAllLevelNames()
{
    std::vector<std::string> names;
    const std::string extension = OutputExtension();
    std::error_code error;
    const fs::path folder = engine::Resources::Root() / "Configs" / "Level";
    if (!fs::is_directory(folder, error)) {
        return names;
    }
    // increment(error) is used because ++ would throw. An error ends the loop, and the names
    // gathered up to then are still returned.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(error) && EndsWith(name, extension)) {
            names.push_back(name.substr(0, name.size() - extension.size()));
        }
    }
    if (error) {
        Log("获取关卡名称列表失败: " + error.message());
    }
    // Directory order is unspecified, so sorting makes the result repeatable. The order is by
    // text, not by number: "Level_10" comes before "Level_2".
    std::sort(names.begin(), names.end());
    return names;
}

// Looks the name up exactly as given, without the stem step of LevelResourcePath, so "Level_7" and
// "Level_7.json" are separate entries for one file. The pointer holds until the cache is cleared;
// adding other entries to a std::map does not move it.
const std::any* LevelConfigEncryptor::FindCached(std::string_view levelName)
{
    const auto found = _configCache.find(levelName);
    return found == _configCache.end() ? nullptr : &found->second;
}

void LevelConfigEncryptor::ToCache(std::string_view levelName, std::any value)
{
    // Replaces an earlier record of the same name. LoadLevelConfig casts the value back to
    // std::shared_ptr<T>, so exactly that type must be stored.
    _configCache[std::string(levelName)] = std::move(value);
}

void LevelConfigEncryptor::ClearCache()
{
    // Drops only the cache's share of each record; a caller that still holds the shared_ptr keeps
    // its record alive.
    _configCache.clear();
    Log("配置缓存已清除");
}

std::string LevelConfigEncryptor::GetCacheInfo() { return engine::Format("缓存配置数量: {0}", _configCache.size()); }
