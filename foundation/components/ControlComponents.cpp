/*
 * Ties template names to component types, so that a template can ask for one of these components
 * by its text name. The calls do not depend on each other's order.
 */
#include "foundation/components/ControlComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "foundation/components/AnnularSlider.h"
#include "foundation/components/CircleTextEx.h"
#include "foundation/components/ExtendImage.h"
#include "foundation/components/FontBeat.h"
#include "foundation/components/FontCurve.h"
#include "foundation/components/HomeSiderList.h"
#include "foundation/components/ImageEx.h"
#include "foundation/components/ScrollTabBarEx.h"
#include "foundation/components/SiderListRange.h"

void RegisterControlComponents()
{
    engine::ComponentRegistry::Register<AnnularSlider>("AnnularSlider");
    // The registered text is what templates use, so it leaves out the C++ namespace; changing a
    // string here would break the templates that name it, while renaming the class alone would
    // not.
    engine::ComponentRegistry::Register<ExtendUI::ExtendImage>("ExtendImage");
    engine::ComponentRegistry::Register<ImageEx>("ImageEx");
    engine::ComponentRegistry::Register<CircleTextEx>("CircleTextEx");
    engine::ComponentRegistry::Register<FontBeat>("FontBeat");
    engine::ComponentRegistry::Register<FontCurve>("FontCurve");
    engine::ComponentRegistry::Register<HomeSiderList>("HomeSiderList");
    engine::ComponentRegistry::Register<SiderListRange>("SiderListRange");
    engine::ComponentRegistry::Register<ScrollTabBarEx>("ScrollTabBarEx");
}
