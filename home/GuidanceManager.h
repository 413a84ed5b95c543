#pragma once
// GuidanceManager: the configurable tutorial facility. Guidance steps keyed by level and step number
// come from a configuration text (member "Guiance"), with the shipped "Configs/Guidance" as the
// fallback; a full-screen panel ("UIManager/GuidanceUI/GuidanceUIPanel") shows a step with a finger, tip
// bubbles and a dimmed background; the levels whose guidance is done are saved ("Gudance_Level", the
// numbers joined by "#"). Besides starting, advancing, stopping and auto-running a step it shows a help
// tip next to a button and the decoration tip with a copy of the decoration button. The step kinds are
// those of the tutorial facility's design; nothing in this game starts a step yet.

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

/// The kinds of guidance step.
enum class ENUM_GUIDANCE_TYPE : std::int32_t {
    EM_NONE = 0,
    EM_SELECTE_SAME_THREE = 1,
    EM_ROTATION_TIP = 2,
    EM_USE_ITEM_TIP_01 = 3,
    EM_USE_ITEM_WITHDRAW_02 = 4,
    EM_USE_ITEM_WITHDRAW_SAME_THREE_03 = 5,
    EM_USE_ITEM_CHANGE_POSITION_04 = 6,
    EM_USE_ITEM_ADD_TIME_05 = 7,
    EM_CLICK_PACKAGE_BLOON = 8,
    EM_CLICK_GOLD_BLOON = 9,
    EM_CLICK_QUESTION_BLOON = 10,
    EM_SELECT_ITEM = 11,
    EM_HELP_TIP = 12,
    EM_BLOON_RAINBOW = 13,
    EM_BLOON_GIFT = 14,
    EM_BLOON_LIGHTNING = 15,
    EM_BLOON_ROCKET = 16,
    EM_BLOON_DYEING = 17,
    EM_BLOON_EYES = 18,
    EM_BLOON_CLOCK = 19,
    EM_BLOON_MUSHROOM = 20,
    EM_DECORATE_GUID = 21,
    EM_MAGIC_HAT = 22,
    EM_BLOON_ICE = 23,
    EM_BLOON_SKILL = 24,
    EM_MACHINE = 25,
    EM_COLLECT = 26,
    EM_CARD = 27
};

/// The machine a machine step is about.
enum class ENUM_MACHINE_TYPE : std::int32_t {
    EM_NONE = 0,
    EM_MagicHat = 1,
    EM_Gear = 2,
    EM_SteamMachine = 3,
    EM_HatMagic = 4,
    EM_MagicBox = 5,
    EM_AlphaCylinder = 6,
    EM_AlphaCylinder2 = 7,
    EM_GearMachine = 8
};

/// One guidance step (a JSON object, fields by name).
struct GuidanceStruct {
    GuidanceStruct() = default;
    GuidanceStruct(ENUM_GUIDANCE_TYPE type, std::int32_t level, std::int32_t step, std::string bloonType,
                   std::string desc, std::string key, std::int32_t itemIndex, ENUM_MACHINE_TYPE machine);

    ENUM_GUIDANCE_TYPE m_emType = ENUM_GUIDANCE_TYPE::EM_NONE;
    std::int32_t m_nLevel = 0;
    std::int32_t m_nStep = 0;
    std::string m_BloonType;
    std::string m_strDesc;
    std::string m_strKey;
    std::int32_t m_itemIndex = 0;
    ENUM_MACHINE_TYPE m_emMachine = ENUM_MACHINE_TYPE::EM_NONE;

    /// The step of a JSON object; throws std::runtime_error naming a field of the wrong type.
    static GuidanceStruct FromJson(const engine::Json& json);
};

/// The guidance facility.
class GuidanceManager : public Kestrel::Tools::Singleton<GuidanceManager> {
public:
    static constexpr const char* kShippedConfigPath = "Configs/Guidance";
    static constexpr const char* kPanelPath = "UIManager/GuidanceUI/GuidanceUIPanel";
    static constexpr const char* kPassedLevelKey = "Gudance_Level";
    /// The canvas order of the shown panel.
    static constexpr std::int32_t kPanelOrder = 5;
    /// Delay before machine and magic-hat steps show, seconds.
    static constexpr float kDelayedShow = 0.15f;

