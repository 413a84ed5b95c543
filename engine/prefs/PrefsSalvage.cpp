/*
 * Decodes the SQLite file format by hand, so that preference rows can be read without a connection
 * and without following the table's tree. SalvageRows loads the main file and its log, settles on
 * a page size and builds a PageSource; Overlay has to run before pages are asked for, as it
 * decides which copy of a page counts and how many pages there are. RowsOf goes through the pages
 * by number and passes cells to Payload and ReadRecord, which give nothing when a length or type
 * does not fit, so a bad cell costs only itself. PageSource points into both buffers, which must
 * outlive it.
 */
#include "engine/prefs/PrefsSalvage.h"

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>

namespace engine::prefs_detail {

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

// A store larger than this is not read page by page (it would be no preference store).
constexpr std::uintmax_t kMaxFileBytes = 512u * 1024u * 1024u;

// A missing file, one over the limit and anything that is not a regular file all give nothing; an
// empty file gives an empty buffer, which is a different answer.
std::optional<Bytes> ReadWhole(const fs::path& file)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes || !fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps only what was really read, so a short read leaves no run of zero bytes that would pass
    // for page content.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The format keeps its numbers high byte first: 0x10 0x00 gives 4096.
std::uint32_t Be16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

// Each byte is widened before its shift; a byte of 0x80 or more moved up by 24 as a plain int
// would run into the sign bit.
std::uint32_t Be32(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 leaves
// 992.
bool ValidPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// A variable-length integer of the file format at data[at]; nothing when it runs past end.
std::optional<std::uint64_t> Varint(const unsigned char* data, std::size_t end, std::size_t& at)
{
    // Each byte adds seven bits, high ones first, and its top bit says that another follows: 0x81
    // 0x00 gives 1, then 1 * 128 + 0 = 128. The caller's position moves past the bytes read.
    std::uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) {
            return std::nullopt;
        }
        const unsigned char byte = data[at++];
        // The ninth byte has no continuation bit and counts with all eight, which makes 8 * 7 + 8
        // = 64 bits.
        if (i == 8) {
            return (value << 8) | byte;
        }
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return value;
}

// The pages of the store as its last committed state has them: the main file with the log's frames.
class PageSource {
public:
    PageSource(const Bytes& file, std::uint32_t pageSize, std::uint32_t reserved)
        : m_File(file), m_PageSize(pageSize), m_Usable(pageSize - reserved)
    {
        // Counts whole pages only; a part page at the end of a cut file is left out.
        m_PageCount = static_cast<std::uint32_t>(file.size() / pageSize);
    }

