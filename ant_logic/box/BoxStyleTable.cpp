/*
 * Ties each box style to its tap, outline and label settings in one constant map, which SpecOf
 * searches.
 */
#include "ant_logic/box/BoxStyleTable.h"

#include "ant_logic/game/ModelErrors.h"

#include <string>

const std::map<BoxStyle, BoxStyleSpec>& BoxStyleTable::Specs()
{
    // Built on the first call and shared by later ones, so the references that SpecOf hands out
    // stay valid after it returns. A new style needs a row here or SpecOf throws for it.
    static const std::map<BoxStyle, BoxStyleSpec> specs = {
        {BoxStyle::EntryDisabled, BoxStyleSpec(false, BoxOutlineMode::Off, DimmedNumberAlpha)},
        {BoxStyle::Dimmed, BoxStyleSpec(true, BoxOutlineMode::Off, DimmedNumberAlpha)},
        {BoxStyle::Head, BoxStyleSpec(true, BoxOutlineMode::Keep, 1.0f)},
        {BoxStyle::PairReady, BoxStyleSpec(true, BoxOutlineMode::On, 1.0f)},
        {BoxStyle::AimAll, BoxStyleSpec(true, BoxOutlineMode::On, 1.0f)},
        {BoxStyle::PipeFrozen, BoxStyleSpec(false, BoxOutlineMode::On, 1.0f)},
        {BoxStyle::InSlot, BoxStyleSpec(false, BoxOutlineMode::Off, std::nullopt)},
    };
    return specs;
}

const BoxStyleSpec& BoxStyleTable::SpecOf(BoxStyle style)
{
    const auto& specs = Specs();
    const auto it = specs.find(style);
    // A number cast to BoxStyle from outside the table, such as 7, ends here, with that number in
    // the message.
    if (it == specs.end()) {
        throw AntLogic::IndexOutOfRangeError("The given key '" + std::to_string(static_cast<std::int32_t>(style)) +
                                                 "' was not present in the dictionary.",
                                             "style");
    }
    return it->second;
}
