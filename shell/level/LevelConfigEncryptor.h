#pragma once
// The level-text cipher, and the development machine's batch tool over the level folders.
//
// Cipher text: Base64 (padded, one line) of IV[16] followed by AES-256-CBC with PKCS#7 padding of the
// plain text's UTF-8 bytes. The key is the passphrase's UTF-8 bytes cut to 32 bytes or filled up to 32
// with zero bytes. The deterministic form uses the key's first 16 bytes as its IV, so equal texts give
// equal files under version control -- and every such file begins with the key itself: this cipher
// keeps level files from being read as plain JSON at a glance; it is obfuscation, not secrecy, and
// nothing here checks integrity. The passphrase is a deployment setting ("EncryptionKey" of
// "App/LevelConfigEncryptorConfig"), read when the class is first used.
//
// The cipher never fails to its callers: any failure is logged and the input comes back unchanged, so a
// reader that maps the result of DecryptString also accepts plain JSON.
//
// Every log line goes to the plain log as "[LevelConfigEncryptor] " + message, and only while the log
// switch is on. Folders: the source folder is relative to the working directory, the target and
// editor-copy folders to the application data folder ("Assets" unless set); absolute folders stand as
// they are. Main thread; the version-control steps block until the command ends or its time-out passes.

#include "engine/json/JsonRecord.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Static level-text cipher and batch tool.
class LevelConfigEncryptor {
public:
    LevelConfigEncryptor() = delete;

    /// Resource path of the passphrase setting.
    static constexpr const char* kSettingPath = "App/LevelConfigEncryptorConfig";
    static constexpr const char* kLogPrefix = "[LevelConfigEncryptor] ";

    // ----- cipher -----

    /// Base64-decodes, takes the IV, deciphers the rest and decodes UTF-8; on any failure logs
    /// "解密失败: " + why and returns cipherText unchanged.
    static std::string DecryptString(std::string_view cipherText);
    /// Enciphers with the fixed IV (the key's first 16 bytes); on failure logs "确定性加密失败: " + why
    /// and returns plainText unchanged.
    static std::string EncryptStringDeterministic(std::string_view plainText);
    /// Enciphers with a fresh random IV; on failure logs "加密失败: " + why and returns plainText.
    static std::string EncryptString(std::string_view plainText);

    // ----- settings -----

    /// Replaces each text that is not empty, sets the log switch; logs "LevelConfigEncryptor 初始化完成".
    static void Initialize(std::string_view encryptionKey, std::string_view sourceDirectory,
                           std::string_view targetDirectory, bool showDebugInfo);
    static void SetEncryptionKey(std::string_view key);
    /// Always sets the source; the other two only when not empty.
    static void SetDirectories(std::string_view sourceDir, std::string_view targetDir,
                               std::string_view editorConfigDir);
    static void SetFileOptions(std::string_view extension, bool includeSubdirs);
    /// Empty resets to "*.txt"; otherwise "*" is put in front when missing.
    static void SetEncryptedFileExtension(std::string_view extension);
    static void SetEditorConfigDirectory(std::string_view dir);
    static void SetSvnConfig(bool enable, std::string_view svnPath, std::int32_t timeout);
    /// The folder the target and editor-copy folders are relative to (not logged).
    static void SetApplicationDataPath(std::string_view path);
    /// Every setting back to its default, the passphrase read again from the setting, the cache empty.
    static void ResetSettings();
    /// The same, but the defaults and the passphrase are read at the next use (a new process's state;
    /// no resources need to be there yet).
    static void ResetStatics();

    /// False when the passphrase setting could not be read and none was set.
    static bool HasEncryptionKey();
    static const std::string& SourceDirectory();
    static const std::string& TargetDirectory();
    static const std::string& EditorConfigDirectory();
    static const std::string& FileExtension();
    static const std::string& ApplicationDataPath();
    static bool ShowDebugInfo();
    static bool EnableSvnUpdate();
    static const std::string& SvnPath();
    static std::int32_t SvnTimeout();

    /// A level file: the path ends in ".json" and not in ".meta", both without regard to case.
    static bool ShouldProcessFile(std::string_view path);
    /// The enciphered files' extension: the pattern without its "*" (".txt").
    static std::string OutputExtension();

    // ----- version control (each answers success) -----

    static bool ExecuteSvnUpdate();
    static bool ExecuteSvnRevert();
    static bool CheckSvnStatus();
    /// Revert (a failure is logged and passed over), then update.
    static bool ExecuteSvnUpdateWithRevert();

    // ----- batch operations -----

    /// What a batch operation counted; ok is false when the operation itself failed.
    struct BatchResult {
        bool ok = true;
        std::int32_t succeeded = 0;
        std::int32_t total = 0;
        std::int32_t skipped = 0;
        std::int32_t existing = 0;
        std::int32_t copied = 0;
        std::int32_t failed = 0;
    };