    // Lays the committed frames of a log over the file's pages.
    void Overlay(const Bytes& wal)
    {
        if (wal.size() < 32) {
            return;
        }
        const std::uint32_t magic = Be32(wal.data());
        if (magic != 0x377f0682 && magic != 0x377f0683) {
            return;
        }
        // The last bit of the magic number gives the byte order in which the checksum reads its
        // words. The header's and the frames' own fields are big-endian either way.
        const bool bigEndian = (magic & 1) != 0;
        // With another page size every frame after the first would be looked for at the wrong
        // offset. When SalvageRows tries several sizes, the log therefore takes part only in the
        // one that matches it.
        if (Be32(wal.data() + 8) != m_PageSize) {
            return;
        }
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        // The two sums run on from the log's header through every frame and are never reset, so a
        // frame's check also covers all that came before it. From zero, the words 1 and 2 give s0
        // = 1 and s1 = 2 + 1 = 3; wrapping at 32 bits is part of the sum.
        const auto sum = [&](const unsigned char* p, std::size_t n) {
            for (std::size_t i = 0; i + 8 <= n; i += 8) {
                std::uint32_t a = 0;
                std::uint32_t b = 0;
                if (bigEndian) {
                    a = Be32(p + i);
                    b = Be32(p + i + 4);
                } else {
                    std::memcpy(&a, p + i, 4);
                    std::memcpy(&b, p + i + 4, 4);
                }
                s0 += a + s1;
                s1 += b + s0;
            }
        };
        // The header's checksum covers its first 24 bytes and stands in the 8 after them.
        sum(wal.data(), 24);
        if (s0 != Be32(wal.data() + 24) || s1 != Be32(wal.data() + 28)) {
            return;
        }
        const unsigned char* salt = wal.data() + 16;
        std::map<std::uint32_t, std::size_t> pending; // page to frame data offset, since the last commit
        const std::size_t frameSize = 24 + std::size_t{m_PageSize};
        for (std::size_t at = 32; at + frameSize <= wal.size(); at += frameSize) {
            const unsigned char* frame = wal.data() + at;
            // Frames left from before the log was started over carry another salt, so the first
            // mismatch is the end of the current log.
            if (std::memcmp(frame + 8, salt, 8) != 0) {
                break;
            }
            // Of the frame's header only the page number and the database size are summed, not the
            // salt or the stored checksum.
            sum(frame, 8);
            sum(frame + 24, m_PageSize);
            if (s0 != Be32(frame + 16) || s1 != Be32(frame + 20)) {
                break; // a frame the kill cut short, or one of an older log
            }
            const std::uint32_t page = Be32(frame);
            if (page == 0) {
                break;
            }
            // A page written twice in one transaction keeps its later frame.
            pending[page] = at + 24;
            const std::uint32_t dbSize = Be32(frame + 4);
            // Only a commit frame has a nonzero database size, and only then do the waiting frames
            // count. With frames for pages 3, 5 (commit) and 3 again, the second copy of page 3
            // stays in pending and is dropped with it.
            if (dbSize != 0) {
                for (const auto& [number, offset] : pending) {
                    m_Frames[number] = wal.data() + offset;
                }
                pending.clear();
                // The commit's own size replaces the one taken from the file's length, since pages
                // may so far exist in the log alone, or the store may have shrunk.
                m_PageCount = dbSize;
            }
        }
    }

    std::uint32_t PageCount() const { return m_PageCount; }
    std::uint32_t PageSize() const { return m_PageSize; }
    std::uint32_t Usable() const { return m_Usable; }

