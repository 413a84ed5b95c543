/*
 * Lists, copies, moves, deletes, reads and writes files through std::filesystem and file streams,
 * and converts text between UTF-8 and UTF-16 with iconv. Text is held in memory as UTF-8: reading
 * goes from raw bytes through the byte-order mark to Decode and Transcode, and the writers all end
 * in CreateFile. Folder work is recursive and comes in two kinds: the strict functions let a
 * filesystem_error escape at the first failure, while the Safe ones pass over a failed entry and
 * throw only when the top folder cannot be listed. Nothing is remembered between calls, so each
 * one looks at the disk afresh.
 */
#include "foundation/tools/FileTools.h"

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace FileTools {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Code points of a UTF-8 text; malformed bytes are passed over.
std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start a character, such as a stray continuation byte. That byte, or a lead whose
        // sequence would run past the end, is stepped over singly so that the scan can pick up
        // again at the next byte.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead, and each following byte adds six more. For
        // E4 B8 AD: 0xE4 & 0x0F = 0x4, then 0x138, then 0x4E2D.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// One code point from U+4E00 to U+9FA5, both ends included, is enough. Ideographs outside that
// block do not count, nor does Chinese punctuation such as U+3002.
bool HoldsChinese(std::string_view name)
{
    const auto points = CodePoints(name);
    return std::any_of(points.begin(), points.end(), [](char32_t c) { return c >= 0x4E00 && c <= 0x9FA5; });
}

// The names state the byte order, so iconv neither expects nor writes a byte-order mark; Decode
// and ConvertFileEncoding handle the mark themselves. Default is treated as UTF-8.
const char* IconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::UTF16BigEndian: return "UTF-16BE";
    case TextEncoding::UTF16LittleEndian: return "UTF-16LE";
    case TextEncoding::UTF8:
    case TextEncoding::Default: break;
    }
    return "UTF-8";
}

// U+FFFD already encoded for the output, because Transcode appends it straight to converted bytes
// without another pass through iconv.
std::string_view ReplacementIn(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::UTF16BigEndian: return std::string_view("\xFF\xFD", 2);
    case TextEncoding::UTF16LittleEndian: return std::string_view("\xFD\xFF", 2);
    case TextEncoding::UTF8:
    case TextEncoding::Default: break;
    }
    return "\xEF\xBF\xBD";
}

// Converts between encodings; a byte that does not decode becomes U+FFFD, as text readers do.
std::string Transcode(std::string_view input, TextEncoding from, TextEncoding to)
{
    iconv_t cd = iconv_open(IconvName(to), IconvName(from));
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("text conversion unavailable: ") + std::strerror(errno));
    }
    std::string output;
    std::string buffer(4096, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    // iconv advances in and inLeft itself, so each round resumes where the last one stopped.
    // Whatever it produced is appended before the result is examined, since a failing call may
    // have converted a good stretch first.
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer.data(), buffer.size() - outLeft);
        if (result == static_cast<std::size_t>(-1)) {
            // A full output buffer is no error: it has just been emptied into output, and the next
            // round goes on with the remaining input.
            if (errno == E2BIG) {
                continue;
            }
            // An invalid or truncated sequence: write a replacement and skip one unit of input.
            output.append(ReplacementIn(to));
            // UTF-16 input is skipped by two bytes to stay aligned on code units, UTF-8 by one.
            // The minimum with inLeft covers an odd last byte, which would otherwise make inLeft
            // wrap around.
            const std::size_t unit = std::min<std::size_t>(
                from == TextEncoding::UTF16BigEndian || from == TextEncoding::UTF16LittleEndian ? 2 : 1, inLeft);
            in += unit;
            inLeft -= unit;
            // Puts the converter back in its initial state before it goes on after the skipped
            // input.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return output;
}

