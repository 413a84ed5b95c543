// The development machine's batch tool: version control of the level folder, and enciphering,
// deciphering, checking, counting and cleaning the level files. Nothing in the running game calls it.
#include "shell/level/LevelConfigEncryptor.h"

#include "engine/process/ProcessRunner.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// ReadUtf8 takes both the match and the number of bytes to erase from this constant: three bytes
// at the start of the text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Returns a copy, so the result stays valid after the viewed text is gone. "  M 5.json\n" becomes
// "M 5.json"; text made only of blanks becomes an empty string, which RunSvnStep uses to decide
// whether there is output to log.
std::string Trim(std::string_view text)
{
    // std::isspace is defined only for EOF and values that fit an unsigned char. Bytes of Chinese
    // text in UTF-8 are negative where char is signed, hence the conversion.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    // The empty test must come first, because front() and back() on an empty view are undefined.
    while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// A failure of one file operation, carried to the catch that logs it.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file as UTF-8 text, a byte-order mark dropped.
std::string ReadUtf8(const fs::path& file)
{
    // Binary mode keeps line endings as they are on disk, so the text that is enciphered and later
    // compared is byte for byte the file's content, apart from the mark dropped below.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw FileError("cannot open " + file.generic_string());
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw FileError("cannot read " + file.generic_string());
    }
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the rest of a long file.
    if (text.rfind(kByteOrderMark, 0) == 0) {
        text.erase(0, kByteOrderMark.size());
    }
    return text;
}

// Writes the text as UTF-8 without a byte-order mark, creating the folder.
void WriteUtf8(const fs::path& file, std::string_view text)
{
    std::error_code error;
    // A bare file name such as "5.json" has an empty parent path, and there is no folder to create
    // for it.
    if (file.has_parent_path()) {
        // A folder that already exists is not an error here, so callers need not check before
        // writing.
        fs::create_directories(file.parent_path(), error);
        if (error) {
            throw FileError("cannot create " + file.parent_path().generic_string() + ": " + error.message());
        }
    }
    // An existing file is emptied on opening. A write that fails later therefore leaves the old
    // content lost, not restored.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a full disk shows up in the stream state before the test
    // below. That one test covers a failed open, write and flush, since a failed stream ignores
    // further output.
    out.close();
    if (!out) {
        throw FileError("cannot write " + file.generic_string());
    }
}

// Copies with replacement, creating the folder first. Both steps share one error variable: if the
// folder cannot be made, the copy is not tried and the first error is the one reported.
void CopyOver(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (!error) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    }
    if (error) {
        throw FileError("cannot copy to " + to.generic_string() + ": " + error.message());
    }
}

// Uses the overload that does not throw, so a path whose state cannot be read counts as absent.
// Callers cannot tell the two cases apart.
bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// Every file below the folder, sorted; a missing folder is an error.
std::vector<fs::path> ListFiles(const fs::path& folder, bool recursive)
{
    std::error_code error;
    // Checked before iterating so that a missing folder, or a path that names a file, gets its own
    // message instead of a general listing error.
    if (!fs::is_directory(folder, error)) {
        throw FileError("the folder does not exist: " + folder.generic_string());
    }
    std::vector<fs::path> files;
    const auto add = [&](const fs::directory_entry& entry) {
        std::error_code ignored;
        // Folders and other entries that are not regular files are left out. An entry whose type
        // cannot be read is left out too, without failing the listing.
        if (entry.is_regular_file(ignored)) {
            files.push_back(entry.path());
        }
    };
    if (recursive) {
        // Advances with increment(error) because ++ would throw its own exception type. An error
        // ends the loop and is reported after it, so a partly read folder is never returned as a
        // full list.
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            add(*it);
        }
    } else {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            add(*it);
        }
    }
    if (error) {
        throw FileError("cannot list " + folder.generic_string() + ": " + error.message());
    }
    // Directory iteration has no defined order; sorting gives the same processing and log order on
    // each run. The order is by text, so "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    return files;
}

