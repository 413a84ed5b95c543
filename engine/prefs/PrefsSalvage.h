#pragma once
// Reading the rows of a damaged store straight from its pages, for the preference store alone: when
// SQLite stops at a damaged page, the rows on every page that still reads are kept. Internal to
// engine/prefs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::prefs_detail {

/// One row of the store's table as it stands on its page. type is 0 int, 1 float, 2 text.
struct SalvagedRow {
    std::int64_t rowid = 0;
    std::string key;
    int type = 0;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
    std::string text;
};

/// Every (key, type, value) row found on the table leaf pages of the file, with the committed frames
/// of its log laid over them; pages on the free list are skipped. Where a key stands on several pages
/// the newest row (the highest row id) is kept. A file that cannot be read gives nothing.
std::vector<SalvagedRow> SalvageRows(const std::filesystem::path& file);

} // namespace engine::prefs_detail
