/*
 * Ties the scroll list's component types to the names under which the component registry knows
 * them. Each string is a key separate from the C++ class name, so renaming a class does not rename
 * its key by itself.
 */
#include "foundation/scroll_list/ScrollListComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "foundation/scroll_list/HorizontalLoopLayoutGroup.h"
#include "foundation/scroll_list/LoopGridLayout.h"
#include "foundation/scroll_list/ScrollRectLoop.h"
#include "foundation/scroll_list/VerticalLoopLayoutGroup.h"
#include "foundation/scroll_list/demo/TestLayout.h"

void RegisterScrollListComponents()
{
    engine::ComponentRegistry::Register<ScrollRectLoop>("ScrollRectLoop");
    engine::ComponentRegistry::Register<HorizontalLoopLayoutGroup>("HorizontalLoopLayoutGroup");
    engine::ComponentRegistry::Register<VerticalLoopLayoutGroup>("VerticalLoopLayoutGroup");
    engine::ComponentRegistry::Register<LoopGridLayout>("LoopGridLayout");
    engine::ComponentRegistry::Register<TestLayout>("TestLayout");
}