// The level files of a listing, and how many others were dropped.
std::vector<fs::path> LevelFiles(const std::vector<fs::path>& files, std::int32_t& dropped)
{
    std::vector<fs::path> kept;
    for (const fs::path& file : files) {
        if (LevelConfigEncryptor::ShouldProcessFile(file.generic_string())) {
            kept.push_back(file);
        }
    }
    // The difference covers whatever ShouldProcessFile refused: 10 files listed and 8 kept give 2.
    // The out parameter is overwritten, not added to.
    dropped = static_cast<std::int32_t>(files.size() - kept.size());
    return kept;
}

// Path of the file as seen from the folder, with forward slashes: "cfg/a/5.json" below "cfg" gives
// "a/5.json". If no relative path can be formed, the bare file name is used, so the result can
// still go into a log line or be joined to another folder.
std::string Relative(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    const fs::path relative = fs::relative(file, folder, error);
    return error || relative.empty() ? file.filename().generic_string() : relative.generic_string();
}

// The enciphered file's name of a plain file: its name without extension and the configured one.
std::string OutputName(const fs::path& file) { return file.stem().string() + LevelConfigEncryptor::OutputExtension(); }

// Sums the sizes in bytes. A file whose size cannot be read adds 0, because file_size then returns
// the largest value of its type and adding that would wrap the total.
std::uintmax_t SizeOf(const std::vector<fs::path>& files)
{
    std::uintmax_t total = 0;
    for (const fs::path& file : files) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(file, error);
        total += error ? 0 : size;
    }
    return total;
}

// Tests the end of the file name without regard to case, so "5.json.META" counts as well. The
// length test comes first because size() - 5 would wrap around for a shorter name.
bool EndsWithMeta(const fs::path& file)
{
    std::string name = file.filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.size() >= 5 && name.compare(name.size() - 5, 5, ".meta") == 0;
}

// What one version-control step says in its log lines.
struct SvnStep {
    // Also fills the {0} of the timeout and exit-code messages.
    const char* name;         // "Update"
    const char* disabled;     // null: the step has no switch
    const char* starting;     // "开始执行SVN Update..."
    const char* done;         // "SVN Update成功完成"
    const char* outputPrefix; // "SVN输出: "
    // Used only when the program could not be started; timeouts and non-zero exit codes have
    // messages of their own.
    const char* errorPrefix;  // "执行SVN Update时发生异常: "
    const char* command;      // "update"
    // Options placed after the folder on the command line, in this order.
    std::vector<std::string> trailing;
};

} // namespace

namespace {

// Runs one svn command on the source folder and logs how it went. A step that is switched off
// returns true, so callers treat it as done; a missing folder, a failed start, a timeout and a
// non-zero exit code all return false.
bool RunSvnStep(const SvnStep& step, bool enabled, const std::string& source, const std::string& svnPath,
                std::int32_t timeout)
{
    // Both conditions are needed: a step without a message for the disabled case has no switch and
    // runs whatever the flag says.
    if (step.disabled != nullptr && !enabled) {
        LevelConfigEncryptor::Log(step.disabled);
        return true;
    }
    std::error_code error;
    if (!fs::is_directory(source, error)) {
        LevelConfigEncryptor::Log("源目录不存在: " + source);
        return false;
    }
    LevelConfigEncryptor::Log(step.starting);
    // The folder travels as one argument of its own, never spliced into a command text.
    engine::ProcessStartInfo info;
    info.program = svnPath;
    info.arguments.push_back(step.command);
    // An absolute path keeps the argument right although the working directory is set to the
    // source folder itself. A relative "cfg" would otherwise be looked up as "cfg/cfg".
    info.arguments.push_back(fs::absolute(source, error).lexically_normal().string());
    info.arguments.insert(info.arguments.end(), step.trailing.begin(), step.trailing.end());
    info.workingDirectory = source;
    // A negative configured timeout is raised to 0 before it becomes a duration.
    info.timeout = std::chrono::milliseconds(std::max<std::int32_t>(timeout, 0));
    const engine::ProcessResult result = engine::RunProcess(info);
    // The order matters: the exit code means something only for a process that started and ended
    // by itself, so those two cases are ruled out first.
    if (!result.started) {
        LevelConfigEncryptor::Log(std::string(step.errorPrefix) + result.startError);
        return false;
    }
    if (result.timedOut) {
        LevelConfigEncryptor::Log(engine::Format("SVN {0}超时 ({1}ms)", step.name, timeout));
        return false;
    }
    if (result.exitCode != 0) {
        LevelConfigEncryptor::Log(engine::Format("SVN {0}失败，退出码: {1}", step.name, result.exitCode));
        // Error output is logged only for a failed command, and only when more than blanks remain,
        // which avoids an empty log line.
        if (!Trim(result.standardError).empty()) {
            LevelConfigEncryptor::Log("SVN错误: " + Trim(result.standardError));
        }
        return false;
    }
    LevelConfigEncryptor::Log(step.done);
    if (!Trim(result.standardOutput).empty()) {
        LevelConfigEncryptor::Log(step.outputPrefix + Trim(result.standardOutput));
    }
    return true;
}

} // namespace