    /// Brings the source up to date (when on), enciphers every level file flat into the target folder
    /// and copies the plain file into the editor folder.
    static BatchResult EncryptAllLevelConfigs();
    /// One file; an existing output is left alone. False when nothing was written.
    static bool EncryptSingleFile(std::string_view sourceFilePath, std::string_view targetFilePath);
    /// Deciphers the target folder's level files into the source folder + "_Decrypted".
    static BatchResult DecryptAllLevelConfigs();
    static bool DecryptSingleFile(std::string_view sourceFilePath, std::string_view targetFilePath);
    /// Deciphers each level file's enciphered copy and compares it with the plain file.
    static BatchResult ValidateEncryptedFiles();
    /// Logs the counts and sizes of the three folders; false when that failed.
    static bool GetFileStatistics();
    /// The relative paths of the level files whose enciphered output does not exist yet.
    static std::vector<std::string> GetFilesToEncrypt();
    /// Deletes the target folder, or the editor folder, with its contents. A folder that is or holds
    /// the source folder is not deleted (with the defaults the editor folder is the source folder).
    static bool CleanEncryptedFiles();
    static bool CleanEditorConfigDirectory();

    // ----- level resources by name -----

    /// The deciphered text of "Configs/Level/" + name + the extension; none when missing or failing.
    static std::optional<std::string> LoadEncryptedLevelConfig(std::string_view levelName);
    /// Enciphers deterministically and writes to the application data folder's
    /// "Resources/Configs/Level/" + name + the extension.
    static bool SaveEncryptedLevelConfig(std::string_view levelName, std::string_view jsonContent);
    /// A record by level name, from the cache or mapped from the deciphered resource (and cached);
    /// none on every failure, and for a cached record of another type.
    template <class T>
    static std::shared_ptr<T> LoadLevelConfig(std::string_view levelName);
    /// Writes the record pretty-printed through SaveEncryptedLevelConfig and caches it.
    template <class T>
    static bool SaveLevelConfig(std::string_view levelName, std::shared_ptr<T> config);
    /// Cached, or the resource exists.
    static bool HasLevelConfig(std::string_view levelName);
    /// The names of the text resources under "Configs/Level" that end in the extension.
    static std::vector<std::string> GetAllLevelNames();
    static void ClearCache();
    /// "缓存配置数量: {0}".
    static std::string GetCacheInfo();

    /// Writes "[LevelConfigEncryptor] " + message to the plain log while the switch is on.
    static void Log(std::string_view message);

private:
    static void EnsureDefaults();
    static const std::any* FindCached(std::string_view levelName);
    static void ToCache(std::string_view levelName, std::any value);
    static std::string LevelResourcePath(std::string_view levelName);

    static inline bool s_DefaultsSet = false;
    /// None when the setting could not be read (every cipher call then fails, logged).
    static inline std::optional<std::string> _encryptionKey;
    static inline std::string _sourceDirectory;
    static inline std::string _editorConfigDirectory;
    static inline std::string _targetDirectory;
    static inline bool _showDebugInfo = true;
    static inline std::string _fileExtension;
    static inline bool _includeSubdirectories = true;
    static inline bool _enableSvnUpdate = true;
    static inline std::string _svnPath;
    static inline std::int32_t _svnTimeout = 30000;
    static inline std::string s_DataPath;
    static inline std::map<std::string, std::any, std::less<>> _configCache;
};

template <class T>
std::shared_ptr<T> LevelConfigEncryptor::LoadLevelConfig(std::string_view levelName)
{
    const std::string name(levelName);
    if (const std::any* cached = FindCached(levelName)) {
        Log("从缓存加载关卡配置: " + name);
        const auto* record = std::any_cast<std::shared_ptr<T>>(cached);
        return record != nullptr ? *record : nullptr;
    }
    const std::optional<std::string> text = LoadEncryptedLevelConfig(levelName);
    if (!text || text->empty()) {
        Log("无法加载关卡配置: " + name);
        return nullptr;
    }
    auto record = std::make_shared<T>();
    std::string error;
    if (!engine::FromJsonText(*text, *record, &error)) {
        Log("反序列化关卡配置失败: " + name);
        return nullptr;
    }
    ToCache(levelName, record);
    Log("成功加载关卡配置: " + name);
    return record;
}

template <class T>
bool LevelConfigEncryptor::SaveLevelConfig(std::string_view levelName, std::shared_ptr<T> config)
{
    const std::string name(levelName);
    const std::string json = config ? engine::DumpJsonPretty(engine::ToJson(*config), 4) : std::string();
    if (json.empty()) {
        Log("序列化关卡配置失败: " + name);
        return false;
    }
    if (!SaveEncryptedLevelConfig(levelName, json)) {
        // Already logged; a file that was not written is not reported as saved.
        return false;
    }
    ToCache(levelName, std::move(config));
    Log("成功保存关卡配置: " + name);
    return true;
}
