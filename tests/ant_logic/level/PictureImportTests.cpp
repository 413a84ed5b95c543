/*
 * Pins the two steps that turn a picture into a level: shrinking it by whole blocks, and
 * converting opaque pixels into cells, a palette and boxes. Both take a flat, row-by-row pixel
 * list with its dimensions and report through a result holding Ok, an error text and the output.
 * Both scan from the last row up, which decides colour numbers in one and the winning pixel in the
 * other. They differ on partial transparency: the converter refuses it, while the downsampler
 * passes over it or, at block size 1, copies it through.
 */
#include "ant_logic/level/Downsampler.h"
#include "ant_logic/level/PngToLevelConverter.h"

#include "ant_logic/level/LevelValidator.h"

#include <gtest/gtest.h>

namespace {

// Clear and an opaque black share the same colour channels and differ in alpha alone, so emptiness
// has to be judged by alpha.
constexpr Color32 Clear{0, 0, 0, 0};
constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Blue{0, 0, 255, 255};
constexpr Color32 Green{0, 200, 0, 255};

TEST(PngToLevelConverter, MakesOneCellPerOpaquePixelAndOneBoxPerColour)
{
    const std::vector<Color32> pixels{Red, Clear, Clear, Clear};
    const ConversionResult result = PngToLevelConverter::Convert(pixels, 2, 2, 7);
    // Fatal on failure, because the next lines dereference Config, which is absent after an error.
    ASSERT_TRUE(result.Ok) << result.Error.value_or("");
    EXPECT_EQ(result.Error, std::nullopt);
    const AntLevelConfig& cfg = *result.Config;
    EXPECT_EQ(cfg.levelId, 7);
    EXPECT_EQ(cfg.pixelRows, 2);
    EXPECT_EQ(cfg.pixelCols, 2);
    // The three transparent pixels leave no entry at all; colour ids start at 1.
    EXPECT_EQ(*cfg.pixels, (std::vector<std::optional<PixelEntry>>{PixelEntry{0, 0, 1, false}}));
    EXPECT_EQ(*cfg.palette, (std::vector<std::optional<PaletteEntry>>{PaletteEntry{1, 255, 0, 0}}));
    EXPECT_EQ(cfg.boxColumns, 1);
    AntBoxConfig box;
    box.antCount = 1;
    box.color = 1;
    EXPECT_EQ(*cfg.boxes, (std::vector<std::optional<AntBoxConfig>>{box}));
    // Mechanic lists stay absent, not present and empty.
    EXPECT_FALSE(cfg.iceBlocks || cfg.woodenBlocks || cfg.locks || cfg.hammers || cfg.clamps || cfg.bigBlocks ||
                 cfg.pipes || cfg.keys || cfg.caves);
}

TEST(PngToLevelConverter, NumbersColoursFromTheLastRowUp)
{
    // 3 x 2: row 0 (the list's first row) holds A = green, the last row holds B = blue and a red.
    const std::vector<Color32> pixels{Green, Green, Clear, Blue, Red, Blue};
    const ConversionResult result = PngToLevelConverter::Convert(pixels, 3, 2, 0);
    ASSERT_TRUE(result.Ok) << result.Error.value_or("");
    const AntLevelConfig& cfg = *result.Config;
    // Row 1 is read first, left to right: blue gets 1, red 2, and green from row 0 gets 3. The
    // pixel entries follow the same order, so row 1 precedes row 0.
    EXPECT_EQ(*cfg.palette, (std::vector<std::optional<PaletteEntry>>{
                                PaletteEntry{1, 0, 0, 255}, PaletteEntry{2, 255, 0, 0}, PaletteEntry{3, 0, 200, 0}}));
    EXPECT_EQ(*cfg.pixels, (std::vector<std::optional<PixelEntry>>{
                               PixelEntry{1, 0, 1, false}, PixelEntry{1, 1, 2, false}, PixelEntry{1, 2, 1, false},
                               PixelEntry{0, 0, 3, false}, PixelEntry{0, 1, 3, false}}));
    std::vector<std::pair<int, int>> boxes;
    for (const auto& box : *cfg.boxes) {
        boxes.emplace_back(box->color, box->antCount);
    }
    // The ant count is the number of cells of that colour: two blue, one red, two green, five in
    // all for five cells.
    EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 2}}));
    EXPECT_TRUE(LevelValidator::Validate(cfg).Ok);
}