// ----- version control -----

bool LevelConfigEncryptor::ExecuteSvnUpdate()
{
    EnsureDefaults();
    // With "--accept postpone" svn records a conflict and goes on instead of asking, so the batch
    // run does not wait for an answer at a prompt.
    static const SvnStep step{"Update",
                              "SVN更新已禁用，跳过更新",
                              "开始执行SVN Update...",
                              "SVN Update成功完成",
                              "SVN输出: ",
                              "执行SVN Update时发生异常: ",
                              "update",
                              {"--accept", "postpone"}};
    return RunSvnStep(step, _enableSvnUpdate, _sourceDirectory, _svnPath, _svnTimeout);
}

// Shares the update's switch: with updating disabled, local changes are not reverted either. When
// it does run, uncommitted edits to versioned files in the source folder are lost.
bool LevelConfigEncryptor::ExecuteSvnRevert()
{
    EnsureDefaults();
    // svn revert handles only the named folder itself by default; "--recursive" makes it reach the
    // level files inside.
    static const SvnStep step{"Revert",
                              "SVN更新已禁用，跳过还原",
                              "开始执行SVN Revert...",
                              "SVN Revert成功完成",
                              "SVN输出: ",
                              "执行SVN Revert时发生异常: ",
                              "revert",
                              {"--recursive"}};
    return RunSvnStep(step, _enableSvnUpdate, _sourceDirectory, _svnPath, _svnTimeout);
}

// Passes true and a null disabled message, so the status query runs even while updating is
// switched off.
bool LevelConfigEncryptor::CheckSvnStatus()
{
    EnsureDefaults();
    static const SvnStep step{
        "Status", nullptr, "检查SVN状态...", "SVN状态检查完成", "SVN状态: ", "检查SVN状态时发生异常: ", "status", {}};
    return RunSvnStep(step, true, _sourceDirectory, _svnPath, _svnTimeout);
}

bool LevelConfigEncryptor::ExecuteSvnUpdateWithRevert()
{
    EnsureDefaults();
    // Tested here as well as in RunSvnStep, so that a disabled flow logs one line instead of a
    // start, two skipped steps and a success.
    if (!_enableSvnUpdate) {
        Log("SVN更新已禁用，跳过更新流程");
        return true;
    }
    Log("开始执行完整的SVN更新流程...");
    Log("步骤1: 执行SVN Revert...");
    // A failed revert is logged but does not stop the update. The return value therefore depends
    // on the update alone.
    if (!ExecuteSvnRevert()) {
        Log("SVN Revert失败，但继续执行Update");
    }
    Log("步骤2: 执行SVN Update...");
    if (ExecuteSvnUpdate()) {
        Log("完整的SVN更新流程执行成功");
        return true;
    }
    Log("SVN Update失败");
    return false;
}

// ----- batch operations -----

