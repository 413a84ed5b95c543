/*
 * Runs the level-text cipher on one text, or one of its batch operations on the level folders.
 * Usage is checked first, then Configure loads the passphrase and hands the options to
 * LevelConfigEncryptor, whose static settings the chosen subcommand then works with. While the
 * encryptor runs, LogToStreams turns its log lines into the command's output. The resource root
 * and the log's standard error switch are process-wide, so both are put back when the command
 * returns.
 */
#include "apps/antdesign/CmdLevelCfg.h"

#include "apps/antdesign/CliArgs.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "shell/level/LevelConfigEncryptor.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>

namespace {

constexpr std::string_view Usage =
    "usage: antdesign levelcfg SUBCOMMAND [OPTIONS]\n"
    "The level-text cipher and its batch tool over the level folders.\n"
    "  encrypt [--deterministic] TEXT  print TEXT enciphered (a random IV unless --deterministic)\n"
    "  decrypt TEXT                    print TEXT deciphered\n"
    "  encrypt-all  update the source folder from svn (revert, then update), encipher every level file\n"
    "               (*.json) flat into the target folder, copy the plain files into the editor folder\n"
    "  decrypt-all  decipher the target folder's level files (*.json) into SOURCE_Decrypted\n"
    "  validate     check each level file against its enciphered copy\n"
    "  stats        count and size the files of the source, target and editor folders\n"
    "  pending      list the level files that have no enciphered copy yet\n"
    "  clean        delete the target folder (--editor-copy: the editor folder too); a folder that is or\n"
    "               holds the source folder is kept\n"
    "Options:\n"
    "  --source DIR       the plain level files (relative to the working folder)\n"
    "                     [Assets/GameCoreAssets/EditorAssets/Configs/Level/]\n"
    "  --target DIR       the enciphered files, relative to --data [GameCoreAssets/Resources/Configs/Level/]\n"
    "  --editor DIR       the editor copy, relative to --data [GameCoreAssets/EditorAssets/Configs/Level/]\n"
    "  --data DIR         the application data folder [Assets]\n"
    "  --ext EXT          the enciphered files' extension [*.txt]\n"
    "  --svn PATH         the svn client [svn]; --no-svn skips the version-control steps\n"
    "  --svn-timeout MS   time-out of one svn command, from its start [30000]\n"
    "  --resources DIR    the game's resources, for the passphrase setting App/LevelConfigEncryptorConfig\n"
    "                     [resources]\n"
    "The batch lines go to standard output as the tool logs them. Exit 0 done, 1 when the operation failed\n"
    "(a file failed, a copy did not validate, a folder is missing), 2 on bad usage or input.\n";

// The entries with false are switches without a value; the others take the argument that follows.
constexpr OptionSpec Options[] = {{"deterministic", false},
                                  {"source"},
                                  {"target"},
                                  {"editor"},
                                  {"data"},
                                  {"ext"},
                                  {"svn"},
                                  {"no-svn", false},
                                  {"svn-timeout"},
                                  {"resources"},
                                  {"editor-copy", false}};

// While alive, the log's information lines go to info (dropped when null) and its warnings and errors
// to other, instead of standard error.
class LogToStreams {
public:
    // The switch is saved before it is turned off, so that the destructor can restore what was
    // there rather than simply turning it on.
    LogToStreams(std::ostream* info, std::ostream& other) : m_WasEnabled(engine::Log::IsStderrEnabled())
    {
        engine::Log::SetStderrEnabled(false);
        // The listener keeps the info pointer and a reference to other, so both streams must
        // outlive this object. Lines of any level but Info go to other.
        m_Id = engine::Log::AddListener([info, &other](engine::LogLevel level, std::string_view line) {
            std::ostream* stream = level == engine::LogLevel::Info ? info : &other;
            if (stream != nullptr) {
                *stream << line << "\n";
            }
        });
    }
    // Removing the listener ends the use of the two streams; without it a later log line would
    // write through references that may have died.
    ~LogToStreams()
    {
        engine::Log::RemoveListener(m_Id);
        engine::Log::SetStderrEnabled(m_WasEnabled);
    }
    // A copy would carry the same listener id, and its destructor would remove the listener while
    // the first object still relied on it.
    LogToStreams(const LogToStreams&) = delete;
    LogToStreams& operator=(const LogToStreams&) = delete;

private:
    bool m_WasEnabled;
    std::uint64_t m_Id = 0;
};

// The encryptor set up from the options, quietly; false (reported) on bad input.
bool Configure(const CliArgs& args, CommandIo& io)
{
    // Milliseconds, so 30 seconds unless --svn-timeout says otherwise; the usage text repeats this
    // number.
    int timeout = 30000;
    if (!ReadIntOption(args, "svn-timeout", 0, INT_MAX, timeout, io)) {
        return false;
    }
    // The root has to be set before Initialize, since the passphrase setting is looked up beneath
    // it.
    engine::Resources::SetRoot(args.Value("resources").value_or("resources"));
    // The settings' own lines are not the operation's output.
    LogToStreams quiet(nullptr, io.Err);
    // A missing passphrase is found here, before the folders and svn are configured and before a
    // subcommand can touch a file.
    LevelConfigEncryptor::ResetSettings();
    LevelConfigEncryptor::Initialize("", "", "", false);
    if (!LevelConfigEncryptor::HasEncryptionKey()) {
        io.Err << "antdesign: levelcfg cannot read the passphrase setting " << LevelConfigEncryptor::kSettingPath
               << " under " << engine::Resources::Root().string() << " (see --resources)\n";
        return false;
    }
    if (const auto ext = args.Value("ext")) {
        LevelConfigEncryptor::SetEncryptedFileExtension(*ext);
    }
    LevelConfigEncryptor::SetDirectories(args.Value("source").value_or(LevelConfigEncryptor::SourceDirectory()),
                                         args.Value("target").value_or(""), args.Value("editor").value_or(""));
    if (const auto data = args.Value("data")) {
        LevelConfigEncryptor::SetApplicationDataPath(*data);
    }
    // The first argument means that svn is used, hence the negated --no-svn.
    LevelConfigEncryptor::SetSvnConfig(!args.Has("no-svn"), args.Value("svn").value_or("svn"), timeout);
    // The second Initialize follows the setters, so it runs with the folders, extension and svn
    // settings in place. The object quiet still drops its information lines.
    LevelConfigEncryptor::Initialize("", "", "", true);
    return true;
}

// A batch fails when it did not run properly or any file failed. allMustPass also counts files
// that neither passed nor failed: with total 10, succeeded 8 and failed 0 the result is Ok without
// it and Failed with it.
int FromBatch(const LevelConfigEncryptor::BatchResult& result, bool allMustPass)
{
    const bool failed = !result.ok || result.failed > 0 || (allMustPass && result.succeeded < result.total);
    return failed ? ExitCode::Failed : ExitCode::Ok;
}

} // namespace

