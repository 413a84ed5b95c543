#pragma once
// BlockEditorManager: the editor's file service. Car level files live under the app's streaming-assets
// folder (SavePath): the plain record at "Configs/Level/{id}.json" and its enciphered copy at
// "Configs/EncryptLevel/{id}.txt". File names come only from integer level ids, so nothing the designer
// types can lead a write outside that folder. A file that does not read as a record is logged and
// answers no record; a failed write is logged with its path and answers false.

#include "foundation/tools/MonoSingleton.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GameLevelConfig;

namespace engine {
class Texture2D;
}

class BlockEditorManager : public Kestrel::Tools::MonoSingleton<BlockEditorManager> {
public:
    /// Turns a record's JSON text into its enciphered form; answering the input unchanged is failure.
    using Cipher = std::function<std::string(std::string_view plainText)>;

    /// The streaming-assets folder as it stands (no trailing separator added); empty without an app.
    static std::string SavePath();

    /// A record with every member at its default, as the reader makes it from "{}".
    std::shared_ptr<GameLevelConfig> GetLevelConfigTemplate() const;
    /// The record of the level's plain file; null when the file is missing or does not read as a record
    /// (the latter logged as an error naming the file). The enciphered copy is never read.
    static std::shared_ptr<GameLevelConfig> GetLevelConfigFromSavePath(int levelId);
    /// The trimmed, non-blank lines of SavePath + "/Models/models" that contain filter (all when empty).
    static std::vector<std::string> GetBlockList(std::string_view filter);
    /// A new texture decoded from the image file at imgPath; null when the file is missing or does not
    /// decode (the latter logged).
    static std::shared_ptr<engine::Texture2D> GetTexture2D(const std::string& imgPath);
    void Init() {}

    static std::string LevelFilePath(int levelId);
    static std::string EncryptedLevelFilePath(int levelId);
    /// The level file's text: the record's compact JSON ("Scale" first); equal records give equal bytes.
    static std::string LevelJsonText(const GameLevelConfig& config);
    /// Writes the text at path, making its folder, through a temporary file beside it that replaces the
    /// old file only once it is wholly written and synced; false (logged with the path, the old file
    /// left as it was) when that fails.
    static bool WriteTextFile(const std::string& path, std::string_view text);
    /// Writes the record's plain file, or only its enciphered copy when encrypt is set; false on a failed
    /// write or a failed cipher (then nothing is written).
    static bool WriteLevelRecord(const GameLevelConfig& config, bool encrypt);

    /// The cipher of enciphered saves (the deterministic level cipher unless replaced); empty restores it.
    static void SetCipher(Cipher cipher);
};