std::string ReadAllBytes(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A view, not a copy: the text must outlive the returned span.
std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Text of the bytes of a file in the given encoding, as UTF-8 without a byte-order mark.
std::string Decode(std::string_view bytes, TextEncoding encoding)
{
    // The mark is removed only when it belongs to the given encoding, and text without one is
    // accepted as it is. Left in place, it would come out as a U+FEFF character at the start of
    // the result.
    if (bytes.size() >= 2 && ((encoding == TextEncoding::UTF16BigEndian && bytes.substr(0, 2) == "\xFE\xFF") ||
                              (encoding == TextEncoding::UTF16LittleEndian && bytes.substr(0, 2) == "\xFF\xFE"))) {
        bytes.remove_prefix(2);
    }
    if ((encoding == TextEncoding::UTF8 || encoding == TextEncoding::Default) && bytes.substr(0, 3) == kUtf8Bom) {
        bytes.remove_prefix(3);
    }
    // UTF-8 input takes this path too, so its malformed bytes are replaced with U+FFFD instead of
    // being passed on.
    return Transcode(bytes, encoding, TextEncoding::UTF8);
}

// Merges source into destination: files already there are kept, and a file that cannot be copied
// is passed over without a message. Listing source itself may throw; the recursive call catches
// that for subfolders, so it reaches the caller only for the top folder.
void SafeCopyInto(const fs::path& source, const fs::path& destination)
{
    std::error_code ec;
    fs::create_directories(destination, ec);
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path target = destination / entry.path().filename();
        if (entry.is_directory(ec)) {
            try {
                SafeCopyInto(entry.path(), target);
            } catch (const fs::filesystem_error&) {
                // A subfolder that cannot be listed is one failed entry.
            }
        } else {
            fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, ec);
        }
    }
}

// Empties path but leaves path itself in place. Entries are gathered before anything is removed,
// so the folder does not change while it is being iterated.
void SafeDeleteInside(const fs::path& path)
{
    std::error_code ec;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path)) {
        (entry.is_directory(ec) ? folders : files).push_back(entry.path());
    }
    for (const fs::path& folder : folders) {
        try {
            SafeDeleteInside(folder);
        } catch (const fs::filesystem_error&) {}
        // A subfolder in which something could not be deleted is not empty, so it stays together
        // with what is left in it.
        fs::remove(folder, ec); // removes only an empty folder
    }
    for (const fs::path& file : files) {
        fs::remove(file, ec);
    }
}

// Unlike SafeCopyInto, this overwrites existing files and throws at the first failure, leaving
// what was copied so far. A null files copies every name, an empty list none. The list is matched
// against bare file names at every depth and never against folders, so a folder is created even
// when no file in it matches.
void CopyInto(const fs::path& source, const fs::path& destination, bool filterChinese,
              const std::vector<std::string>* files)
{
    fs::create_directories(destination);
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            if (filterChinese && HoldsChinese(name)) {
                // Skips the whole subtree, whatever the names inside it are.
                continue;
            }
            CopyInto(entry.path(), destination / name, filterChinese, files);
            continue;
        }
        if (files != nullptr && std::find(files->begin(), files->end(), name) == files->end()) {
            continue;
        }
        if (filterChinese) {
            // Logged before the test, so the names that are then left out appear in the log as
            // well.
            engine::Log::Info(name);
            if (HoldsChinese(name)) {
                continue;
            }
        }
        fs::copy_file(entry.path(), destination / name, fs::copy_options::overwrite_existing);
    }
}

// Lists one level only. A path that is not a folder gives an empty list, not an exception. accept
// sees the full path with its extension, while the returned name is cut at its last dot: "a/b.png"
// is tested whole and returned as "b".
std::vector<std::string> DirectEntryNames(const std::string& path, bool folders,
                                          const std::function<bool(const fs::path&)>& accept)
{
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        return names;
    }
    for (const auto& entry : fs::directory_iterator(path, ec)) {
        if (entry.is_directory(ec) == folders && accept(entry.path())) {
            names.push_back(RemoveExpandName(GetFileNameBySring(entry.path().string())));
        }
    }
    return names;
}

// Adds the full paths of matching files to out, a folder's own files before those of its
// subfolders. The order within one folder is whatever the file system gives, so sort the result if
// order matters. Throws when a folder cannot be listed.
void CollectFiles(const fs::path& path, const std::vector<std::string>* expandNames, std::vector<std::string>& out)
{
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(path)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else if (ExpandFilter(entry.path().filename().string(), expandNames)) {
            out.push_back(entry.path().string());
        }
    }
    for (const fs::path& folder : folders) {
        CollectFiles(folder, expandNames, out);
    }
}

} // namespace