    // Page n (from 1), or null when the file and the log lack it.
    const unsigned char* Page(std::uint32_t n) const
    {
        // Page numbers read from damaged pages arrive here unchecked, so this test is what stops a
        // wild one.
        if (n == 0 || n > m_PageCount) {
            return nullptr;
        }
        if (const auto it = m_Frames.find(n); it != m_Frames.end()) {
            return it->second;
        }
        const std::size_t offset = std::size_t{n - 1} * m_PageSize;
        // The log can put the page count beyond the end of the main file, hence the second check
        // against the bytes at hand.
        return offset + m_PageSize <= m_File.size() ? m_File.data() + offset : nullptr;
    }

private:
    const Bytes& m_File;
    std::uint32_t m_PageSize;
    std::uint32_t m_Usable;
    std::uint32_t m_PageCount = 0;
    std::map<std::uint32_t, const unsigned char*> m_Frames;
};

// The pages of the free list, as far as its chain reads.
std::set<std::uint32_t> FreePages(const PageSource& pages)
{
    std::set<std::uint32_t> free;
    const unsigned char* first = pages.Page(1);
    // The 16 bytes compared include the closing zero. Page 1 comes through the overlay, so a copy
    // in the log is used first. Without a readable header no page counts as free, and rows left on
    // freed pages are read as well.
    if (first == nullptr || std::memcmp(first, "SQLite format 3", 16) != 0) {
        return free;
    }
    std::uint32_t trunk = Be32(first + 32);
    // A trunk page starts with two 4-byte numbers, the next trunk and its leaf count, and lists
    // leaves in the rest: 4096 / 4 - 2 = 1022. The cap keeps a damaged count from reading past the
    // page.
    const std::uint32_t perTrunk = pages.Usable() / 4 - 2;
    // A trunk already in the set ends the walk, so a chain that loops back cannot run forever.
    while (trunk != 0 && free.insert(trunk).second) {
        const unsigned char* page = pages.Page(trunk);
        if (page == nullptr) {
            break;
        }
        const std::uint32_t leaves = std::min(Be32(page + 4), perTrunk);
        for (std::uint32_t i = 0; i < leaves; ++i) {
            free.insert(Be32(page + 8 + 4 * i));
        }
        trunk = Be32(page);
    }
    return free;
}

// The whole payload of a cell: its local part and its chain of overflow pages.
std::optional<Bytes> Payload(const PageSource& pages, const unsigned char* page, std::size_t at, std::uint64_t size)
{
    const std::size_t pageSize = pages.PageSize();
    const std::uint64_t usable = pages.Usable();
    if (size > kMaxFileBytes) {
        return std::nullopt;
    }
    // The split between page and overflow chain must match the format's exactly, or the chain's
    // page number is read from the wrong place. With 4096 usable bytes, maxLocal is 4061 and
    // minLocal 489; a payload of 5000 gives k = 489 + 4511 % 4092 = 908, which leaves exactly one
    // full overflow page of 4092. A payload of 4100 gives k = 4100, over the maximum, so 489 bytes
    // stay local.
    const std::uint64_t maxLocal = usable - 35;
    std::uint64_t local = size;
    if (size > maxLocal) {
        const std::uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
        const std::uint64_t k = minLocal + (size - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    // When the payload goes on elsewhere, the 4-byte number of its first overflow page has to fit
    // behind the local part too.
    if (at + local > pageSize || (local < size && at + local + 4 > pageSize)) {
        return std::nullopt;
    }
    Bytes payload(page + at, page + at + local);
    if (local == size) {
        return payload;
    }
    std::uint32_t next = Be32(page + at + local);
    std::uint32_t hops = 0;
    while (payload.size() < size) {
        const unsigned char* overflow = pages.Page(next);
        // A chain that ends early leads to page 0, which Page refuses; one that loops is stopped
        // once it has taken more steps than there are pages.
        if (overflow == nullptr || ++hops > pages.PageCount()) {
            return std::nullopt;
        }
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(usable - 4, size - payload.size()));
        payload.insert(payload.end(), overflow + 4, overflow + 4 + take);
        next = Be32(overflow);
    }
    return payload;
}

// Where one column of a record lies in its payload, and its serial type.
struct Column {
    std::uint64_t type;
    std::size_t at;
    std::size_t length;
};

// How many body bytes a serial type takes; nothing for the two reserved types.
std::optional<std::size_t> ColumnLength(std::uint64_t type)
{
    // Types 1 to 4 are integers of as many bytes as their number; 5 and 6 are the 6-byte and
    // 8-byte ones, and 7 is an 8-byte float.
    if (type >= 1 && type <= 4) {
        return static_cast<std::size_t>(type);
    }
    if (type == 5) {
        return 6;
    }
    if (type == 6 || type == 7) {
        return 8;
    }
    if (type >= 12) {
        // Even types are blobs and odd ones text, with the length folded in: 22 and 23 both stand
        // for 5 bytes.
        return static_cast<std::size_t>((type - (type % 2 == 0 ? 12 : 13)) / 2);
    }
    if (type == 10 || type == 11) {
        return std::nullopt;
    }
    // What is left is NULL and the constants 0 and 1, which take no body bytes.
    return 0;
}

// The columns of a three-column record, from its header; nothing for a record of another shape or one
// that runs past its payload.
std::optional<std::array<Column, 3>> ColumnsOf(const Bytes& payload)
{
    const unsigned char* data = payload.data();
    const std::size_t end = payload.size();
    std::size_t at = 0;
    const std::optional<std::uint64_t> headerSize = Varint(data, end, at);
    // The header's size counts its own varint, so a value below the position just reached is
    // false.
    if (!headerSize || *headerSize > end || *headerSize < at) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> types;
    while (at < *headerSize) {
        // Bounded by the header, not the payload, so a type cannot borrow bytes from the body.
        const std::optional<std::uint64_t> type = Varint(data, static_cast<std::size_t>(*headerSize), at);
        if (!type || types.size() == 3) {
            return std::nullopt;
        }
        types.push_back(*type);
    }
    if (types.size() != 3) {
        return std::nullopt;
    }
    std::size_t body = static_cast<std::size_t>(*headerSize);
    std::array<Column, 3> columns{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<std::size_t> length = ColumnLength(types[i]);
        // Once this has passed for all three columns, later readers may use at and length without
        // checking them again.
        if (!length || body + *length > end) {
            return std::nullopt;
        }
        columns[i] = {types[i], body, *length};
        body += *length;
    }
    return columns;
}

// An integer column, the constants 0 and 1 included; nothing for a column of another type.
std::optional<std::int64_t> IntegerOf(const unsigned char* data, const Column& c)
{
    if (c.type == 8 || c.type == 9) {
        return static_cast<std::int64_t>(c.type - 8);
    }
    if (c.type < 1 || c.type > 6) {
        return std::nullopt;
    }
    // Starting from all ones carries the sign of a short integer upward: the single byte 0xFE
    // becomes -2, while 0x7F starts from zero and stays 127.
    std::uint64_t value = (data[c.at] & 0x80) != 0 ? ~std::uint64_t{0} : 0;
    for (std::size_t i = 0; i < c.length; ++i) {
        value = (value << 8) | data[c.at + i];
    }
    return static_cast<std::int64_t>(value);
}

bool IsText(const Column& c) { return c.type >= 13 && c.type % 2 == 1; }

// The value column read as the row's type says; false when it holds no value of that type.
bool ReadValue(const unsigned char* data, const Column& value, SalvagedRow& row)
{
    switch (row.type) {
    case 0: {
        const std::optional<std::int64_t> i = IntegerOf(data, value);
        if (!i) {
            return false;
        }
        row.intValue = *i;
        return true;
    }
    case 1:
        if (value.type == 7) {
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < 8; ++i) {
                bits = (bits << 8) | data[value.at + i];
            }
            std::memcpy(&row.floatValue, &bits, sizeof bits);
        } else if (const std::optional<std::int64_t> i = IntegerOf(data, value)) {
            row.floatValue = static_cast<double>(*i);
        } else {
            return false;
        }
        return true;
    default:
        // Blobs pass as well as text; the bytes are copied as they are, zeros included.
        if (value.type < 12) {
            return false;
        }
        row.text.assign(reinterpret_cast<const char*>(data + value.at), value.length);
        return true;
    }
}

// A (key TEXT, type INTEGER, value) record of the store's table, or nothing for any other record.
std::optional<SalvagedRow> ReadRecord(const Bytes& payload, std::int64_t rowid)
{
    const std::optional<std::array<Column, 3>> columns = ColumnsOf(payload);
    // No table name is checked, so the record's shape has to tell the store's rows from others.
    // The schema table's records, for one, have five columns and already fail in ColumnsOf.
    if (!columns || !IsText((*columns)[0])) {
        return std::nullopt;
    }
    const unsigned char* data = payload.data();
    const std::optional<std::int64_t> kind = IntegerOf(data, (*columns)[1]);
    // Outside 0 to 2 there is no value type, and ReadValue would treat any other number as text.
    if (!kind || *kind < 0 || *kind > 2) {
        return std::nullopt;
    }
    SalvagedRow row;
    row.rowid = rowid;
    row.key.assign(reinterpret_cast<const char*>(data + (*columns)[0].at), (*columns)[0].length);
    row.type = static_cast<int>(*kind);
    if (!ReadValue(data, (*columns)[2], row)) {
        return std::nullopt;
    }
    return row;
}

// The rows of every table leaf page that is not free, newest per key.
std::map<std::string, SalvagedRow> RowsOf(const PageSource& pages)
{
    std::map<std::string, SalvagedRow> rows;
    const std::set<std::uint32_t> free = FreePages(pages);
    for (std::uint32_t n = 1; n <= pages.PageCount(); ++n) {
        const unsigned char* page = pages.Page(n);
        if (page == nullptr || free.count(n) != 0) {
            continue;
        }
        // Page 1 carries the 100-byte file header before its page header; cell offsets still count
        // from the start of the page.
        const std::size_t header = n == 1 ? 100 : 0;
        // 0x0d marks a leaf page of a table, the only kind that holds whole rows; inner, index and
        // overflow pages are passed over.
        if (page[header] != 0x0d) {
            continue;
        }
        const std::uint32_t cells = Be16(page + header + 3);
        // The array of 2-byte cell offsets follows the 8-byte page header and must lie within the
        // page before it is read.
        if (header + 8 + 2 * std::size_t{cells} > pages.PageSize()) {
            continue;
        }
        for (std::uint32_t i = 0; i < cells; ++i) {
            std::size_t at = Be16(page + header + 8 + 2 * i);
            if (at < header + 8 || at >= pages.PageSize()) {
                continue;
            }
            // The payload's size comes first and the row id second; each call moves at, which then
            // stands at the payload's first byte.
            const std::optional<std::uint64_t> size = Varint(page, pages.PageSize(), at);
            const std::optional<std::uint64_t> rowid = Varint(page, pages.PageSize(), at);
            if (!size || !rowid) {
                continue;
            }
            const std::optional<Bytes> payload = Payload(pages, page, at, *size);
            if (!payload) {
                continue;
            }
            std::optional<SalvagedRow> row = ReadRecord(*payload, static_cast<std::int64_t>(*rowid));
            if (!row) {
                continue;
            }
            const auto it = rows.find(row->key);
            // Pages come in number order, which says nothing about age, so the row id decides;
            // with equal ids the copy found first stays.
            if (it == rows.end() || it->second.rowid < row->rowid) {
                rows[row->key] = std::move(*row);
            }
        }
    }
    return rows;
}

} // namespace

