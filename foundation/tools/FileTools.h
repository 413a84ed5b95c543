#pragma once
// File-system helpers for the program's own tools: folders, copies, listings, whole-file text and
// byte I/O, textures written as PNG, and recognition and conversion of text encodings.

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture2D;
}

/// Callback of RecursionFileExecute, called with one file path.
using FileExecuteHandle = std::function<void(const std::string& path)>;

/// Text encodings that GetEncodingType recognises; Default is the platform's (UTF-8 without a
/// byte-order mark here).
enum class TextEncoding { UTF8, UTF16BigEndian, UTF16LittleEndian, Default };

namespace FileTools {

// Names.

/// The part after the last "/" once every backslash became "/" (the whole text when there is none).
std::string GetFileNameBySring(std::string_view path);
/// The last component of the path as the platform splits it.
std::string GetFileNameByPath(std::string_view path);
/// The text before the last "." (unchanged when there is none).
std::string RemoveExpandName(std::string_view name);
/// The text after the last "." (the whole text when there is none).
std::string GetExpandName(std::string_view name);

// Folders. The operations that only create or move log their failures and report them as false.

/// Creates the folder with any missing parents; true when it exists afterwards.
bool CreatPath(const std::string& path);
/// CreatPath for the folder part of a file path.
bool CreatFilePath(const std::string& filepath);
/// Deletes every subfolder with its contents and every file directly inside; the folder stays.
/// Throws std::filesystem::filesystem_error on a missing folder or a failed deletion.
void DeleteDirectory(const std::string& path);
/// DeleteDirectory depth first, ignoring each single failure; throws when the folder is missing.
void SafeDeleteDirectory(const std::string& path);
/// Copies a folder tree, replacing files. With filterChinese, names holding a character from U+4E00
/// to U+9FA5 are skipped (file names are logged); with files, only files of those names are copied.
/// Throws std::filesystem::filesystem_error on a missing source or a failed copy.
void CopyDirectory(const std::string& sourcePath, const std::string& destinationPath, bool filterChinese = false,
                   const std::vector<std::string>* files = nullptr);
/// Copies a folder tree without replacing existing files, ignoring each single failure; throws when
/// the source folder is missing.
void SafeCopyDirectory(const std::string& sourcePath, const std::string& destinationPath);
/// Moves the folder when it exists; false when it exists and cannot be moved.
bool MoveDirectory(const std::string& sourcePath, const std::string& destinationPath);

// Listings.

/// Names of the direct subfolders, each without its extension; empty for a missing folder.
std::vector<std::string> GetAllDirectorysInPath(const std::string& path);
/// Names, without extension, of the files directly inside whose path ends with suffix.
std::vector<std::string> GetAllFileNamesInPath(const std::string& path,
                                               std::optional<std::string_view> suffix = std::nullopt);
/// The same, also requiring that the file name contains nameRule (absent or empty rules pass all).
std::vector<std::string> GetAllFileNamesInPath(const std::string& path, std::optional<std::string_view> nameRule,
                                               std::optional<std::string_view> suffix);
/// Full paths of all files of the tree whose extension passes ExpandFilter, depth first. Throws
/// std::filesystem::filesystem_error on a missing folder.
std::vector<std::string> GetAllFileNamesByPath(const std::string& path,
                                               const std::vector<std::string>* expandNames = nullptr);
/// True for an absent list; for an empty list, true when the name holds no "."; otherwise true when
/// the name ends with "." and one of the extensions.
bool ExpandFilter(std::string_view name, const std::vector<std::string>* expandNames);
/// Calls handle for every file of the tree whose path ends with "." and expandName (every file when
/// it is absent); a failure raised by the handler is logged and the walk goes on.
void RecursionFileExecute(const std::string& path, std::optional<std::string_view> expandName,
                          const FileExecuteHandle& handle);

// Files.

/// The text of the text resource at the path without extension, or the empty text.
std::string ReadStringByResource(std::string_view path);
/// The whole text of a file (a byte-order mark honoured), or the empty text with a log line.
std::string ReadStringByFile(const std::string& path);
/// Writes the text's UTF-8 bytes, without a byte-order mark, through CreateFile.
bool WriteStringByFile(const std::string& path, std::string_view content);
/// Creates the folder part and writes the bytes, replacing the file; false (and an error line) on failure.
bool CreateFile(const std::string& path, std::span<const std::uint8_t> byt);
/// Writes the texture encoded as PNG through CreateFile; false, writing nothing, when the texture
/// cannot be encoded (no pixels, or not readable).
bool WriteTexture2DByFile(const std::string& path, const engine::Texture2D& texture);
/// Deletes the file when it exists; otherwise logs it.
void DeleteFile(const std::string& path);

// Encodings.

/// The recognised encoding of a file. Throws as IsUTF8Bytes does, and std::filesystem::filesystem_error
/// when the file cannot be read.
TextEncoding GetEncodingType(const std::string& FILE_NAME);
/// The same for an open stream, which is read to its end.
TextEncoding GetEncodingType(std::istream& fs);
/// Whether the bytes are well-formed UTF-8 by the lead-byte count; throws std::runtime_error when the
/// bytes end inside a sequence.
bool IsUTF8Bytes(std::span<const std::uint8_t> data);
/// Rewrites a text file in another encoding, into destFile or, when it is empty, over the source.
void ConvertFileEncoding(const std::string& sourceFile, const std::string& destFile, TextEncoding targetEncoding);

} // namespace FileTools
