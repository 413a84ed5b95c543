/*
 * Keeps the number of lives and a countdown in memory and settles both against absolute times
 * stored through EncryptSet. InitEnergy is the centre: it reads the stored values, picks counted
 * or unlimited mode, credits the refills that came due and starts the timer. From there TimeMinus
 * moves the state on second by second, while bAddEnergy changes the count and writes it back. One
 * countdown and one timer serve both modes, so m_emType decides what the seconds mean. Spending
 * works on the count in memory, so InitEnergy has to run first.
 */
#include "home/EnergyController.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Parse.h"
#include "foundation/notify/AppMessenger.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/SavedRange.h"

#include <algorithm>
#include <string>

namespace {

std::int64_t Now() { return engine::Clock::UnixSeconds(); }

// Gives no value when the key is absent, empty or not a whole number, so each caller picks its own
// fallback: no unlimited time, a refill due now, or an extension that starts now.
std::optional<std::int64_t> SavedTime(const char* key)
{
    std::int64_t value = 0;
    const std::string text = EncryptSet::GetString(key, "");
    if (text.empty() || !engine::TryParseInt64(text, value)) {
        return std::nullopt;
    }
    return value;
}

// The difference of two 64-bit times may not fit the 32-bit countdown; it stops at the limits
// instead of wrapping.
std::int32_t ClampToInt(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

std::int32_t EnergyController::EnergyCap() { return GameConfig::EnergyMax(); }

std::int32_t EnergyController::EnergyAddGap()
{
    const std::int32_t gap = GameConfig::EnergyAddGap;
    // InitEnergy also divides by this interval, so a 0 must not get through.
    if (gap <= 0) {
        // A remote configuration may send 0: lives would refill without end.
        engine::Log::Warning("[EnergyController] the refill interval " + std::to_string(gap) + " is not positive; " +
                             std::to_string(kDefaultAddGap) + " s is used");
        return kDefaultAddGap;
    }
    return gap;
}

void EnergyController::Awake() { InitEnergy(false); }

void EnergyController::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus) {
        InitEnergy(true);
    }
}

void EnergyController::EnterGameInitEnergy()
{
    // The life a forced quit owes and the mark that it is owed go together.
    engine::PrefsTransaction spend;
    // Refills that came due while the app was closed must be in the count before the owed life is
    // taken. The flag is cleared whatever bAddEnergy returns: in unlimited mode or with no life
    // left, nothing is spent and the debt ends.
    InitEnergy(true);
    if (m_bForceQuitMinusEnergy()) {
        bAddEnergy(-1);
        set_m_bForceQuitMinusEnergy(false);
    }
}

void EnergyController::InitEnergy(bool isBoard)
{
    const std::int64_t now = Now();
    const std::int32_t cap = EnergyCap();
    const std::optional<std::int64_t> vipEnd = SavedTime(kEnergyVipTimeKey);
    const std::int64_t vipLeft = vipEnd && *vipEnd - now > 0 ? *vipEnd - now : 0;
    // The saved count is read in both modes, so lives added while unlimited lives run add to it. A count
    // no grant makes (below 0, above the largest cap) is clamped with a warning; one above a lowered cap
    // is clamped quietly.
    const std::int32_t saved = EncryptSet::GetInt(kEnergyKey, cap);
    if (saved < 0 || saved > std::max(cap, GameConfig::HonorPassLife)) {
        SavedRange::Clamp(kEnergyKey, saved, 0, cap);
    }
    m_nEnergy = std::clamp(saved, 0, cap);
    if (vipLeft >= 1) {
        m_emType = EnergyStatus::Em_Energy_VIP;
        m_nCDTime = ClampToInt(vipLeft);
    } else {
        m_emType = EnergyStatus::Em_Energy_Recovery;
        m_nCDTime = 0;
        // With no refill time stored there is nothing to count down. This path starts no timer and
        // broadcasts even when isBoard is false.
        if (!EncryptSet::HasKey(kEnergyTimeKey) || EncryptSet::GetString(kEnergyTimeKey, "").empty()) {
            BroadcaseMsg();
            return;
        }
        const std::int32_t gap = EnergyAddGap();
        // A time that is stored but cannot be read counts as due now, which gives one life and
        // starts a new interval.
        const std::int64_t due = SavedTime(kEnergyTimeKey).value_or(now);
        if (due > now) {
            if (due - now > gap) {
                // The device clock was set back: never wait longer than one interval.
                m_nCDTime = gap;
                SaveEnergy(m_nCDTime);
            } else {
                m_nCDTime = ClampToInt(due - now);
            }
        } else {
            const std::int64_t elapsed = now - due;
            // The + 1 is the life due at the stored time itself, and each whole interval since
            // then adds another. With 2 lives, a cap of 5, a gap of 1800 and a time that passed
            // 2000 s ago: 2 + 1 + 1 = 4 lives, and 1800 - 200 = 1600 s to the next one.
            const std::int64_t lives = std::int64_t{m_nEnergy} + elapsed / gap + 1;
            if (lives < cap) {
                m_nEnergy = static_cast<std::int32_t>(lives);
                m_nCDTime = ClampToInt(gap - elapsed % gap);
            } else {
                m_nEnergy = cap;
                m_nCDTime = 0;
            }
            SaveEnergy(m_nCDTime);
        }
    }
    // At a full count the countdown is 0 and the first tick in TimeMinus stops the timer again.
    StartTimer();
    if (isBoard) {
        BroadcaseMsg();
    }
}

