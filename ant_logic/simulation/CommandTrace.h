#pragma once

#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/game/ViewCommand.h"

#include <map>
#include <string>

class AntBox;

// One line per view command for golden traces: the kind, then only the fields that kind fills. Boxes
// are named by where they stood when the level was built ("c1.0" is column 1's head).
class CommandTrace {
public:
    // Names every box of the freshly built columns.
    explicit CommandTrace(const BoxQueue& queue);

    std::string Line(const ViewCommand& command) const;
    std::string BoxName(const AntBox* box) const;

private:
    std::map<const AntBox*, std::string> m_Names;
};
