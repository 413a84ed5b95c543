/*
 * Keeps one AppArchitecture in a function-local static and fills it with the shell's systems.
 * Interface only creates the object when there is none; Build also runs Init, which registers each
 * system under its interface type, and then InitSystems, unless the object is already initialised.
 * Registration therefore finishes before the systems are initialised.
 */
#include "shell/AppArchitecture.h"

#include "shell/systems/AudioSystem.h"
#include "shell/systems/CounterSystem.h"
#include "shell/systems/DataReportSystem.h"
#include "shell/systems/GuideSystem.h"
#include "shell/systems/InfinitePropSystem.h"
#include "shell/systems/WorkflowSystem.h"

#include <memory>

namespace {

std::unique_ptr<AppArchitecture>& Slot()
{
    static std::unique_ptr<AppArchitecture> architecture;
    return architecture;
}

} // namespace

AppArchitecture& AppArchitecture::Interface()
{
    std::unique_ptr<AppArchitecture>& slot = Slot();
    if (!slot) {
        slot = std::make_unique<AppArchitecture>();
    }
    return *slot;
}

AppArchitecture& AppArchitecture::Build()
{
    AppArchitecture& architecture = Interface();
    if (!architecture.IsInitialised()) {
        architecture.Init();
        architecture.InitSystems();
    }
    return architecture;
}

// References obtained from Interface or Build dangle after this; the next call to either creates a
// new object.
void AppArchitecture::Reset() { Slot().reset(); }

void AppArchitecture::Init()
{
    RegisterSystem<ICounterSystem>(std::make_unique<CounterSystem>());
    RegisterSystem<IInfinitePropSystem>(std::make_unique<InfinitePropSystem>());
    RegisterSystem<IAudioSystem>(std::make_unique<AudioSystem>());
    RegisterSystem<IGuideSystem>(std::make_unique<GuideSystem>());
    RegisterSystem<IWorkflowSystem>(std::make_unique<WorkflowSystem>());
    RegisterSystem<IDataReportSystem>(std::make_unique<DataReportSystem>());
}