std::vector<SalvagedRow> SalvageRows(const std::filesystem::path& file)
{
    const std::optional<Bytes> main = ReadWhole(file);
    if (!main) {
        return {};
    }
    fs::path walPath = file;
    walPath += "-wal";
    // A missing or unreadable log counts as an empty one, which Overlay ignores.
    const Bytes wal = ReadWhole(walPath).value_or(Bytes{});

    // The page size of the header, else of the log, else whichever size reads the most rows.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes; // page size, reserved bytes
    if (main->size() >= 100 && std::memcmp(main->data(), "SQLite format 3", 16) == 0) {
        std::uint32_t size = Be16(main->data() + 16);
        // The 16-bit field cannot hold 65536, so the format writes 1 for it.
        size = size == 1 ? 65536 : size;
        // Byte 20 holds the reserved bytes at each page's end. Keeping them under half a page
        // keeps the subtractions in FreePages and Payload from going below zero.
        if (ValidPageSize(size) && (*main)[20] < size / 2) {
            sizes.emplace_back(size, (*main)[20]);
        }
    }
    if (sizes.empty() && wal.size() >= 32 && ValidPageSize(Be32(wal.data() + 8))) {
        sizes.emplace_back(Be32(wal.data() + 8), 0);
    }
    if (sizes.empty()) {
        // With equal row counts the size listed first wins, because a later one must read strictly
        // more rows.
        for (const std::uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) {
            sizes.emplace_back(size, 0);
        }
    }
    std::map<std::string, SalvagedRow> best;
    for (const auto& [size, reserved] : sizes) {
        PageSource pages(*main, size, reserved);
        pages.Overlay(wal);
        std::map<std::string, SalvagedRow> rows = RowsOf(pages);
        if (rows.size() > best.size()) {
            best = std::move(rows);
        }
    }
    std::vector<SalvagedRow> out;
    out.reserve(best.size());
    // The map's order carries over: the rows come out sorted by key, one for each.
    for (auto& [key, row] : best) {
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace engine::prefs_detail