int RunLevelCfg(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, Options, Usage, io, exit);
    if (!parsed) {
        return exit;
    }
    const std::vector<std::string>& positionals = parsed->Positionals();
    if (positionals.empty()) {
        io.Err << "antdesign: levelcfg needs a SUBCOMMAND\n" << Usage;
        return ExitCode::BadInput;
    }
    const std::string& sub = positionals[0];
    const bool cipher = sub == "encrypt" || sub == "decrypt";
    // The count includes the subcommand itself, so encrypt and decrypt need exactly one more
    // positional. A text with spaces must arrive as a single argument: encrypt a b makes three and
    // is refused.
    const std::size_t wanted = cipher ? 2 : 1;
    // A name listed here also needs its own branch below. Whatever no branch catches runs on into
    // the clean code at the end, which deletes folders.
    static const char* const batch[] = {"encrypt-all", "decrypt-all", "validate", "stats", "pending", "clean"};
    const bool known = cipher || std::find(std::begin(batch), std::end(batch), sub) != std::end(batch);
    if (!known) {
        io.Err << "antdesign: levelcfg has no subcommand '" << sub << "'\n" << Usage;
        return ExitCode::BadInput;
    }
    if (positionals.size() != wanted) {
        io.Err << "antdesign: levelcfg " << sub << (cipher ? " takes one TEXT\n" : " takes no further argument\n")
               << Usage;
        return ExitCode::BadInput;
    }
    if (parsed->Has("deterministic") && sub != "encrypt") {
        io.Err << "antdesign: --deterministic belongs to levelcfg encrypt\n";
        return ExitCode::BadInput;
    }
    // The command reads the game's resources only for its passphrase; whoever called it keeps theirs.
    struct KeepRoot {
        std::filesystem::path root = engine::Resources::Root();
        ~KeepRoot() { engine::Resources::SetRoot(root); }
    } keepRoot;
    if (!Configure(*parsed, io)) {
        return ExitCode::BadInput;
    }

    if (cipher) {
        // Only the text goes to standard output, so that it can be piped; a failure's line goes to errors.
        LogToStreams log(&io.Err, io.Err);
        const std::string& text = positionals[1];
        const std::string result = sub == "decrypt" ? LevelConfigEncryptor::DecryptString(text)
                                   : parsed->Has("deterministic")
                                       ? LevelConfigEncryptor::EncryptStringDeterministic(text)
                                       : LevelConfigEncryptor::EncryptString(text);
        // The cipher hands its input back on every failure, and a success never equals its input.
        if (result == text) {
            return ExitCode::Failed;
        }
        io.Out << result << "\n";
        return ExitCode::Ok;
    }

    // For the batch subcommands the log is the output, so information lines go to io.Out.
    // Configure's own redirection ended when it returned, so no line is reported twice.
    LogToStreams log(&io.Out, io.Err);
    if (sub == "encrypt-all") {
        return FromBatch(LevelConfigEncryptor::EncryptAllLevelConfigs(), false);
    }
    if (sub == "decrypt-all") {
        return FromBatch(LevelConfigEncryptor::DecryptAllLevelConfigs(), false);
    }
    if (sub == "validate") {
        // Validation is the one batch that demands every file to pass, so a copy that was merely
        // not counted as good still makes the command fail.
        return FromBatch(LevelConfigEncryptor::ValidateEncryptedFiles(), true);
    }
    if (sub == "stats") {
        return LevelConfigEncryptor::GetFileStatistics() ? ExitCode::Ok : ExitCode::Failed;
    }
    if (sub == "pending") {
        std::error_code error;
        // The error_code overload does not throw; a folder that is missing or cannot be queried
        // gives false. The answer goes into the exit code, so an empty list from a missing folder
        // differs from one where nothing is pending.
        const bool sourceThere = std::filesystem::is_directory(LevelConfigEncryptor::SourceDirectory(), error);
        for (const std::string& file : LevelConfigEncryptor::GetFilesToEncrypt()) {
            io.Out << file << "\n";
        }
        return sourceThere ? ExitCode::Ok : ExitCode::Failed;
    }
    // Only clean can get this far, because the other known names have returned above.
    bool cleaned = LevelConfigEncryptor::CleanEncryptedFiles();
    if (parsed->Has("editor-copy")) {
        // The call stands to the left of && on purpose: the editor folder is cleaned even when the
        // target folder failed. With cleaned first, a false value would skip the call. The result
        // is true only if both succeeded.
        cleaned = LevelConfigEncryptor::CleanEditorConfigDirectory() && cleaned;
    }
    return cleaned ? ExitCode::Ok : ExitCode::Failed;
}
