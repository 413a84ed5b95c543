#pragma once
// Recorded drawing for row bands. While a BandedScope is open on a thread, every triangle and clear
// that thread draws is recorded instead of drawn; Settle then draws the list on a few threads at
// once, each thread a band of rows of every target, each band only the commands that touch it, in the
// recorded order. A pixel is written by the same commands in the same order as without bands, so the
// bytes are the same for any number of threads.
//
// A command that reads pixels written by waiting commands (sampling a render texture drawn in the
// list, a blit or read-back of it, an image effect's copy) first settles the list: every band
// finishes, then recording goes on. Writing a buffer that waiting commands read settles too. Buffers
// settle themselves when accessed from outside the rasteriser (see PixelBuffer).

#include "engine/render/raster/PixelBuffer.h"
#include "engine/render/raster/Rasterizer.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::raster {

/// The commands recorded on one thread since it last settled.
class DrawList {
public:
    /// The list this thread records into, or null when it draws straight into pixels.
    static DrawList* Recording();

    /// Records one triangle (nothing when it cannot draw a pixel).
    void AddTriangle(PixelBuffer& target, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                     const RasterVertex& c);
    /// Records a clear of one plane over area (inside the target).
    void AddClear(PixelBuffer& target, PlaneKind plane, std::uint32_t colour, const PixelRect& area);
    /// Draws everything recorded, on the list's threads, and empties it.
    void Settle();

    /// Commands waiting.
    std::size_t Size() const { return m_Commands.size(); }
    /// Threads the list draws on.
    int Threads() const { return m_Threads; }
    /// Times the list settled with commands waiting (for tests and the frame statistics).
    std::uint64_t Settles() const { return m_Settles; }

private:
    friend class BandedScope;

    struct Command {
        PixelBuffer* target = nullptr;
        // Triangles: an index into m_States; clears: the colour.
        std::uint32_t value = 0;
        bool clear = false;
        PlaneKind plane = PlaneKind::Color;
        PixelRect area;
        RasterVertex corners[3];
    };

    void MarkWritten(PixelBuffer& target);
    void MarkRead(const PixelBuffer& source);
    void DrawBand(int band, int bands) const;

    int m_Threads = 1;
    bool m_Settling = false;
    std::uint64_t m_Settles = 0;
    std::vector<Command> m_Commands;
    // The rows each command may touch, apart from the commands so that a band scans little memory.
    std::vector<std::pair<int, int>> m_Rows;
    std::vector<DrawState> m_States;
    std::vector<const PixelBuffer*> m_Marked;
};

/// Records this thread's drawing while alive; the outermost scope settles when it closes. A scope
/// opened inside another joins it (and its thread count).
class BandedScope {
public:
    explicit BandedScope(int threads);
    ~BandedScope();
    BandedScope(const BandedScope&) = delete;
    BandedScope& operator=(const BandedScope&) = delete;

    DrawList& List();
};

} // namespace engine::raster
