// Pictures decoded ahead on worker threads: what the caller takes is what it would have read itself,
// wherever the workers got, and forgetting or dropping what is being read is safe.

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureReaders.h"
#include "engine/render/raster/PixelOps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Color;

struct Source {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// Pictures of several sizes whose texels are clear, opaque and in between, and one file that is no
// picture; the largest take the workers long enough to be caught mid-read.
std::vector<Source> Sources()
{
    std::vector<Source> sources;
    const int sides[][2] = {{1, 1}, {3, 2}, {17, 9}, {64, 64}, {300, 200}, {640, 480}};
    for (int i = 0; i < static_cast<int>(std::size(sides)); ++i) {
        engine::Texture2D picture(sides[i][0], sides[i][1]);
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const float alphas[] = {0.0f, 1.0f, 0.5f, 0.1f};
                picture.SetPixel(x, y,
                                 Color(0.9f, static_cast<float>(x % 7) / 7.0f, static_cast<float>(y % 5) / 5.0f,
                                       alphas[(x + y + i) % 4]));
            }
        }
        sources.push_back({"Pics/P" + std::to_string(i), *picture.EncodeToPNG()});
    }
    sources.push_back({"Pics/Broken", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}});
    return sources;
}

// Log lines written on threads other than the test's.
class OffThreadLines {
public:
    OffThreadLines()
        : m_Id(engine::Log::AddListener([this, main = std::this_thread::get_id()](engine::LogLevel, std::string_view) {
              if (std::this_thread::get_id() != main) {
                  const std::lock_guard lock(m_Mutex);
                  ++m_Count;
              }
          }))
    {}
    ~OffThreadLines() { engine::Log::RemoveListener(m_Id); }
    OffThreadLines(const OffThreadLines&) = delete;
    OffThreadLines& operator=(const OffThreadLines&) = delete;
    int Count() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Count;
    }

private:
    mutable std::mutex m_Mutex;
    int m_Count = 0;
    std::uint64_t m_Id;
};

TEST(TextureReadersTest, WhatIsTakenIsWhatTheCallerWouldHaveReadWhereverTheWorkersGot)
{
    const std::vector<Source> sources = Sources();
    std::vector<engine::DecodedPicture> expected;
    for (const Source& source : sources) {
        expected.push_back(engine::DecodePicture(source.bytes, source.path));
    }
    // The texels are the premultiplied picture, as the renderer takes a texture's pixels.
    engine::Texture2D direct(0, 0);
    ASSERT_TRUE(direct.LoadImage(sources[2].bytes));
    std::vector<std::uint32_t> texels;
    engine::PremultiplyPixels(direct, texels);
    EXPECT_EQ(expected[2].pixels, texels);
    EXPECT_EQ(engine::raster::Premultiply(engine::raster::PackRgba(200, 100, 50, 128)),
              engine::raster::PackRgba(100, 50, 25, 128));
    EXPECT_FALSE(expected.back().ok);
    EXPECT_NE(expected.back().failure.find("not a PNG file for texture \"Pics/Broken\""), std::string::npos);

    const OffThreadLines offThread;
    // Taken at once, in reverse, or after waiting: queued, being read and read pictures all come back whole.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        engine::TextureReaders readers;
        for (const Source& source : sources) {
            readers.Queue(source.path, source.bytes);
        }
        readers.Queue(sources[0].path, {}); // a path held already is left as it is
        // Moved to the front, or queued there, a picture comes back the same.
        readers.Hurry(sources[round % sources.size()].path);
        readers.Hurry("Pics/NotHeld");
        if (round % 3 == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(round));
        }
        for (std::size_t k = 0; k < sources.size(); ++k) {
            const std::size_t i = round % 2 == 0 ? k : sources.size() - 1 - k;
            ASSERT_TRUE(readers.Holds(sources[i].path));
            const std::optional<engine::DecodedPicture> taken = readers.Take(sources[i].path);
            ASSERT_TRUE(taken.has_value()) << sources[i].path;
            EXPECT_EQ(taken->ok, expected[i].ok) << sources[i].path;
            EXPECT_EQ(taken->failure, expected[i].failure) << sources[i].path;
            EXPECT_EQ(taken->width, expected[i].width) << sources[i].path;
            EXPECT_EQ(taken->height, expected[i].height) << sources[i].path;
            EXPECT_TRUE(taken->pixels == expected[i].pixels) << sources[i].path;
            EXPECT_FALSE(readers.Holds(sources[i].path));
            EXPECT_FALSE(readers.Take(sources[i].path).has_value()) << "taken once";
        }
        EXPECT_EQ(readers.HeldBytes(), 0u);
    }
    EXPECT_EQ(offThread.Count(), 0) << "a broken picture is reported by its taker";
}

TEST(TextureReadersTest, ForgettingOrDroppingWhatIsBeingReadIsSafe)
{
    const std::vector<Source> sources = Sources();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        engine::TextureReaders readers;
        for (const Source& source : sources) {
            readers.Queue(source.path, source.bytes);
        }
        if (round % 2 == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(round));
        }
        readers.Drop(sources[4].path);
        EXPECT_FALSE(readers.Holds(sources[4].path));
        EXPECT_TRUE(readers.Holds(sources[5].path));
        readers.Forget();
        for (const Source& source : sources) {
            EXPECT_FALSE(readers.Holds(source.path)) << source.path;
            EXPECT_FALSE(readers.Take(source.path).has_value()) << source.path;
        }
        // Queued again after being forgotten, a picture is read again; the rest are left to the end.
        readers.Queue(sources[5].path, sources[5].bytes);
        readers.Queue(sources[4].path, sources[4].bytes);
        const std::optional<engine::DecodedPicture> again = readers.Take(sources[5].path);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->width, 640);
        EXPECT_TRUE(again->pixels == engine::DecodePicture(sources[5].bytes, sources[5].path).pixels);
    }
}

} // namespace