bool EnergyController::bAddEnergy(std::int32_t n)
{
    const std::int32_t cap = EnergyCap();
    if (n >= 0) {
        const std::int64_t lives = std::int64_t{m_nEnergy} + n;
        if (lives >= cap) {
            m_nEnergy = cap;
            // In unlimited mode the same timer counts the time left, so it has to go on.
            if (!bIsEnergyViping()) {
                StopTimer();
            }
        } else {
            m_nEnergy = static_cast<std::int32_t>(lives);
        }
        EncryptSet::SetInt(kEnergyKey, m_nEnergy);
        BroadcaseMsg();
        return true;
    }
    if (bIsEnergyViping()) {
        return true;
    }
    if (std::int64_t{m_nEnergy} + n < 0) {
        return false;
    }
    const std::int32_t before = m_nEnergy;
    m_nEnergy += n;
    // From a full count (or above a cap that was lowered) the refill starts with this spend.
    if (before >= cap && m_nEnergy < cap) {
        m_nCDTime = EnergyAddGap();
        SaveEnergy(m_nCDTime);
        StartTimer();
    } else {
        // Either a refill is already under way or the count is still at the cap, so the stored
        // refill time stays as it is.
        EncryptSet::SetInt(kEnergyKey, m_nEnergy);
    }
    return true;
}

bool EnergyController::bHaveEnergy(std::int32_t n) const { return bIsEnergyViping() || m_nEnergy >= n; }

// The mode alone is not enough: m_emType stays unlimited until InitEnergy runs again, even once
// the seconds have reached 0.
bool EnergyController::bIsEnergyViping() const { return m_emType == EnergyStatus::Em_Energy_VIP && m_nCDTime > 0; }

void EnergyController::AddEnergyVipTime(std::int32_t nSecond, bool isBorad)
{
    engine::PrefsTransaction grant;
    const std::int64_t now = Now();
    const std::optional<std::int64_t> end = SavedTime(kEnergyVipTimeKey);
    // An end still ahead is extended: 600 s left plus 1800 makes 2400. An end in the past is
    // dropped and the new time counts from now.
    const std::int64_t base = end && *end >= now ? *end : now;
    EncryptSet::SetString(kEnergyVipTimeKey, std::to_string(base + nSecond));
    InitEnergy(isBorad);
}

void EnergyController::BroadcaseMsg() const
{
    engine::Messenger& messenger = AppMessenger::Instance();
    if (m_emType == EnergyStatus::Em_Energy_VIP) {
        messenger.Broadcast<int>(static_cast<int>(MessageDefines::EnergyVip), m_nCDTime);
    } else {
        messenger.Broadcast<int, int>(static_cast<int>(MessageDefines::EnergyRecovery), m_nEnergy, m_nCDTime);
    }
}

void EnergyController::VipRmv()
{
    if (m_emType != EnergyStatus::Em_Energy_VIP) {
        return;
    }
    m_nCDTime = 0;
    engine::PrefsTransaction end;
    EncryptSet::SetString(kEnergyVipTimeKey, "");
    // The stored refill time is left alone during unlimited lives, so this call credits the lives
    // that came due meanwhile.
    InitEnergy(true);
}

void EnergyController::ForceQuit()
{
    if (GameData::CurScene == GameScene::Game && m_bForceQuitMinusEnergy()) {
        bAddEnergy(-1);
    }
}

bool EnergyController::m_bForceQuitMinusEnergy() const
{
    const int value = EncryptSet::GetInt(kMinusEnergyKey, 0);
    engine::Log::Info("Get：" + std::to_string(value));
    return value == 1;
}

void EnergyController::set_m_bForceQuitMinusEnergy(bool value)
{
    engine::Log::Info(std::string("Set：") + (value ? "True" : "False"));
    EncryptSet::SetInt(kMinusEnergyKey, value ? 1 : 0);
}

void EnergyController::SaveEnergy(std::int32_t countDown) const
{
    // The count and its refill time in one commit: a spent life always has its timer.
    engine::PrefsTransaction save;
    EncryptSet::SetInt(kEnergyKey, m_nEnergy);
    // With 0 the former refill time stays stored. InitEnergy passes 0 at the cap, where a past
    // time can only add lives that are cut back to the cap.
    if (countDown >= 1) {
        EncryptSet::SetString(kEnergyTimeKey, std::to_string(Now() + countDown));
    }
}

void EnergyController::TimeMinus()
{
    if (m_emType == EnergyStatus::Em_Energy_Recovery) {
        m_nCDTime -= 1;
        if (m_nCDTime <= 0) {
            const std::int32_t cap = EnergyCap();
            m_nEnergy += 1;
            if (m_nEnergy < cap) {
                m_nCDTime = EnergyAddGap();
                SaveEnergy(m_nCDTime);
            } else {
                // When this tick earned the last life, storage still holds the count before it
                // together with its due time, from which InitEnergy works the life out again.
                m_nEnergy = cap;
                m_nCDTime = 0;
                StopTimer();
            }
        }
    } else {
        m_nCDTime -= 1;
        if (m_nCDTime <= 0) {
            engine::PrefsTransaction end;
            EncryptSet::SetString(kEnergyVipTimeKey, "");
            InitEnergy(true);
        }
    }
    BroadcaseMsg();
}

engine::Routine EnergyController::RunTimer()
{
    // The first tick comes with the next routine step, then one a second of real time.
    co_await engine::NextFrame();
    for (;;) {
        TimeMinus();
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
}

void EnergyController::StartTimer()
{
    // Two routines at once would take two seconds off the countdown every second.
    StopTimer();
    m_TimerRunning = true;
    m_Timer = StartRoutine(RunTimer());
}

void EnergyController::StopTimer()
{
    if (m_TimerRunning) {
        m_TimerRunning = false;
        StopRoutine(m_Timer);
    }
}
