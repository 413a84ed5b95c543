#include "engine/render/raster/DrawList.h"

#include "engine/render/raster/BandWorkers.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine::raster {

namespace {

// Bands per thread: a few more bands than threads even out the parts of a frame that cost more.
constexpr int kBandsPerThread = 2;

thread_local DrawList t_List;
thread_local int t_Depth = 0;

// Blocks a list may hold before it settles by itself (a million commands).
constexpr std::size_t kMaxBlocks = 1024;

} // namespace

DrawList* DrawList::Recording() { return t_Depth > 0 ? &t_List : nullptr; }

DrawList::DrawList()
{
    m_Commands.reserve(kMaxBlocks);
    m_States.reserve(kMaxBlocks);
    m_StreamTask = [this](int worker) { Stream(worker); };
}

DrawList::~DrawList() { Settle(); }

void DrawList::MarkWritten(PixelBuffer& target)
{
    if (target.m_WrittenBy == nullptr && target.m_ReadBy == nullptr) {
        m_Marked.push_back(&target);
    }
    target.m_WrittenBy = this;
}

void DrawList::MarkRead(const PixelBuffer& source)
{
    if (source.m_WrittenBy == nullptr && source.m_ReadBy == nullptr) {
        m_Marked.push_back(&source);
    }
    source.m_ReadBy = this;
}

DrawList::Command& DrawList::Append()
{
    if (m_Count == kMaxBlocks * kBlock || m_StateCount == kMaxBlocks * kBlock) {
        Settle();
    }
    if (m_Count / kBlock == m_Commands.size()) {
        m_Commands.push_back(std::make_unique<CommandBlock>());
    }
    Command& command = m_Commands[m_Count / kBlock]->commands[m_Count % kBlock];
    command = Command{};
    return command;
}

std::uint32_t DrawList::Intern(const DrawState& state)
{
    if (m_StateCount == 0 || !(StateAt(m_StateCount - 1) == state)) {
        if (m_StateCount / kBlock == m_States.size()) {
            m_States.push_back(std::make_unique<StateBlock>());
        }
        m_States[m_StateCount / kBlock]->states[m_StateCount % kBlock] = state;
        ++m_StateCount;
    }
    return static_cast<std::uint32_t>(m_StateCount - 1);
}

void DrawList::Publish()
{
    ++m_Count;
    if (m_Threads <= 1) {
        return;
    }
    m_Published.store(m_Count, std::memory_order_release);
    if (!m_Streaming) {
        m_Streaming = true;
        m_Closing.store(false, std::memory_order_relaxed);
        BandWorkers::Get().Start(m_Threads, m_Threads, m_StreamTask);
    }
}

void DrawList::AddTriangle(PixelBuffer& target, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                           const RasterVertex& c)
{
    int rowBegin = 0;
    int rowEnd = 0;
    if (!Rasterizer::Touches(target.Bounds(), state, a, b, c, rowBegin, rowEnd)) {
        return;
    }
    const PixelBuffer* source = state.texture.Empty() ? nullptr : state.texture.owner;
    if ((source != nullptr && source->m_WrittenBy != nullptr) || target.m_ReadBy != nullptr) {
        Settle();
    }
    if (source == &target) {
        // A draw that samples its own target reads rows other bands would be writing: drawn alone.
        Settle();
        Rasterizer::DrawTriangleRows(target.Planes(), state, a, b, c, rowBegin, rowEnd);
        return;
    }
    Command& command = Append();
    command.target = &target;
    command.value = Intern(state);
    command.rowBegin = rowBegin;
    command.rowEnd = rowEnd;
    command.corners[0] = a;
    command.corners[1] = b;
    command.corners[2] = c;
    MarkWritten(target);
    if (source != nullptr) {
        MarkRead(*source);
    }
    Publish();
}

void DrawList::AddClear(PixelBuffer& target, PlaneKind plane, std::uint32_t colour, const PixelRect& area)
{
    if (area.Empty()) {
        return;
    }
    if (target.m_ReadBy != nullptr) {
        Settle();
    }
    Command& command = Append();
    command.target = &target;
    command.value = colour;
    command.clear = true;
    command.plane = plane;
    command.area = area;
    command.rowBegin = area.y0;
    command.rowEnd = area.y1;
    MarkWritten(target);
    Publish();
}

void DrawList::DrawCommand(std::size_t i, int first, int step, int bands) const
{
    const Command& command = CommandAt(i);
    const int height = command.target->Height();
    for (int band = first; band < bands; band += step) {
        const int lo = static_cast<int>(static_cast<std::int64_t>(height) * band / bands);
        const int hi = static_cast<int>(static_cast<std::int64_t>(height) * (band + 1) / bands);
        if (command.rowEnd <= lo || command.rowBegin >= hi) {
            continue;
        }
        const PixelPlanes planes = command.target->Planes();
        if (command.clear) {
            PixelRect rows = command.area;
            rows.y0 = std::max(rows.y0, lo);
            rows.y1 = std::min(rows.y1, hi);
            FillPlane(planes, command.plane, command.value, rows);
        } else {
            Rasterizer::DrawTriangleRows(planes, StateAt(command.value), command.corners[0], command.corners[1],
                                         command.corners[2], lo, hi);
        }
    }
}

void DrawList::Stream(int worker)
{
    // Worker w draws the bands w, w + threads, ...: interleaved, so the costly parts of a frame are
    // shared out.
    const int bands = m_Threads * kBandsPerThread;
    std::size_t done = 0;
    int idle = 0;
    for (;;) {
        const std::size_t published = m_Published.load(std::memory_order_acquire);
        if (done < published) {
            for (; done < published; ++done) {
                DrawCommand(done, worker, m_Threads, bands);
            }
            idle = 0;
            continue;
        }
        if (m_Closing.load(std::memory_order_acquire) && done == m_Published.load(std::memory_order_acquire)) {
            return;
        }
        // Caught up with the recording: wait for it, politely once it takes a while.
        if (++idle < 256) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
}

void DrawList::Settle()
{
    if (m_Settling) {
        return;
    }
    m_Settling = true;
    if (m_Count > 0) {
        ++m_Settles;
        if (m_Streaming) {
            m_Closing.store(true, std::memory_order_release);
            BandWorkers::Get().Wait();
            m_Streaming = false;
        } else {
            for (std::size_t i = 0; i < m_Count; ++i) {
                DrawCommand(i, 0, 1, 1);
            }
        }
    }
    for (const PixelBuffer* buffer : m_Marked) {
        buffer->m_WrittenBy = nullptr;
        buffer->m_ReadBy = nullptr;
    }
    m_Marked.clear();
    m_Count = 0;
    m_StateCount = 0;
    m_Published.store(0, std::memory_order_relaxed);
    m_Settling = false;
}

BandedScope::BandedScope(int threads)
{
    if (t_Depth++ == 0) {
        t_List.m_Threads = std::max(1, threads);
    }
}

BandedScope::~BandedScope()
{
    if (t_Depth == 1) {
        t_List.Settle();
    }
    --t_Depth;
}

DrawList& BandedScope::List() { return t_List; }

} // namespace engine::raster
