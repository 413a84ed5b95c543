#pragma once
// The player's lives: a count up to a cap that refills by one life per interval, measured in absolute
// device-clock times so that refills go on while the app is closed, and a separate unlimited-lives
// time during which starting a level costs nothing. The state is recomputed from the saved times at
// boot and at every focus regain; a 1 s real-time repeat counts down in between and broadcasts
// EnergyRecovery (lives, seconds to the next life) or EnergyVip (seconds of unlimited lives left).

#include "engine/core/Routine.h"
#include "foundation/tools/MonoSingleton.h"

#include <cstdint>

/// Whether lives are counted or unlimited lives run.
enum class EnergyStatus : std::int32_t { Em_Energy_Recovery = 0, Em_Energy_VIP = 1 };

/// Scene-object singleton of the lives.
class EnergyController : public Kestrel::Tools::MonoSingleton<EnergyController> {
public:
    static constexpr const char* kEnergyKey = "Energy";
    static constexpr const char* kEnergyTimeKey = "EnergyTime";
    static constexpr const char* kEnergyVipTimeKey = "EnergyVipTime";
    static constexpr const char* kMinusEnergyKey = "MinusEnergy";
    /// The refill interval used when the configured one is not a positive number of seconds.
    static constexpr std::int32_t kDefaultAddGap = 1800;

    EnergyStatus m_emType = EnergyStatus::Em_Energy_Recovery;
    /// Lives now (0 .. cap); in unlimited mode the saved count, kept for the adds made meanwhile.
    std::int32_t m_nEnergy = 0;
    /// Recovery: seconds to the next life (0 when full); unlimited: seconds of unlimited lives left.
    std::int32_t m_nCDTime = 0;

    /// Boot step: InitEnergy(true), then spends the life a force-quit owes and clears the flag.
    void EnterGameInitEnergy();
    /// Recomputes the whole state from the saved values; isBoard also broadcasts it.
    void InitEnergy(bool isBoard);
    /// n >= 0: adds n lives up to the cap, saves, broadcasts. n < 0: true without a change while
    /// unlimited lives run; false when fewer than -n lives are left; else spends them (a spend from a
    /// full count starts the refill).
    bool bAddEnergy(std::int32_t n);
    /// True while unlimited lives run or at least n lives are left.
    bool bHaveEnergy(std::int32_t n) const;
    /// True while unlimited lives run.
    bool bIsEnergyViping() const;
    /// Extends the unlimited-lives end (or starts it from now when none runs) by nSecond, then
    /// InitEnergy(isBorad).
    void AddEnergyVipTime(std::int32_t nSecond, bool isBorad);
    /// Broadcasts the current state.
    void BroadcaseMsg() const;
    /// Ends unlimited lives at once (developer panel).
    void VipRmv();
    /// Spends a life when the game scene runs and a force-quit owes one.
    void ForceQuit();

    /// Whether a force-quit owes a life ("MinusEnergy" = 1).
    bool m_bForceQuitMinusEnergy() const;
    void set_m_bForceQuitMinusEnergy(bool value);

    /// The lives cap now (re-read at every use: the honour pass may change it).
    static std::int32_t EnergyCap();
    /// The refill interval now; a value of 0 or less is replaced by 1800, with a warning.
    static std::int32_t EnergyAddGap();

protected:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void TimeMinus();
    void StartTimer();
    void StopTimer();
    void SaveEnergy(std::int32_t countDown) const;
    engine::Routine RunTimer();

    engine::RoutineHandle m_Timer;
    bool m_TimerRunning = false;
};
