#include "shell/AppArchitecture.h"

AppArchitecture& AppArchitecture::Interface()
{
    static AppArchitecture architecture;
    return architecture;
}
