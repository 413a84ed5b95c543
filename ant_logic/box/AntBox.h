#pragma once

#include <cstdint>

// One run-time box: its colour and ants, its progress while it pumps ants out of a slot, and the state
// of every box mechanic. Identity matters (the engine, the trackers and the view hold the same box),
// so a box is never copied; the level attempt's AntLevelArena owns it and everything else points at it.
class AntBox {
public:
    static constexpr std::int32_t CurseSideLeft = 1;
    static constexpr std::int32_t CurseSideRight = 2;

    AntBox(std::int32_t color, std::int32_t antCount);
    AntBox(const AntBox&) = delete;
    AntBox& operator=(const AntBox&) = delete;

    std::int32_t Color;
    std::int32_t AntCount;
    std::int32_t SpawnedCount = 0;
    bool IsStuck = false;
    float FlyInTime = -1;
    float FlyReadyTime = -1;
    float LastSpawnTime = -1;
    std::int32_t ClickOrder = -1;
    std::int32_t Col = -1;
    bool IsLocked = false;
    std::int32_t ConnectCol = -1;
    std::int32_t ConnectIdx = -1;
    std::int32_t FrozenRemaining = 0;
    bool IsSwitchBox = false;
    bool SwitchActive = false;
    bool IsSwapBox = false;
    std::int32_t SwapCol = -1;
    std::int32_t SwapIdx = -1;
    bool IsCursedBox = false;
    std::int32_t CurseSides = 0;
    bool CurseDenied = false;

    // ConnectCol and ConnectIdx both set.
    bool IsConnectBox() const { return ConnectCol >= 0 && ConnectIdx >= 0; }
    bool IsFrozen() const { return FrozenRemaining > 0; }
    bool IsSwitchInactive() const { return IsSwitchBox && !SwitchActive; }
    // Every ant has been sent out.
    bool IsEmpty() const { return AntCount == SpawnedCount; }
    std::int32_t RemainingCapacity() const { return AntCount - SpawnedCount; }

    // The connect partner; SetPartner sets this side only.
    AntBox* Partner() const { return _partner; }
    void SetPartner(AntBox* partner) { _partner = partner; }

    // The swap partner; SetSwapPartner links both boxes (the partner must be given), CutSwapPair unlinks
    // both.
    AntBox* SwapPartner() const { return _swapPartner; }
    void SetSwapPartner(AntBox* partner);
    void CutSwapPair();

    void OnAntSpawned() { ++SpawnedCount; }
    // The partner forgets the pair and becomes an ordinary box; this box forgets its partner.
    void OnBeforeDestroy();

private:
    AntBox* _swapPartner = nullptr;
    AntBox* _partner = nullptr;
};
