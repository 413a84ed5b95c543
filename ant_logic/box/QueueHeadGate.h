#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AntBox;
class ConnectBoxTracker;
class PipeOverlayState;

// Why the head box of a column cannot be taken now, in the order of the values.
enum class HeadBlock : std::int32_t {
    None = 0,
    ConnectLocked = 1,
    PipeCovered = 2,
    Frozen = 3,
    SwitchInactive = 4,
    CurseDenied = 5,
};

std::string ToString(HeadBlock reason);

// The gate in front of the slot bar: the reasons a head box, or a connect pair, may not be taken.
// The guard lists are built once and only read.
class QueueHeadGate {
public:
    using Guard = HeadBlock (*)(const AntBox& box);

    // Frozen, switched off, cursed.
    static const std::vector<Guard>& BodyGuards();
    // Frozen, switched off (a curse does not hold back a pair's partner).
    static const std::vector<Guard>& LinkGuards();

    // The first guard result that is not None.
    static HeadBlock FirstHit(const std::vector<Guard>& guards, const AntBox& box);
    // The test of a single box at a head; None for no box.
    static HeadBlock BodyReason(const AntBox* box);
    // The test of a connect pair: the head, then its partner.
    static HeadBlock LinkReason(const AntBox* head);
    // ConnectLocked, then PipeCovered, then the body test; either tracker may be absent.
    static HeadBlock ClickReason(std::int32_t col, const AntBox* head, const ConnectBoxTracker* connect,
                                 const PipeOverlayState* pipes);
};
