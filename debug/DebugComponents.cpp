/*
 * Registers the developer panel, the frame-rate display and the tile-flip prototypes with the
 * engine's component registry, each type under a string name. One call covers all of them, and it
 * has to come before a template or scene that uses these names is loaded.
 */
#include "debug/DebugComponents.h"

#include "debug/DebugView.h"
#include "debug/FpsDisplay.h"
#include "debug/prototypes/HexagonAxisCalculator.h"
#include "debug/prototypes/HexagonAxisExample.h"
#include "debug/prototypes/HexagonEdgeRotator.h"
#include "debug/prototypes/HexagonRotateAround.h"
#include "debug/prototypes/HexagonRotationTest.h"
#include "debug/prototypes/MoveSpiral.h"
#include "debug/prototypes/Object3DAxisRotator.h"
#include "debug/prototypes/Object3DEdgeRotator.h"
#include "debug/prototypes/SimpleAxisRotator.h"
#include "debug/prototypes/SimpleRotateAround.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterDebugComponents()
{
    // The name is a plain string, separate from the type argument: renaming the class does not
    // change it, and templates or scenes that use the old name would have to change together with
    // the string. DebugView::ShowView relies on this type being present on the object made from
    // its template.
    engine::ComponentRegistry::Register<DebugView>("DebugView");
    engine::ComponentRegistry::Register<FpsDisplay>("FpsDisplay");
    // The tile-flip prototypes, for the test scenes under Scenes/.
    engine::ComponentRegistry::Register<HexagonAxisCalculator>("HexagonAxisCalculator");
    engine::ComponentRegistry::Register<HexagonAxisExample>("HexagonAxisExample");
    engine::ComponentRegistry::Register<HexagonEdgeRotator>("HexagonEdgeRotator");
    engine::ComponentRegistry::Register<HexagonRotateAround>("HexagonRotateAround");
    engine::ComponentRegistry::Register<HexagonRotationTest>("HexagonRotationTest");
    engine::ComponentRegistry::Register<MoveSpiral>("MoveSpiral");
    engine::ComponentRegistry::Register<Object3DAxisRotator>("Object3DAxisRotator");
    engine::ComponentRegistry::Register<Object3DEdgeRotator>("Object3DEdgeRotator");
    engine::ComponentRegistry::Register<SimpleAxisRotator>("SimpleAxisRotator");
    engine::ComponentRegistry::Register<SimpleRotateAround>("SimpleRotateAround");
}