LevelConfigEncryptor::BatchResult LevelConfigEncryptor::EncryptAllLevelConfigs()
{
    EnsureDefaults();
    BatchResult counts;
    try {
        // Version control comes before the folder is listed, so files that the update adds or
        // changes are part of this run.
        if (_enableSvnUpdate) {
            Log("开始SVN更新流程...");
            // The result selects only the log text. Enciphering goes on in both cases with
            // whatever the source folder holds at that point.
            Log(ExecuteSvnUpdateWithRevert() ? "SVN更新流程成功，开始加密流程..." : "SVN更新流程失败，是否继续加密？");
        }
        const fs::path source = _sourceDirectory;
        const fs::path target = fs::path(s_DataPath) / _targetDirectory;
        const fs::path editor = fs::path(s_DataPath) / _editorConfigDirectory;
        // Both folders are created before the first file is touched. A failure here reaches the
        // outer catch and ends the batch with ok false, whereas a failure of a single file is only
        // counted.
        for (const auto& [folder, line] :
             {std::pair{target, "创建目标目录: "}, std::pair{editor, "创建编辑器配置目录: "}}) {
            if (!Exists(folder)) {
                std::error_code error;
                fs::create_directories(folder, error);
                if (error) {
                    throw FileError("cannot create " + folder.generic_string() + ": " + error.message());
                }
                Log(line + folder.generic_string());
            }
        }
        const std::vector<fs::path> files = LevelFiles(ListFiles(source, _includeSubdirectories), counts.skipped);
        if (counts.skipped > 0) {
            Log(engine::Format("跳过 {0} 个.meta文件", counts.skipped));
        }
        counts.total = static_cast<std::int32_t>(files.size());
        for (const fs::path& file : files) {
            const std::string relative = Relative(file, source);
            // Enciphered files go straight into the target folder under their stem, without
            // subfolders, while the editor copy below keeps the relative path. "a/5.json" thus
            // yields one file named after "5" in the target and "a/5.json" in the editor folder.
            const std::string outputName = OutputName(file);
            try {
                const fs::path output = target / outputName;
                // Only counts and logs. Unlike EncryptSingleFile, the batch replaces an existing
                // output.
                if (Exists(output)) {
                    ++counts.existing;
                    Log("文件已存在，覆盖替换: " + relative + " -> " + outputName);
                }
                // The enciphered file is written before the editor copy is made. If the copy then
                // fails, the file counts as failed although its enciphered output is already in
                // place.
                WriteUtf8(output, EncryptStringDeterministic(ReadUtf8(file)));
                const fs::path copy = editor / relative;
                std::error_code same;
                // Compares the files on disk, not the path text, so two spellings of the same
                // location or a link are recognised as one file.
                if (Exists(copy) && fs::equivalent(file, copy, same)) {
                    // The source folder is the editor folder: the file is where it should be already,
                    // and copying it onto itself would only risk truncating it.
                    Log("编辑器配置目录中已存在文件: " + relative);
                } else {
                    // Has to be read before the copy, since afterwards the file exists in either
                    // case and the log could not tell a replacement from a new copy.
                    const bool present = Exists(copy);
                    CopyOver(file, copy);
                    Log((present ? "编辑器配置目录中已存在文件: " : "复制到编辑器配置目录: ") + relative);
                }
                // Raised as well when source and editor file are the same and nothing was copied,
                // so it equals the number of successes.
                ++counts.copied;
                ++counts.succeeded;
                Log("加密成功: " + relative + " -> " + outputName);
            } catch (const std::exception& error) {
                // One bad file does not stop the others. Each listed file ends as either succeeded
                // or failed, so the two add up to total; skipped files are outside it.
                ++counts.failed;
                Log("加密文件失败 " + file.generic_string() + ": " + error.what());
            }
        }
        Log(engine::Format("加密完成! 成功: {0}/{1}, 跳过: {2}, 已存在: {3}, 复制到编辑器: {4}", counts.succeeded,
                           counts.total, counts.skipped, counts.existing, counts.copied));
    } catch (const std::exception& error) {
        counts.ok = false;
        Log(std::string("加密过程出错: ") + error.what());
    }
    return counts;
}

