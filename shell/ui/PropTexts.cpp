/*
 * Looks a prop's text up in the language tables by an id-based key and falls back to the row's own
 * text; prop 3 asks for Prop_3_Name first.
 */
#include "shell/ui/PropTexts.h"

#include "engine/text/Format.h"
#include "home/I18n.h"
#include "services/ConfigModels.h"

std::string PropTexts::NameKey(std::int32_t propId) { return engine::Format("Prop_{0}_Name", propId); }

std::string PropTexts::DescKey(std::int32_t propId) { return engine::Format("Prop_{0}_Desc", propId); }

std::string PropTexts::Name(const BuyPropsModel& model)
{
    return I18n::GetValueOr(NameKey(model.Prop_Id), model.Prop_Name);
}

std::string PropTexts::Desc(const BuyPropsModel& model)
{
    return I18n::GetValueOr(DescKey(model.Prop_Id), model.Prop_Desc);
}
