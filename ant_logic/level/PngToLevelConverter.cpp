/*
 * Reads a picture cell by cell into a level record with pixels, palette and boxes. Convert() first
 * checks the buffer's size, then collects colours and cells in one scan, makes a box from each
 * colour's count, and passes the result to LevelValidator. The record is local until the end, so a
 * failure at any step returns only a message and no half-built level.
 */
#include "ant_logic/level/PngToLevelConverter.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/level/GlobalColorRegistry.h"
#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/level/PictureBuffer.h"

#include <cstdint>
#include <unordered_map>

using AntLogic::Format;

namespace PngToLevelConverter {

namespace {

ConversionResult Fail(const std::string& reason)
{
    ConversionResult result;
    result.Error = "[Ant PNG→Level] " + reason;
    return result;
}

// Packs the colour into one map key, leaving alpha out: (255, 128, 0) becomes 0xFF8000.
std::uint32_t Rgb(const Color32& p)
{
    return (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | std::uint32_t{p.b};
}

} // namespace

ConversionResult Convert(std::optional<std::span<const Color32>> pixels, int width, int height, int levelId)
{
    if (const auto problem = PictureBuffer::Problem(pixels, width, height)) {
        return Fail(*problem);
    }

    AntLevelConfig cfg;
    cfg.levelId = levelId;
    cfg.pixelRows = height;
    cfg.pixelCols = width;
    cfg.pixels.emplace();
    cfg.palette.emplace();
    std::unordered_map<std::uint32_t, std::size_t> paletteIndex; // rgb -> index in palette
    std::vector<int> counts;
    for (int r = height - 1; r >= 0; --r) {
        for (int c = 0; c < width; ++c) {
            const Color32& p =
                (*pixels)[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
            // Alpha 0 leaves the cell empty and 255 makes it a pixel; anything from 1 to 254 fails
            // the whole picture.
            if (p.a == 0) {
                continue;
            }
            if (p.a != 255) {
                return Fail(
                    Format("像素 (r={0},c={1}) alpha={2},占位像素必须不透明(alpha=255),请检查美术是否开了抗锯齿/渐变",
                           r, c, int{p.a}));
            }
            // counts.size() is the index a new colour would get, and is ignored if the colour is
            // known. Palette and counts must grow together, because one index serves both and the
            // id is that index plus 1. A scan that meets red, blue, red gives ids 1, 2, 1 and
            // counts 2 and 1.
            const auto [it, added] = paletteIndex.try_emplace(Rgb(p), counts.size());
            if (added) {
                cfg.palette->push_back(PaletteEntry{static_cast<int>(counts.size()) + 1, p.r, p.g, p.b});
                counts.push_back(0);
            }
            ++counts[it->second];
            cfg.pixels->push_back(PixelEntry{r, c, static_cast<int>(it->second) + 1, false});
        }
    }
    if (cfg.pixels->empty()) {
        return Fail("PNG 无有效像素(全透明),无法生成关卡");
    }
    // Every colour becomes a colour id, and the colour table ends at its last id: say so, rather than
    // let the validator's palette check read as a fault of the converter.
    if (static_cast<int>(counts.size()) > GlobalColorRegistry::MaxRegisteredId()) {
        return Fail(Format("图中有 {0} 种不透明颜色,多于色表的 {1} 种;请把图减到 {1} 种颜色以内", counts.size(),
                           GlobalColorRegistry::MaxRegisteredId()));
    }

    cfg.boxColumns = 1;
    cfg.boxes.emplace();
    // Boxes follow palette order, and their ant counts add up to the number of pixels, since each
    // pixel raised exactly one count.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        AntBoxConfig box;
        box.col = 0;
        box.antCount = counts[i];
        box.color = static_cast<int>(i) + 1;
        cfg.boxes->push_back(box);
    }

    // The check runs before cfg is moved into the result, as a moved-from record could no longer
    // be validated.
    const LevelValidationResult verdict = LevelValidator::Validate(cfg);
    if (!verdict.Ok) {
        return Fail("生成后 LevelValidator 自检失败:" + verdict.Reason.value_or("") + "(转换器逻辑回归,请检查)");
    }
    ConversionResult result;
    result.Ok = true;
    result.Config = std::move(cfg);
    return result;
}

} // namespace PngToLevelConverter