bool LevelConfigEncryptor::EncryptSingleFile(std::string_view sourceFilePath, std::string_view targetFilePath)
{
    EnsureDefaults();
    try {
        if (_enableSvnUpdate) {
            Log("开始SVN更新流程...");
            Log(ExecuteSvnUpdateWithRevert() ? "SVN更新流程成功，开始加密流程..." : "SVN更新流程失败，是否继续加密？");
        }
        const fs::path source(sourceFilePath);
        const fs::path target(targetFilePath);
        // Only the folder and stem of the given target are used; its extension is replaced by the
        // configured one.
        const fs::path output = target.parent_path() / OutputName(target);
        const std::string sourceName = source.filename().string();
        const std::string outputName = output.filename().string();
        // An existing output is left alone and the call returns false, so false can mean skipped
        // as well as failed. The version-control flow has already run by then.
        if (Exists(output)) {
            Log("文件已存在，跳过: " + sourceName + " -> " + outputName);
            return false;
        }
        WriteUtf8(output, EncryptStringDeterministic(ReadUtf8(source)));
        // The copy lies directly in the editor folder under the bare file name, and an existing
        // one is kept even if its content differs.
        const fs::path copy = fs::path(s_DataPath) / _editorConfigDirectory / sourceName;
        if (Exists(copy)) {
            Log("编辑器配置目录中已存在文件: " + sourceName);
        } else {
            CopyOver(source, copy);
            Log("复制到编辑器配置目录: " + sourceName);
        }
        Log("单个文件加密成功: " + sourceName + " -> " + outputName);
        return true;
    } catch (const std::exception& error) {
        Log(std::string("单个文件加密失败: ") + error.what());
        return false;
    }
}

LevelConfigEncryptor::BatchResult LevelConfigEncryptor::DecryptAllLevelConfigs()
{
    EnsureDefaults();
    BatchResult counts;
    try {
        const fs::path target = fs::path(s_DataPath) / _targetDirectory;
        // Deciphered files go into a sibling of the source folder: "cfg" gives "cfg_Decrypted".
        // The original level files are not overwritten.
        const fs::path output = _sourceDirectory + "_Decrypted";
        if (!Exists(output)) {
            std::error_code error;
            fs::create_directories(output, error);
            if (error) {
                throw FileError("cannot create " + output.generic_string() + ": " + error.message());
            }
            Log("创建解密目录: " + output.generic_string());
        }
        const std::vector<fs::path> files = LevelFiles(ListFiles(target, _includeSubdirectories), counts.skipped);
        if (counts.skipped > 0) {
            Log(engine::Format("跳过 {0} 个.meta文件", counts.skipped));
        }
        counts.total = static_cast<std::int32_t>(files.size());
        for (const fs::path& file : files) {
            const std::string relative = Relative(file, target);
            // The name is rebuilt from the stem, so subfolders of the target folder are not
            // carried over to the output.
            const std::string outputName = file.stem().string() + ".json";
            try {
                WriteUtf8(output / outputName, DecryptString(ReadUtf8(file)));
                ++counts.succeeded;
                Log("解密成功: " + relative + " -> " + outputName);
            } catch (const std::exception& error) {
                ++counts.failed;
                Log("解密文件失败 " + file.generic_string() + ": " + error.what());
            }
        }
        Log(engine::Format("解密完成! 成功: {0}/{1}, 跳过: {2}", counts.succeeded, counts.total, counts.skipped));
    } catch (const std::exception& error) {
        counts.ok = false;
        Log(std::string("解密过程出错: ") + error.what());
    }
    return counts;
}

bool LevelConfigEncryptor::DecryptSingleFile(std::string_view sourceFilePath, std::string_view targetFilePath)
{
    EnsureDefaults();
    try {
        const fs::path source(sourceFilePath);
        const fs::path target(targetFilePath);
        // The target's own extension is dropped for ".json". An existing file of that name is
        // overwritten, unlike in EncryptSingleFile.
        const fs::path output = target.parent_path() / (target.stem().string() + ".json");
        WriteUtf8(output, DecryptString(ReadUtf8(source)));
        Log("单个文件解密成功: " + source.filename().string() + " -> " + output.filename().string());
        return true;
    } catch (const std::exception& error) {
        Log(std::string("单个文件解密失败: ") + error.what());
        return false;
    }
}

