/*
 * Checks and counts the three parts of a level record that bring colours into play: picture cells,
 * big blocks and cave items. For each source, Validate walks the record's list and stops at the
 * first bad entry, while Contributions walks the same list and turns it into (colour, amount)
 * pairs. Neither needs the other to have run, because Contributions tests for null entries and
 * missing amounts itself. An absent list passes validation and contributes nothing. The classes
 * keep no state, so a result depends on the record alone.
 */
#include "ant_logic/level/ColorSources.h"

#include "ant_logic/game/CompositeFormat.h"

using AntLogic::Format;

// --- picture cells ------------------------------------------------------------------------------

std::string_view PixelColorSource::Label() const { return "像素"; }

std::string_view PixelColorSource::FormulaTerm() const { return "普通像素"; }

std::optional<std::string> PixelColorSource::Validate(const AntLevelConfig& cfg) const
{
    if (!cfg.pixels) {
        return std::nullopt;
    }
    for (const auto& pixel : *cfg.pixels) {
        if (!pixel) {
            return "pixel 项为 null";
        }
        // Both upper bounds are exclusive: with pixelRows = 10, r may be 0 to 9, and r = 10 is
        // refused. The colour is not checked, so a cell of colour 0 passes here and is merely left
        // out of the count.
        if (pixel->r < 0 || pixel->r >= cfg.pixelRows || pixel->c < 0 || pixel->c >= cfg.pixelCols) {
            return Format("pixel 坐标越界 (r={0},c={1}) range=[{2}×{3}]", pixel->r, pixel->c, cfg.pixelRows,
                          cfg.pixelCols);
        }
    }
    return std::nullopt;
}

std::vector<IColorSource::Contribution> PixelColorSource::Contributions(const AntLevelConfig& cfg) const
{
    std::vector<Contribution> out;
    if (!cfg.pixels) {
        return out;
    }
    for (const auto& pixel : *cfg.pixels) {
        // Three cells of colour 5 give three separate (5, 1) pairs; adding them up is left to the
        // caller. The position is not looked at.
        if (pixel && pixel->color != 0) {
            out.emplace_back(pixel->color, 1);
        }
    }
    return out;
}

// --- big blocks ---------------------------------------------------------------------------------

std::string_view BigBlockColorSource::Label() const { return "大块"; }

std::string_view BigBlockColorSource::FormulaTerm() const { return "ΣbigHp"; }

std::optional<std::string> BigBlockColorSource::Validate(const AntLevelConfig& cfg) const
{
    if (!cfg.bigBlocks) {
        return std::nullopt;
    }
    for (const auto& block : *cfg.bigBlocks) {
        if (!block) {
            return "bigBlock 项为 null";
        }
        if (block->hp <= 0) {
            return Format("bigBlock id={0} hp 非法 = {1}", block->id, block->hp);
        }
        // Tested after hp, so a block with both faults reports its hp.
        if (block->color == 0) {
            return Format("bigBlock id={0} color=0 非法(大块必须有颜色)", block->id);
        }
    }
    return std::nullopt;
}

std::vector<IColorSource::Contribution> BigBlockColorSource::Contributions(const AntLevelConfig& cfg) const
{
    std::vector<Contribution> out;
    if (!cfg.bigBlocks) {
        return out;
    }
    for (const auto& block : *cfg.bigBlocks) {
        // The amount is hp and not the number of cells: a block of hp 12 over four cells gives one
        // pair (color, 12). Pixels hidden under the block are not counted here.
        if (block && block->hp > 0 && block->color != 0) {
            out.emplace_back(block->color, block->hp);
        }
    }
    return out;
}

// --- cave stocks --------------------------------------------------------------------------------

std::string_view CaveColorSource::Label() const { return "洞内藏"; }

std::string_view CaveColorSource::FormulaTerm() const { return "Σ洞内藏"; }

std::optional<std::string> CaveColorSource::Validate(const AntLevelConfig& cfg) const
{
    if (!cfg.caves) {
        return std::nullopt;
    }
    for (const auto& cave : *cfg.caves) {
        if (!cave) {
            return "cave 项为 null";
        }
        // A level may have no caves, but a cave that exists has to hold something, so absent and
        // empty items are refused alike.
        if (!cave->items || cave->items->empty()) {
            return Format("cave id={0} items 为 null/空(洞必须至少 1 个补给项)", cave->id);
        }
        for (const auto& item : *cave->items) {
            if (!item) {
                return Format("cave id={0} item 为 null", cave->id);
            }
            if (item->amount <= 0) {
                return Format("cave id={0} item amount 非法 = {1}", cave->id, item->amount);
            }
            if (item->color == 0) {
                return Format("cave id={0} item color=0 非法(洞内藏必须有颜色)", cave->id);
            }
        }
    }
    return std::nullopt;
}

std::vector<IColorSource::Contribution> CaveColorSource::Contributions(const AntLevelConfig& cfg) const
{
    std::vector<Contribution> out;
    if (!cfg.caves) {
        return out;
    }
    for (const auto& cave : *cfg.caves) {
        // This has to come before the inner loop, which dereferences items.
        if (!cave || !cave->items) {
            continue;
        }
        for (const auto& item : *cave->items) {
            if (item && item->amount > 0 && item->color != 0) {
                out.emplace_back(item->color, item->amount);
            }
        }
    }
    return out;
}