    /// Reads the steps from the member "Guiance" of the JSON text, else from the shipped table; the list
    /// stays as it was when neither gives one (logged) or a step cannot be read (logged).
    void TryPraseGuidanceConfig(std::string_view guidanceConfig);
    /// The same from the shipped table only.
    void InitFromLocal_Develp_dv();
    /// An object with at least one key.
    static bool IsValidObject(const engine::Json& json);

    const GuidanceStruct* GetGuidanceStruct(std::int32_t level, std::int32_t step) const;
    const GuidanceStruct* GetGuidanceStruct(ENUM_GUIDANCE_TYPE type) const;
    std::vector<GuidanceStruct> GetGuidanceStructList(ENUM_GUIDANCE_TYPE type) const;

    /// Loads the completed levels.
    void InitGuidanceData();
    void SavePassedLevel() const;
    /// Marks every configured step's level completed and saves.
    void UnlockAll();
    /// Forgets that level's completion (not saved).
    void AdjustGuideLevel(std::int32_t level);

    /// Starts the step of the level (nothing for a completed level; no such step completes the current
    /// step's level).
    void StartGuidance(std::int32_t nLevelId, std::int32_t nStep, std::function<void()> btnClickCB);
    /// Shows the current step's panel.
    void ShowGuidance(std::function<void()> btnClickCB);
    /// No current step, then LeaveGame.
    void StopGuidance();
    /// Destroys the panel, stops the delayed show and lets the UI root find its event system again.
    void LeaveGame();
    /// A rotation tip was done: the next step of its level.
    void RotateTipFinished();
    /// Runs the current step to its end.
    void AutoRun();
    /// AutoRun when a step is current; whether it ran.
    bool bAutoRunInGuidance();
    /// A current step that is not the help tip.
    bool bIsInGuidance() const;
    /// Whether rotating is allowed during the current step.
    bool bCanRotation() const;

    /// Gives the text a localised label for key when the language table has it, else the plain desc.
    static void SetDescText(engine::Transform& txtTran, const std::string& key, const std::string& desc);
    /// The same with the current step's key and description.
    void SetDescText(engine::Transform& txtTran) const;

    /// The help tip next to the button.
    void ShowItemUseTip(engine::Transform* targetBut);
    void FinishItemUseTip();
    /// The decoration tip with a copy of the button; tapping the copy presses the button.
    void ShowDecorateTip(engine::Transform* targetBut);

    /// The configured steps (m_GidanceData).
    const std::vector<GuidanceStruct>& GidanceData() const { return m_Data; }
    /// The current step (m_GuidanceStruct), or none.
    const std::optional<GuidanceStruct>& CurrentStep() const { return m_Current; }
    const std::vector<std::int32_t>& PassedLevels() const { return m_listPassedLevel; }
    std::int32_t GuidanceStep() const { return m_Step; }
    /// The panel while it exists.
    engine::GameObject* Panel() const;

private:
    friend class Kestrel::Tools::Singleton<GuidanceManager>;
    GuidanceManager() = default;

    /// The list of the configuration object, or none.
    static const engine::Json* ListOf(const std::optional<engine::Json>& config);
    bool ReadList(const engine::Json& list);
    std::optional<std::string> ShippedList() const;
    void EnsurePassedLevels();
    void MarkPassed(std::int32_t level);
    void InitElement();
    engine::Transform* Part(std::string_view name) const;

    engine::Ref<engine::Transform> m_Trans;
    std::vector<std::pair<std::string, engine::Ref<engine::Transform>>> m_Parts;
    bool IsOpenMaskAni = false;
    std::uint64_t m_Coroutine = 0;
    std::vector<GuidanceStruct> m_Data;
    std::vector<std::int32_t> m_listPassedLevel;
    bool m_PassedLoaded = false;
    std::optional<GuidanceStruct> m_Current;
    std::int32_t m_Step = 0;
    std::int32_t mStep = 0;
    std::function<void()> m_BtnClick;
    engine::Ref<engine::GameObject> m_DecorateCopy;
};
