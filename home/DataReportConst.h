/*
 * Fixed text constants for event names, held in a class that cannot be instantiated.
 */
#pragma once
// Names of the level-labelled analytics events.

class DataReportConst {
public:
    DataReportConst() = delete;

    static constexpr const char* LevelLose = "newLevelLose";
    static constexpr const char* LevelStart = "newLevelStart";
    // DataReport::Report compares names with this exact text; if the value changed here alone,
    // wins would be labelled one level too high.
    static constexpr const char* LevelSucceed = "newLevelSucceed";
    static constexpr const char* ReviveWindows = "newReviveWindows";
    static constexpr const char* GoldPosRevive = "gold_posRevive";
    static constexpr const char* ADPosRevive = "AD_posRevive";
    static constexpr const char* GoldTimeRevive = "gold_timeRevive";
    static constexpr const char* ADTimeRevive = "AD_timeRevive";
    static constexpr const char* RemoveBomb = "Remove_Bomb";
};