// Accepts both separators on every platform by turning backslashes into slashes first: "a\b/c.txt"
// gives "c.txt". A path ending in a separator gives an empty string.
std::string GetFileNameBySring(std::string_view path)
{
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// Follows the platform's own path rules, so where a backslash is an ordinary character it stays
// part of the name, unlike in GetFileNameBySring.
std::string GetFileNameByPath(std::string_view path) { return fs::path(path).filename().string(); }

// Cuts at the last dot only: "a.tar.gz" becomes "a.tar". Pass a bare name, since a dot in a folder
// part would count as well.
std::string RemoveExpandName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// The part after the last dot, without the dot. A name with no dot comes back whole, so the result
// alone does not show whether there was an extension.
std::string GetExpandName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

// True when the folder exists afterwards, whether or not this call made it; missing parents are
// created too. A failure is logged, not thrown.
bool CreatPath(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return true;
    }
    fs::create_directories(path, ec);
    if (ec) {
        engine::Log::Error("CreatPath fail: " + path + " " + ec.message());
        return false;
    }
    return true;
}

bool CreatFilePath(const std::string& filepath)
{
    const fs::path folder = fs::path(filepath).parent_path();
    // A bare file name has no parent folder, so there is nothing to create and the call succeeds.
    return folder.empty() || CreatPath(folder.string());
}

// Removes everything inside the folder but keeps the folder itself. The first entry that cannot be
// removed throws, and the entries after it remain.
void DeleteDirectory(const std::string& path)
{
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(path)) {
        entries.push_back(entry.path());
    }
    for (const fs::path& entry : entries) {
        fs::remove_all(entry);
    }
}

void SafeDeleteDirectory(const std::string& path) { SafeDeleteInside(path); }

void CopyDirectory(const std::string& sourcePath, const std::string& destinationPath, bool filterChinese,
                   const std::vector<std::string>* files)
{
    CopyInto(sourcePath, destinationPath, filterChinese, files);
}

