/*
 * Gives the numeric item ids one shared set of names and answers whether an id stands for an item
 * measured as a duration. Everything is a compile-time constant, so the ids can be used in
 * constant expressions and the class holds no state. The values are not one contiguous run, and
 * bIsEndlessItem depends on how some of them are laid out.
 */
#pragma once
// The item ids of the whole game.

#include <cstdint>

/// Item id constants.
class ItemConfig {
public:
    // The class is only a scope for constants, so creating an instance is a compile error.
    ItemConfig() = delete;

    static constexpr std::int32_t Item_RemoveAd = 10000;
    static constexpr std::int32_t Item_HintID = 10001;
    static constexpr std::int32_t Item_WithdrawID = 10002;
    static constexpr std::int32_t Item_RefreshID = 10003;
    static constexpr std::int32_t Item_SwitchID = 10004;
    static constexpr std::int32_t Item_TimeID = 10005;
    static constexpr std::int32_t Item_Hammer = 10011;
    static constexpr std::int32_t Item_LightTip = 10012;
    static constexpr std::int32_t Item_Bomb = 10013;
    static constexpr std::int32_t Item_Magnet = 10014;
    static constexpr std::int32_t Item_LightningID = 20001;
    static constexpr std::int32_t Item_AddTimeID = 20002;
    static constexpr std::int32_t Item_MagnifierID = 20003;
    static constexpr std::int32_t Item_Rocket = 20011;
    static constexpr std::int32_t Item_Clock = 20012;
    static constexpr std::int32_t Item_Festoon = 20013;
    // The three Endless ids are the matching Item ids plus 100, for example 20001 and 20101. They
    // must stay contiguous, with the lightning id lowest and the magnifier id highest, because
    // bIsEndlessItem tests them as a range.
    static constexpr std::int32_t Endless_LightningID = 20101;
    static constexpr std::int32_t Endless_AddTimeID = 20102;
    static constexpr std::int32_t Endless_MagnifierID = 20103;
    // These also sit 100 above their base ids (20011 and 20111), but they fall outside the range
    // tested by bIsEndlessItem, which answers false for them.
    static constexpr std::int32_t Item_Rocket_Ex = 20111;
    static constexpr std::int32_t Item_Clock_Ex = 20112;
    static constexpr std::int32_t Item_Festoon_Ex = 20113;
    static constexpr std::int32_t TopCollectDouble = 22222;
    static constexpr std::int32_t Skill_LightningID = 30001;
    static constexpr std::int32_t Collect_DoubleID = 30002;
    static constexpr std::int32_t Skill_Rocket = 30011;
    static constexpr std::int32_t Skill_Clock = 30012;
    static constexpr std::int32_t Item_SpaceTripBall = 40000;
    static constexpr std::int32_t Item_Badge1 = 500000;
    static constexpr std::int32_t Item_CardBag_1 = 500001;
    static constexpr std::int32_t Item_CardBag_2 = 500002;
    static constexpr std::int32_t Item_CardBag_3 = 500003;
    static constexpr std::int32_t Item_CardBag_4 = 500004;
    static constexpr std::int32_t Item_CardBag_5 = 500005;
    static constexpr std::int32_t Item_Badge2 = 501000;
    static constexpr std::int32_t Item_Head_Base = 60000;
    static constexpr std::int32_t Item_Head_15 = 60015;
    static constexpr std::int32_t Item_Head_16 = 60016;
    static constexpr std::int32_t Item_CoinID = 99991;
    static constexpr std::int32_t Item_StarID = 99992;
    static constexpr std::int32_t Item_EnergyVIP = 99993;
    static constexpr std::int32_t Item_Decorate_Flower = 99994;
    static constexpr std::int32_t Item_Energy = 99995;
    static constexpr std::int32_t Item_Revive = 99999;

    /// True for 20101 to 20103, 30002 and 99993 (items whose amount is a duration).
    static constexpr bool bIsEndlessItem(std::int32_t id)
    {
        // Both range ends are inclusive: 20102 passes, 20104 and 20111 do not. An id added between
        // the two ends would count as a duration at once, while one placed elsewhere needs its own
        // comparison here.
        return (id >= Endless_LightningID && id <= Endless_MagnifierID) || id == Collect_DoubleID ||
               id == Item_EnergyVIP;
    }
};
