/*
 * Keeps the one list of colour sources and builds the joined label and formula texts from it, so
 * the texts follow the list's order.
 */
#include "ant_logic/level/ColorSourceMeta.h"

#include "ant_logic/level/ColorSources.h"

namespace {

std::string Joined(std::string_view (IColorSource::*part)() const, std::string_view separator)
{
    std::string text;
    bool first = true;
    for (const IColorSource* source : ColorSourceMeta::All()) {
        if (!first) {
            text += separator;
        }
        text += (source->*part)();
        first = false;
    }
    return text;
}

} // namespace

namespace ColorSourceMeta {

const std::array<const IColorSource*, 3>& All()
{
    // Created on the first call and kept until the program ends, so the pointers handed out stay
    // valid.
    static const PixelColorSource pixels;
    static const BigBlockColorSource bigBlocks;
    static const CaveColorSource caves;
    static const std::array<const IColorSource*, 3> all{&pixels, &bigBlocks, &caves};
    return all;
}

std::string LabelsJoined() { return Joined(&IColorSource::Label, "/"); }

std::string FormulaTermsJoined() { return Joined(&IColorSource::FormulaTerm, "+"); }

} // namespace ColorSourceMeta
