/*
 * Looks up each layer number by name in a function-local static, so the engine is first asked when
 * a layer is needed and the answer is then kept for the rest of the run.
 */
#include "services/ConfigConstants.h"

#include "engine/physics/LayerMask.h"

std::int32_t LayerMaskConfig::UI()
{
    static const std::int32_t layer = engine::LayerMask::NameToLayer("UI");
    return layer;
}

std::int32_t LayerMaskConfig::Default()
{
    static const std::int32_t layer = engine::LayerMask::NameToLayer("Default");
    return layer;
}

std::int32_t LayerMaskConfig::Guidance()
{
    static const std::int32_t layer = engine::LayerMask::NameToLayer("Guidance");
    return layer;
}

std::int32_t LayerMaskConfig::BotmToTopFly()
{
    // The lookup goes by this text, not by the method's name, so it is the text that must match
    // the layer table.
    static const std::int32_t layer = engine::LayerMask::NameToLayer("BtomToTopFly");
    return layer;
}

std::int32_t LayerMaskConfig::CollectItem()
{
    static const std::int32_t layer = engine::LayerMask::NameToLayer("CollectItem");
    return layer;
}

std::int32_t LayerMaskConfig::TopShowModel()
{
    static const std::int32_t layer = engine::LayerMask::NameToLayer("TopShowModel");
    return layer;
}