TEST(PngToLevelConverter, RefusesBadPictures)
{
    std::vector<Color32> sixteen;
    for (int i = 0; i < 16; ++i) {
        // Steps of 10 in red, from 0 to 150, give sixteen distinct opaque colours, one above the
        // limit.
        sixteen.push_back(Color32{static_cast<std::uint8_t>(i * 10), 0, 0, 255});
    }
    std::vector<Color32> halfClear(6, Red);
    // With width 3, index 4 is row 1, column 1, the position named in the expected message.
    halfClear[4] = Color32{1, 2, 3, 128};
    const std::vector<Color32> fourClear(4, Clear);
    const std::vector<Color32> two(2, Red);
    struct Case {
        const char* what;
        // A span does not own its pixels, so the vectors above must outlive this table. nullopt
        // models a missing picture, as opposed to an empty one.
        std::optional<std::span<const Color32>> pixels;
        int width, height;
        std::string error;
    };
    // Size problems are reported before pixel content is looked at. The 65536 x 65536 case expects
    // 4294967296, which is 2 to the 32nd: a 32-bit product would wrap to 0, so the multiplication
    // must be done in a wider type.
    const Case cases[] = {
        {"absent", std::nullopt, 1, 1, "[Ant PNG→Level] pixels 为 null"},
        {"no width", two, 0, 2, "[Ant PNG→Level] 尺寸非法 width=0 height=2"},
        {"negative height", two, 2, -1, "[Ant PNG→Level] 尺寸非法 width=2 height=-1"},
        {"too few", two, 2, 2, "[Ant PNG→Level] pixels 长度 2 != width*height=4"},
        {"huge product", two, 65536, 65536, "[Ant PNG→Level] pixels 长度 2 != width*height=4294967296"},
        {"half transparent", halfClear, 3, 2,
         "[Ant PNG→Level] 像素 (r=1,c=1) alpha=128,占位像素必须不透明(alpha=255),请检查美术是否开了抗锯齿/渐变"},
        {"all clear", fourClear, 2, 2, "[Ant PNG→Level] PNG 无有效像素(全透明),无法生成关卡"},
        {"sixteen colours", sixteen, 16, 1,
         "[Ant PNG→Level] 图中有 16 种不透明颜色,多于色表的 15 种;请把图减到 15 种颜色以内"},
    };
    for (const Case& c : cases) {
        const ConversionResult result = PngToLevelConverter::Convert(c.pixels, c.width, c.height, 1);
        EXPECT_FALSE(result.Ok) << c.what;
        EXPECT_EQ(result.Error, c.error) << c.what;
        // A refused picture yields no partial level.
        EXPECT_FALSE(result.Config.has_value()) << c.what;
    }
}

TEST(Downsampler, TakesTheFirstOpaquePixelFromEachBlocksTopRowDown)
{
    // Alpha 200 is not opaque, so such a pixel never wins a block, but unlike in the converter it
    // raises no error.
    const Color32 half{9, 9, 9, 200};
    // 4 x 4, rows listed from row 0. Block (0,0): opaque only in its lower row 0 -> red. Block (0,1): rows 0
    // and 1 opaque, row 1 wins -> green. Block (1,0): only half-transparent -> clear. Block (1,1): row 3
    // first, its lowest opaque column -> blue.
    const std::vector<Color32> pixels{
        Clear, Red,   Blue,  Blue,  //
        half,  Clear, Clear, Green, //
        half,  half,  Red,   Red,   //
        half,  Clear, Clear, Blue,  //
    };
    const DownsampleResult result = Downsampler::Downsample(pixels, 4, 4, 2);
    ASSERT_TRUE(result.Ok) << result.Error.value_or("");
    EXPECT_EQ(result.Width, 2);
    EXPECT_EQ(result.Height, 2);
    // The output is listed from row 0 too, so the two lower-numbered blocks come first although
    // the scan inside a block starts at its higher row.
    EXPECT_EQ(result.Pixels, (std::vector<Color32>{Red, Green, Clear, Blue}));

    // Block size 1 is a plain copy, partly transparent pixels included.
    const DownsampleResult copy = Downsampler::Downsample(pixels, 4, 4, 1);
    // Partly transparent pixels survive this path, so a later conversion can still refuse the
    // picture.
    ASSERT_TRUE(copy.Ok);
    EXPECT_EQ(copy.Pixels, pixels);
    EXPECT_EQ(copy.Width, 4);
    EXPECT_EQ(copy.Height, 4);
}

TEST(Downsampler, RefusesBadInput)
{
    const std::vector<Color32> twenty(20, Red);
    const std::vector<Color32> four(4, Red);
    struct Case {
        std::optional<std::span<const Color32>> pixels;
        int width, height, block;
        std::string error;
    };
    // The block size is checked before divisibility, since a remainder by 0 is undefined. The last
    // case has the right length, 5 x 4 = 20, so the width alone fails: 5 leaves 1 when divided by
    // 2, and 4 leaves 0.
    const Case cases[] = {
        {std::nullopt, 2, 2, 2, "[Ant Downsample] pixels 为 null"},
        {four, 2, 0, 2, "[Ant Downsample] 尺寸非法 width=2 height=0"},
        {four, 2, 3, 2, "[Ant Downsample] pixels 长度 4 != width*height=6"},
        {four, 2, 2, 0, "[Ant Downsample] blockSize 非法=0,必须 ≥1"},
        {twenty, 5, 4, 2,
         "[Ant Downsample] 图尺寸 5×4 不能被 blockSize=2 整除(width 余 1,height 余 0)。请改 blockSize 或让美术把图改成 "
         "2 的整数倍"},
    };
    for (const Case& c : cases) {
        const DownsampleResult result = Downsampler::Downsample(c.pixels, c.width, c.height, c.block);
        EXPECT_FALSE(result.Ok) << c.error;
        EXPECT_EQ(result.Error, c.error);
        // On failure the pixel list is empty, so callers must look at Ok before using it.
        EXPECT_TRUE(result.Pixels.empty());
    }
}

} // namespace
