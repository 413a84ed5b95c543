#pragma once
// Recorded drawing for row bands. While a BandedScope is open on a thread, every triangle and clear
// that thread draws is recorded instead of drawn. With one thread the list is drawn when it settles;
// with more, band threads draw it while it is being recorded, each thread its bands of rows of every
// target, each band only the commands that touch it, in the recorded order, and settling waits for
// them to finish. A pixel is written by the same commands in the same order as without bands, so
// the bytes are the same for any number of threads.
//
// A draw that covers whole rows of its target with opaque pixels, whatever lies below (an opaque
// picture over the screen), or a colour clear of whole rows, hides in those rows the waiting
// commands before it that write only colour: they are not drawn there. Band threads may already have drawn them, so the bytes are the
// same either way; the band threads start a few commands behind the recording to leave room for it.
//
// A command that reads pixels written by waiting commands (sampling a render texture drawn in the
// list, a blit or read-back of it, an image effect's copy) first settles the list: every band
// finishes, then recording goes on. Writing a buffer that waiting commands read settles too. Buffers
// settle themselves when accessed from outside the rasteriser (see PixelBuffer).

#include "engine/render/raster/PixelBuffer.h"
#include "engine/render/raster/Rasterizer.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    /// Commands waiting.
    std::size_t Size() const { return m_Count; }
    /// Threads the list draws on.
    int Threads() const { return m_Threads; }
    /// Times the list settled with commands waiting (for tests and the frame statistics).
    std::uint64_t Settles() const { return m_Settles; }
    /// Times a waiting command was given rows that a later opaque cover hides (for tests).
    std::uint64_t Hidden() const { return m_Hidden; }

private:
    friend class BandedScope;

    struct Command {
        PixelBuffer* target = nullptr;
        // Triangles: an index into the states; clears: the colour.
        std::uint32_t value = 0;
        bool clear = false;
        PlaneKind plane = PlaneKind::Color;
        // Writes nothing but colour (what a later cover may hide).
        bool colourOnly = false;
        // The rows the command may touch.
        int rowBegin = 0;
        int rowEnd = 0;
        PixelRect area;
        RasterVertex corners[3];
        // Rows [begin, end) hidden by a later cover, as begin << 32 | end; it only ever grows, and
        // band threads read it while the recording sets it.
        std::atomic<std::uint64_t> hidden{0};
    };
    // Per target written in this list: the rows whose depth may be nearer than far once the
    // commands so far are drawn (a cover's depth test must not fail).
    struct TargetRows {
        const PixelBuffer* target = nullptr;
        std::vector<std::uint8_t> depthWritten;
    };
    // Fixed blocks, so that band threads read commands while more are appended.
    static constexpr std::size_t kBlock = 1024;
    struct CommandBlock {
        Command commands[kBlock];
    };
    struct StateBlock {
        DrawState states[kBlock];
    };

    Command& Append();
    const Command& CommandAt(std::size_t i) const { return m_Commands[i / kBlock]->commands[i % kBlock]; }
    const DrawState& StateAt(std::size_t i) const { return m_States[i / kBlock]->states[i % kBlock]; }
    std::uint32_t Intern(const DrawState& state);
    void Publish();
    void MarkWritten(PixelBuffer& target);
    void MarkRead(const PixelBuffer& source);
    TargetRows& RowsOf(PixelBuffer& target);
    // Called with command i just recorded: when it (with the triangle before it in the same state)
    // covers whole rows opaquely, the waiting colour-only commands into its target hide those rows.
    void HideUnder(std::size_t i);
    // Into full, per row of target, whether the cover's triangles (corners, count of them) cover
    // it edge to edge where a depth test cannot fail; false when one draws nothing.
    bool FullRows(const PixelBuffer& target, const DrawState& state, const RasterVertex* corners, int count,
                  std::vector<std::uint8_t>& full);
    // Keeps in full only the rows whose fetches read opaque texels; false when none is left to keep.
    bool KeepOpaqueTexelRows(const TextureView& texture, const RasterVertex* corners, int count, int width,
                             std::vector<std::uint8_t>& full);
    // The waiting colour-only commands before first into target hide the rows [begin, end).
    void HideRows(std::size_t first, const PixelBuffer* target, int begin, int end);
    // Draws command i into the bands [first, first + step, ...) of bands.
    void DrawCommand(std::size_t i, int first, int step, int bands) const;
    void Stream(int worker);

    int m_Threads = 1;
    bool m_Settling = false;
    bool m_Streaming = false;
    std::uint64_t m_Settles = 0;
    std::uint64_t m_Hidden = 0;
    std::size_t m_Count = 0;
    std::size_t m_StateCount = 0;
    std::atomic<std::size_t> m_Published{0};
    std::atomic<bool> m_Closing{false};
    std::function<void(int)> m_StreamTask;
    // Reserved once and never grown past, so band threads may index them while recording goes on.
    std::vector<std::unique_ptr<CommandBlock>> m_Commands;
    std::vector<std::unique_ptr<StateBlock>> m_States;
    std::vector<const PixelBuffer*> m_Marked;
    std::vector<TargetRows> m_Rows;
    // Reused by HideUnder.
    std::vector<std::array<int, 3>> m_ScratchSpans;
    std::vector<std::uint8_t> m_ScratchFull;
    std::vector<std::uint8_t> m_ScratchOpaque;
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