void SafeCopyDirectory(const std::string& sourcePath, const std::string& destinationPath)
{
    // Checked up front because SafeCopyInto creates the destination before it lists the source; a
    // missing source would otherwise leave an empty folder behind.
    if (!fs::is_directory(sourcePath)) {
        throw fs::filesystem_error("SafeCopyDirectory", sourcePath,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    SafeCopyInto(sourcePath, destinationPath);
}

// A missing source counts as success, since there is nothing to move. The move is a plain rename,
// which fails across file systems; that is logged and returns false, with the source left where it
// was.
bool MoveDirectory(const std::string& sourcePath, const std::string& destinationPath)
{
    std::error_code ec;
    if (!fs::is_directory(sourcePath, ec)) {
        return true;
    }
    fs::rename(sourcePath, destinationPath, ec);
    if (ec) {
        engine::Log::Error("MoveDirectory fail: " + sourcePath + " -> " + destinationPath + " " + ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> GetAllDirectorysInPath(const std::string& path)
{
    return DirectEntryNames(path, true, [](const fs::path&) { return true; });
}

std::vector<std::string> GetAllFileNamesInPath(const std::string& path, std::optional<std::string_view> suffix)
{
    return DirectEntryNames(path, false,
                            [suffix](const fs::path& file) { return !suffix || EndsWith(file.string(), *suffix); });
}

// Both conditions must hold, and one that is absent or empty excludes nothing. nameRule is a plain
// substring, not a pattern, and is searched in the name with its extension, although the returned
// names have lost theirs.
std::vector<std::string> GetAllFileNamesInPath(const std::string& path, std::optional<std::string_view> nameRule,
                                               std::optional<std::string_view> suffix)
{
    return DirectEntryNames(path, false, [nameRule, suffix](const fs::path& file) {
        const bool suffixOk = !suffix || suffix->empty() || EndsWith(file.string(), *suffix);
        const bool ruleOk =
            !nameRule || nameRule->empty() || file.filename().string().find(*nameRule) != std::string::npos;
        return suffixOk && ruleOk;
    });
}

std::vector<std::string> GetAllFileNamesByPath(const std::string& path, const std::vector<std::string>* expandNames)
{
    std::vector<std::string> files;
    CollectFiles(path, expandNames, files);
    return files;
}

// A null list accepts every name and an empty list only names without a dot. Otherwise one listed
// extension must match, given without its dot: "png" accepts "a.png" but not "apng".
bool ExpandFilter(std::string_view name, const std::vector<std::string>* expandNames)
{
    if (expandNames == nullptr) {
        return true;
    }
    if (expandNames->empty()) {
        return name.find('.') == std::string_view::npos;
    }
    return std::any_of(expandNames->begin(), expandNames->end(),
                       [name](const std::string& extension) { return EndsWith(name, "." + extension); });
}

void RecursionFileExecute(const std::string& path, std::optional<std::string_view> expandName,
                          const FileExecuteHandle& handle)
{
    // The folder is listed completely before the handler runs, so a handler may create or delete
    // files here without disturbing the iteration.
    std::vector<fs::path> folders;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(path)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else if (!expandName || EndsWith(entry.path().string(), "." + std::string(*expandName))) {
            files.push_back(entry.path().string());
        }
    }
    for (const std::string& file : files) {
        // An exception from the handler costs only that file: it is logged and the next one
        // follows. Errors from listing a folder are not caught and end the whole run.
        try {
            handle(file);
        } catch (const std::exception& e) {
            engine::Log::Error("RecursionFileExecute Error :" + file + " Exception:" + e.what());
        }
    }
    for (const fs::path& folder : folders) {
        RecursionFileExecute(folder.string(), expandName, handle);
    }
}

// A text that cannot be loaded gives an empty string, which the caller cannot tell from an empty
// resource.
std::string ReadStringByResource(std::string_view path)
{
    return engine::Resources::LoadText(path).value_or(std::string());
}

// Returns UTF-8 without a byte-order mark, or an empty string after logging when the path is no
// regular file or cannot be read. Only the mark selects the encoding: UTF-16 without one is not
// recognised, and bytes without a mark come back unchanged and unchecked.
std::string ReadStringByFile(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        engine::Log::Info("path dont exists ! : " + path);
        return {};
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        engine::Log::Error(std::string("Load text fail ! message:") + std::strerror(errno));
        return {};
    }
    const std::string bytes = ReadAllBytes(stream);
    if (stream.bad()) {
        engine::Log::Error(std::string("Load text fail ! message:") + std::strerror(errno));
        return {};
    }
    const std::string_view view(bytes);
    if (view.substr(0, 2) == "\xFE\xFF") {
        return Decode(view, TextEncoding::UTF16BigEndian);
    }
    if (view.substr(0, 2) == "\xFF\xFE") {
        return Decode(view, TextEncoding::UTF16LittleEndian);
    }
    return std::string(view.substr(0, 3) == kUtf8Bom ? view.substr(3) : view);
}

// Writes the bytes as given, with no byte-order mark added.
bool WriteStringByFile(const std::string& path, std::string_view content) { return CreateFile(path, AsBytes(content)); }

// Replaces any existing content and creates missing parent folders. An error in creating them is
// kept in ec rather than thrown; the open then fails, and the log prefers that earlier message
// because it names the real cause.
bool CreateFile(const std::string& path, std::span<const std::uint8_t> byt)
{
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
    }
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (stream) {
        stream.write(reinterpret_cast<const char*>(byt.data()), static_cast<std::streamsize>(byt.size()));
        // Closed before the check so that a failure while flushing the last buffered bytes, such
        // as on a full disk, is reported too.
        stream.close();
    }
    if (!stream) {
        engine::Log::Error(std::string("File Create Fail! \n") + (ec ? ec.message() : std::strerror(errno)));
        return false;
    }
    return true;
}

bool WriteTexture2DByFile(const std::string& path, const engine::Texture2D& texture)
{
    // Encoded before the file is opened, so a texture that cannot be encoded leaves an existing
    // file untouched.
    const std::optional<std::vector<std::uint8_t>> png = texture.EncodeToPNG();
    if (!png) {
        engine::Log::Error("WriteTexture2DByFile: " + path + " not written: the texture cannot be encoded as PNG");
        return false;
    }
    return CreateFile(path, *png);
}

// Removes regular files only; a folder is left alone and logged like a missing path.
void DeleteFile(const std::string& path)
{
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        fs::remove(path, ec);
        return;
    }
    engine::Log::Info("File:[" + path + "] dont exists");
}

TextEncoding GetEncodingType(const std::string& FILE_NAME)
{
    std::ifstream stream(FILE_NAME, std::ios::binary);
    if (!stream) {
        throw fs::filesystem_error("GetEncodingType", FILE_NAME,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    return GetEncodingType(stream);
}

// Reads from the stream's current position to its end and does not rewind, so a caller needing the
// content must open or seek it again. Here fs is the stream and hides the namespace alias.
TextEncoding GetEncodingType(std::istream& fs)
{
    const std::string bytes = ReadAllBytes(fs);
    // Tested first, so plain ASCII and empty input count as UTF-8. UTF-16 text with a mark cannot
    // pass, as FE and FF are refused by IsUTF8Bytes. The UTF-8 mark check below matters for text
    // that has the mark but holds malformed bytes later.
    if (IsUTF8Bytes(AsBytes(bytes))) {
        return TextEncoding::UTF8;
    }
    const std::string_view head = std::string_view(bytes).substr(0, 3);
    if (head == kUtf8Bom) {
        return TextEncoding::UTF8;
    }
    // The byte-order mark alone decides: a UTF-16 text may start with any character.
    if (head.substr(0, 2) == "\xFE\xFF") {
        return TextEncoding::UTF16BigEndian;
    }
    if (head.substr(0, 2) == "\xFF\xFE") {
        return TextEncoding::UTF16LittleEndian;
    }
    return TextEncoding::Default;
}

bool IsUTF8Bytes(std::span<const std::uint8_t> data)
{
    // Bytes still due in the current character, counting the one about to be read; 1 means a new
    // character starts. E4 B8 AD sets it to 3, then lowers it to 2 and 1.
    int expected = 1;
    for (const std::uint8_t byte : data) {
        if (expected == 1) {
            if (byte >= 0x80) {
                int ones = 0;
                for (std::uint8_t b = byte; (b & 0x80) != 0; b = static_cast<std::uint8_t>(b << 1)) {
                    ++ones;
                }
                // One leading 1 bit is a continuation byte with no lead before it; seven or eight
                // are FE and FF. Leads announcing five or six bytes are accepted.
                if (ones == 1 || ones > 6) {
                    return false;
                }
                expected = ones;
            }
        } else {
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            --expected;
        }
    }
    // Data that stops in the middle of a character throws instead of returning false, so a caller
    // passing only part of a file must cut it at a character boundary. GetEncodingType and
    // ConvertFileEncoding let this exception through.
    if (expected > 1) {
        throw std::runtime_error("非预期的byte格式");
    }
    return true;
}

void ConvertFileEncoding(const std::string& sourceFile, const std::string& destFile, TextEncoding targetEncoding)
{
    const TextEncoding sourceEncoding = GetEncodingType(sourceFile);
    std::ifstream stream(sourceFile, std::ios::binary);
    const std::string text = Decode(ReadAllBytes(stream), sourceEncoding);
    // The whole text is in memory by now, and the file is closed because the target may be this
    // same file.
    stream.close();

    std::string bytes;
    // Transcode adds no mark, so it is put in front here. Default means UTF-8 without a mark, UTF8
    // means UTF-8 with one.
    switch (targetEncoding) {
    case TextEncoding::UTF8: bytes = kUtf8Bom; break;
    case TextEncoding::UTF16BigEndian: bytes = "\xFE\xFF"; break;
    case TextEncoding::UTF16LittleEndian: bytes = "\xFF\xFE"; break;
    case TextEncoding::Default: break;
    }
    bytes += Transcode(text, TextEncoding::UTF8, targetEncoding);
    // An empty destFile converts the source in place.
    const std::string& target = destFile.empty() ? sourceFile : destFile;
    if (!CreateFile(target, AsBytes(bytes))) {
        throw fs::filesystem_error("ConvertFileEncoding", target, std::make_error_code(std::errc::io_error));
    }
}

} // namespace FileTools
