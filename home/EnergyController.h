#pragma once
// The player's lives. This header holds only what the save-data services call: a count that starts
// full (at GameConfig::EnergyMax) on a fresh install, stays within 0 .. EnergyMax and is saved as
// "Energy" through EncryptSet, and the unlimited-lives end time "EnergyVipTime". Timed refills and the
// lives messages come with the lives screen.

#include "foundation/tools/MonoSingleton.h"

#include <cstdint>

/// Scene-object singleton of the lives.
class EnergyController : public Kestrel::Tools::MonoSingleton<EnergyController> {
public:
    /// n >= 0: adds n lives up to the cap. n < 0: true without a change while unlimited lives run;
    /// false when fewer than -n lives are left; else spends them. Saves on every change.
    bool bAddEnergy(std::int32_t n);
    /// True while unlimited lives run or at least n lives are left.
    bool bHaveEnergy(std::int32_t n);
    /// True while unlimited lives run.
    bool bIsEnergyViping() const;
    /// Extends the unlimited-lives end (or starts it from now when none is running) by nSecond.
    void AddEnergyVipTime(std::int32_t nSecond, bool isBorad);

    /// At start-up: when the force-quit mark is set, takes one life and clears the mark.
    void EnterGameInitEnergy();

    /// Lives now.
    std::int32_t m_nEnergy();

    static constexpr const char* kEnergyKey = "Energy";
    static constexpr const char* kEnergyVipTimeKey = "EnergyVipTime";
};