// Checks each plain level file against its enciphered counterpart by deciphering and comparing the
// full text. The ok flag reports only whether the check could run; mismatches and missing files
// show in failed.
LevelConfigEncryptor::BatchResult LevelConfigEncryptor::ValidateEncryptedFiles()
{
    EnsureDefaults();
    BatchResult counts;
    try {
        const fs::path source = _sourceDirectory;
        const fs::path target = fs::path(s_DataPath) / _targetDirectory;
        const std::vector<fs::path> files = LevelFiles(ListFiles(source, _includeSubdirectories), counts.skipped);
        if (counts.skipped > 0) {
            Log(engine::Format("验证时跳过 {0} 个.meta文件", counts.skipped));
        }
        counts.total = static_cast<std::int32_t>(files.size());
        for (const fs::path& file : files) {
            const std::string relative = Relative(file, source);
            const std::string outputName = OutputName(file);
            try {
                const fs::path enciphered = target / outputName;
                // A missing counterpart is a failed check with its own message, not a read error,
                // and the loop moves on to the next file.
                if (!Exists(enciphered)) {
                    ++counts.failed;
                    Log("验证失败: " + relative + " -> " + outputName + " - 加密文件不存在");
                    continue;
                }
                const std::string plain = ReadUtf8(file);
                // Both sides pass through ReadUtf8, as the text did when it was enciphered, so a
                // byte-order mark in the plain file does not cause a mismatch.
                if (DecryptString(ReadUtf8(enciphered)) == plain) {
                    ++counts.succeeded;
                    Log("验证通过: " + relative + " -> " + outputName);
                } else {
                    ++counts.failed;
                    Log("验证失败: " + relative + " -> " + outputName + " - 内容不匹配");
                }
            } catch (const std::exception& error) {
                ++counts.failed;
                Log("验证文件失败 " + file.generic_string() + ": " + error.what());
            }
        }
        Log(engine::Format("验证完成! 通过: {0}/{1}, 跳过: {2}", counts.succeeded, counts.total, counts.skipped));
    } catch (const std::exception& error) {
        counts.ok = false;
        Log(std::string("验证过程出错: ") + error.what());
    }
    return counts;
}

bool LevelConfigEncryptor::GetFileStatistics()
{
    EnsureDefaults();
    try {
        const struct {
            fs::path folder;
            // Selects the filter: ShouldProcessFile for the source folder, and for the other two
            // everything except names ending in ".meta".
            bool levelFilesOnly;
            const char* count;
            const char* size;
        } folders[] = {
            {_sourceDirectory, true, "原始文件数量: {0} (总文件: {1})", "原始文件总大小: {0} 字节"},
            {fs::path(s_DataPath) / _targetDirectory, false, "加密文件数量: {0} (总文件: {1})",
             "加密文件总大小: {0} 字节"},
            {fs::path(s_DataPath) / _editorConfigDirectory, false, "编辑器配置文件数量: {0} (总文件: {1})",
             "编辑器配置文件总大小: {0} 字节"},
        };
        for (const auto& entry : folders) {
            std::error_code error;
            // A folder that does not exist yet is passed over without a log line; the call still
            // returns true.
            if (!fs::is_directory(entry.folder, error)) {
                continue;
            }
            const std::vector<fs::path> all = ListFiles(entry.folder, _includeSubdirectories);
            std::vector<fs::path> kept;
            for (const fs::path& file : all) {
                const bool keep = entry.levelFilesOnly ? ShouldProcessFile(file.generic_string()) : !EndsWithMeta(file);
                if (keep) {
                    kept.push_back(file);
                }
            }
            // Logs kept files against all files, while the size below covers the kept ones only.
            // With 8 level files among 10, the line shows 8 and 10.
            Log(engine::Format(entry.count, kept.size(), all.size()));
            Log(engine::Format(entry.size, SizeOf(kept)));
        }
        return true;
    } catch (const std::exception& error) {
        Log(std::string("获取统计信息失败: ") + error.what());
        return false;
    }
}

