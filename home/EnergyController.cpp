#include "home/EnergyController.h"

#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/GameData.h"

#include "engine/core/Clock.h"
#include "engine/text/Parse.h"

#include <algorithm>
#include <string>

namespace {

std::int64_t SavedVipEnd()
{
    std::int64_t end = 0;
    return engine::TryParseInt64(EncryptSet::GetString(EnergyController::kEnergyVipTimeKey, ""), end) ? end : 0;
}

} // namespace

std::int32_t EnergyController::m_nEnergy()
{
    const std::int32_t cap = GameConfig::EnergyMax();
    return std::clamp(EncryptSet::GetInt(kEnergyKey, cap), 0, cap);
}

bool EnergyController::bAddEnergy(std::int32_t n)
{
    const std::int32_t cap = GameConfig::EnergyMax();
    const std::int32_t lives = m_nEnergy();
    if (n >= 0) {
        EncryptSet::SetInt(kEnergyKey, static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{lives} + n, cap)));
        return true;
    }
    if (bIsEnergyViping()) {
        return true;
    }
    if (std::int64_t{lives} + n < 0) {
        return false;
    }
    EncryptSet::SetInt(kEnergyKey, lives + n);
    return true;
}

bool EnergyController::bHaveEnergy(std::int32_t n) { return bIsEnergyViping() || m_nEnergy() >= n; }

bool EnergyController::bIsEnergyViping() const { return SavedVipEnd() - engine::Clock::UnixSeconds() >= 1; }

void EnergyController::AddEnergyVipTime(std::int32_t nSecond, bool)
{
    const std::int64_t now = engine::Clock::UnixSeconds();
    const std::int64_t end = SavedVipEnd();
    const std::int64_t base = end >= now ? end : now;
    EncryptSet::SetString(kEnergyVipTimeKey, std::to_string(base + nSecond));
}

void EnergyController::EnterGameInitEnergy()
{
    // The timed refill is computed with the lives screen; the force-quit mark is honoured here.
    if (GameData::ForceQuitMinusEnergy) {
        bAddEnergy(-1);
        GameData::ForceQuitMinusEnergy = false;
    }
}