// Lists the source files without an enciphered counterpart, as paths relative to the source
// folder. An empty result can also mean that the folder is missing or could not be listed; only
// the log tells these apart.
std::vector<std::string> LevelConfigEncryptor::GetFilesToEncrypt()
{
    EnsureDefaults();
    std::vector<std::string> pending;
    try {
        const fs::path source = _sourceDirectory;
        if (!Exists(source)) {
            Log("源目录不存在: " + _sourceDirectory);
            return pending;
        }
        const fs::path target = fs::path(s_DataPath) / _targetDirectory;
        std::int32_t dropped = 0;
        for (const fs::path& file : LevelFiles(ListFiles(source, _includeSubdirectories), dropped)) {
            // Only existence counts. A level edited after it was enciphered is not listed.
            if (!Exists(target / OutputName(file))) {
                pending.push_back(Relative(file, source));
            }
        }
        Log(engine::Format("需要加密的文件数量: {0}", pending.size()));
    } catch (const std::exception& error) {
        Log(std::string("检查需要加密的文件失败: ") + error.what());
    }
    return pending;
}

namespace {

// True when the folder is the other folder or one of its parents.
bool Holds(const fs::path& folder, const fs::path& other)
{
    std::error_code error;
    const fs::path outer = fs::weakly_canonical(folder, error);
    const fs::path inner = fs::weakly_canonical(other, error);
    if (error) {
        return false;
    }
    // Walks both paths component by component, so "/a/b" is not taken for a parent of "/a/bc",
    // which a plain text prefix test would do.
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end() && i != inner.end(); ++o, ++i) {
        // A trailing slash gives an empty last component; "/a/b/" must be treated like "/a/b".
        if (o->empty()) {
            break;
        }
        if (*o != *i) {
            return false;
        }
    }
    // True when the outer path was used up first, so the inner one is the same or lies below it.
    // If the inner path ends first, the outer one is deeper and does not hold it.
    return o == outer.end() || o->empty();
}

// Deletes a whole folder with its contents. An absent folder counts as success, since there is
// nothing left to clean.
bool CleanFolder(const fs::path& folder, const char* cleaned, const char* absent, const char* failed)
{
    try {
        if (!Exists(folder)) {
            LevelConfigEncryptor::Log(absent);
            return true;
        }
        // Keeps the plain level files from being deleted when the configured folders coincide or
        // are nested. The check must stay before remove_all; its exception goes to the catch
        // below, which logs it and returns false.
        if (Holds(folder, LevelConfigEncryptor::SourceDirectory())) {
            throw FileError("it is or holds the source folder " + LevelConfigEncryptor::SourceDirectory() +
                            " of the plain level files: not deleted");
        }
        std::error_code error;
        // Deletion is not undone on an error, so after a failure part of the contents may already
        // be gone.
        fs::remove_all(folder, error);
        if (error) {
            throw FileError(error.message());
        }
        LevelConfigEncryptor::Log(cleaned + folder.generic_string());
        return true;
    } catch (const std::exception& error) {
        LevelConfigEncryptor::Log(failed + std::string(error.what()));
        return false;
    }
}

} // namespace

bool LevelConfigEncryptor::CleanEncryptedFiles()
{
    EnsureDefaults();
    return CleanFolder(fs::path(s_DataPath) / _targetDirectory, "已清理加密文件目录: ", "加密文件目录不存在，无需清理",
                       "清理加密文件失败: ");
}

bool LevelConfigEncryptor::CleanEditorConfigDirectory()
{
    EnsureDefaults();
    return CleanFolder(fs::path(s_DataPath) / _editorConfigDirectory,
                       "已清理编辑器配置目录: ", "编辑器配置目录不存在，无需清理", "清理编辑器配置目录失败: ");
}
