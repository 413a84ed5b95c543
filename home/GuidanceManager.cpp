/*
 * Loads a list of tutorial steps from JSON and runs them one at a time on a shared panel.
 * StartGuidance looks a step up by level and number, copies it to m_Current and has ShowGuidance
 * prepare the panel; when the requested step is not in the list, the current step's level can be
 * stored as passed, and a passed level is not started again. The tip methods pick their step by
 * kind and do not look at the passed levels. m_Current tells whether a step is active, m_Trans
 * whether the panel is loaded. The list has to be read before a step can be found.
 */
#include "home/GuidanceManager.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "home/MainUIPanel.h"
#include "services/EncryptSet.h"
#include "shell/boot/GameController.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace {

/// The panel's parts, hidden whenever a step is prepared.
constexpr const char* kParts[] = {"ImgBg",       "CircleFinger", "RotationTip", "UseItemTip", "HelpTip",
                                  "DecorateTip", "IceBloonTip",  "MachineTip",  "CardTip"};

// A missing or null field reads as 0, so a step may leave fields out. A fraction or a text throws,
// and ReadList turns that into a failed read of the whole list.
std::int32_t IntField(const engine::Json& json, const char* name)
{
    const engine::Json* value = engine::FindMember(json, name);
    if (value == nullptr || value->is_null()) {
        return 0;
    }
    if (!value->is_number_integer()) {
        throw std::runtime_error(std::string("\"") + name + "\" is not a whole number");
    }
    return value->get<std::int32_t>();
}

// Follows the same rule as IntField: missing or null gives an empty text, another type throws.
std::string TextField(const engine::Json& json, const char* name)
{
    const engine::Json* value = engine::FindMember(json, name);
    if (value == nullptr || value->is_null()) {
        return {};
    }
    if (!value->is_string()) {
        throw std::runtime_error(std::string("\"") + name + "\" is not a text");
    }
    return value->get<std::string>();
}

void SetActive(engine::Transform* part, bool active)
{
    if (part != nullptr) {
        part->GetGameObject().SetActive(active);
    }
}

} // namespace

GuidanceStruct::GuidanceStruct(ENUM_GUIDANCE_TYPE type, std::int32_t level, std::int32_t step, std::string bloonType,
                               std::string desc, std::string key, std::int32_t itemIndex, ENUM_MACHINE_TYPE machine)
    : m_emType(type),
      m_nLevel(level),
      m_nStep(step),
      m_BloonType(std::move(bloonType)),
      m_strDesc(std::move(desc)),
      m_strKey(std::move(key)),
      m_itemIndex(itemIndex),
      m_emMachine(machine)
{}

GuidanceStruct GuidanceStruct::FromJson(const engine::Json& json)
{
    if (!json.is_object()) {
        throw std::runtime_error("a step is not an object");
    }
    return GuidanceStruct(static_cast<ENUM_GUIDANCE_TYPE>(IntField(json, "m_emType")), IntField(json, "m_nLevel"),
                          IntField(json, "m_nStep"), TextField(json, "m_BloonType"), TextField(json, "m_strDesc"),
                          TextField(json, "m_strKey"), IntField(json, "m_itemIndex"),
                          static_cast<ENUM_MACHINE_TYPE>(IntField(json, "m_emMachine")));
}

// ----- configuration -----

bool GuidanceManager::IsValidObject(const engine::Json& json) { return json.is_object() && !json.empty(); }

// The result points into config, so the caller must keep that document alive while it reads the
// list. Null stands for a failed parse, an empty object or a missing or non-array "Guiance"; an
// empty array still counts as a list.
const engine::Json* GuidanceManager::ListOf(const std::optional<engine::Json>& config)
{
    if (!config || !IsValidObject(*config)) {
        return nullptr;
    }
    const engine::Json* list = engine::FindMember(*config, "Guiance");
    return list != nullptr && list->is_array() ? list : nullptr;
}

bool GuidanceManager::ReadList(const engine::Json& list)
{
    try {
        // Steps are gathered in a local list and moved over only when every entry was read. One
        // bad entry among thirty therefore leaves the former m_Data whole instead of half
        // replaced.
        std::vector<GuidanceStruct> steps;
        steps.reserve(list.size());
        for (const engine::Json& entry : list) {
            steps.push_back(GuidanceStruct::FromJson(entry));
        }
        m_Data = std::move(steps);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("GuidanceManager: the guidance list cannot be read: ") + error.what());
        return false;
    }
}

std::optional<std::string> GuidanceManager::ShippedList() const
{
    // The text is read once and not kept.
    return engine::Resources::TryLoadText(kShippedConfigPath);
}

void GuidanceManager::TryPraseGuidanceConfig(std::string_view guidanceConfig)
{
    if (!guidanceConfig.empty()) {
        const std::optional<engine::Json> given = engine::TryParseJson(guidanceConfig);
        if (const engine::Json* list = ListOf(given)) {
            ReadList(*list);
            return;
        }
    }
    // Reached when the given text is empty, does not parse or holds no list; the shipped list then
    // takes its place.
    InitFromLocal_Develp_dv();
}

void GuidanceManager::InitFromLocal_Develp_dv()
{
    if (const std::optional<std::string> text = ShippedList()) {
        const std::optional<engine::Json> shipped = engine::TryParseJson(*text);
        if (const engine::Json* list = ListOf(shipped)) {
            ReadList(*list);
            return;
        }
    }
    engine::Log::Error("GuidanceManager: no guidance list in the configuration or in Configs/Guidance");
}

// The first match in list order wins. The pointer goes into m_Data and dies with the next
// successful ReadList, which is why the callers that keep a step copy it into m_Current.
const GuidanceStruct* GuidanceManager::GetGuidanceStruct(std::int32_t level, std::int32_t step) const
{
    const auto it = std::find_if(m_Data.begin(), m_Data.end(), [level, step](const GuidanceStruct& s) {
        return s.m_nLevel == level && s.m_nStep == step;
    });
    return it != m_Data.end() ? &*it : nullptr;
}

// When several steps share a kind, the one listed first is returned; GetGuidanceStructList gives
// them all.
const GuidanceStruct* GuidanceManager::GetGuidanceStruct(ENUM_GUIDANCE_TYPE type) const
{
    const auto it =
        std::find_if(m_Data.begin(), m_Data.end(), [type](const GuidanceStruct& s) { return s.m_emType == type; });
    return it != m_Data.end() ? &*it : nullptr;
}

std::vector<GuidanceStruct> GuidanceManager::GetGuidanceStructList(ENUM_GUIDANCE_TYPE type) const
{
    std::vector<GuidanceStruct> steps;
    std::copy_if(m_Data.begin(), m_Data.end(), std::back_inserter(steps),
                 [type](const GuidanceStruct& s) { return s.m_emType == type; });
    return steps;
}

// ----- completed levels -----

void GuidanceManager::InitGuidanceData()
{
    // Starting from an empty list lets this be called again without doubling the levels.
    m_listPassedLevel.clear();
    m_PassedLoaded = true;
    const std::string saved = EncryptSet::GetString(kPassedLevelKey, "");
    std::size_t start = 0;
    // Splits the text at '#'. For "3#7" the first round reads 3 and moves start to 2, the second
    // finds no further '#', ends at the size 3 and reads 7, and start = 4 ends the loop. The <=
    // still gives an empty text one round, in which the empty piece is passed over without a
    // warning.
    while (start <= saved.size()) {
        const std::size_t end = std::min(saved.find('#', start), saved.size());
        std::int32_t level = 0;
        const char* first = saved.data() + start;
        const char* last = saved.data() + end;
        const auto [stop, error] = std::from_chars(first, last, level);
        // The number must fill the whole piece: "7a" stops before the end and is skipped, and so
        // is a number too large for 32 bits.
        if (first != last && error == std::errc() && stop == last) {
            m_listPassedLevel.push_back(level);
        } else if (first != last) {
            engine::Log::Warning("GuidanceManager: skipped the saved level \"" + std::string(first, last) + "\"");
        }
        start = end + 1;
    }
}

void GuidanceManager::EnsurePassedLevels()
{
    // Loading waits for the first use and happens once, so later calls do not overwrite levels
    // marked in memory.
    if (!m_PassedLoaded) {
        InitGuidanceData();
    }
}

void GuidanceManager::SavePassedLevel() const
{
    // Writes what is in memory, for example 3 and 7 as "3#7", in the form InitGuidanceData reads.
    // The stored levels must have been loaded before, or they would be replaced by a shorter list.
    std::string saved;
    for (const std::int32_t level : m_listPassedLevel) {
        saved += (saved.empty() ? "" : "#") + std::to_string(level);
    }
    EncryptSet::SetString(kPassedLevelKey, saved);
}

void GuidanceManager::MarkPassed(std::int32_t level)
{
    // Loads first so that the new level joins the stored ones. This changes memory only; the
    // caller saves, which lets UnlockAll mark many levels with one write.
    EnsurePassedLevels();
    if (std::find(m_listPassedLevel.begin(), m_listPassedLevel.end(), level) == m_listPassedLevel.end()) {
        m_listPassedLevel.push_back(level);
    }
}

void GuidanceManager::UnlockAll()
{
    for (const GuidanceStruct& step : m_Data) {
        MarkPassed(step.m_nLevel);
    }
    SavePassedLevel();
}

void GuidanceManager::AdjustGuideLevel(std::int32_t level)
{
    EnsurePassedLevels();
    // Removes the level from memory, so StartGuidance accepts it again; the stored text follows
    // with the next SavePassedLevel.
    std::erase(m_listPassedLevel, level);
}

// ----- steps -----

void GuidanceManager::StartGuidance(std::int32_t nLevelId, std::int32_t nStep, std::function<void()> btnClickCB)
{
    engine::Log::Info("StartGuidance");
    EnsurePassedLevels();
    if (std::find(m_listPassedLevel.begin(), m_listPassedLevel.end(), nLevelId) != m_listPassedLevel.end()) {
        engine::Log::Info("m_listPassedLevel.Contains( nLevelId )");
        StopGuidance();
        return;
    }
    if (const GuidanceStruct* step = GetGuidanceStruct(nLevelId, nStep)) {
        // A copy, so the active step stays valid when the list is read again.
        m_Current = *step;
        m_Step = step->m_nStep;
        if (step->m_emType == ENUM_GUIDANCE_TYPE::EM_MAGIC_HAT || step->m_emType == ENUM_GUIDANCE_TYPE::EM_MACHINE) {
            // The number taken here is the ticket of this delayed show. If it is 5 and LeaveGame
            // or another delayed step raises m_Coroutine to 6, the callback finds 5 != 6 and shows
            // nothing.
            const std::uint64_t routine = ++m_Coroutine;
            // The tween changes nothing and serves as a timer of kDelayedShow. m_Current is
            // already set during the wait, so bIsInGuidance can be true before the panel appears.
            engine::Tweens::Float(0.0f, 1.0f, kDelayedShow, [](float) {
            }).OnComplete([this, routine, cb = std::move(btnClickCB)]() mutable {
                if (routine == m_Coroutine) {
                    ShowGuidance(std::move(cb));
                }
            });
        } else {
            ShowGuidance(std::move(btnClickCB));
        }
        return;
    }
    engine::Log::Info("m_GuidanceStruct == null");
    // Running past the last step is what completes a level. If level 3 has steps 1 and 2, asking
    // for step 3 while step 2 is current marks level 3 as passed. The level comes from the current
    // step, not from nLevelId, and an EM_SELECT_ITEM step leaves no mark.
    if (m_Current && m_Current->m_emType != ENUM_GUIDANCE_TYPE::EM_SELECT_ITEM) {
        MarkPassed(m_Current->m_nLevel);
        SavePassedLevel();
    }
    // Comes after the marking because it clears m_Current.
    StopGuidance();
}

void GuidanceManager::ShowGuidance(std::function<void()> btnClickCB)
{
    // The step may have been cleared before this runs, and without one there is nothing to
    // prepare.
    if (!m_Current) {
        return;
    }
    m_BtnClick = std::move(btnClickCB);
    InitElement();
    if (m_Trans) {
        if (auto* canvas = m_Trans->GetGameObject().GetComponent<engine::Canvas>()) {
            canvas->SetSortingOrder(kPanelOrder);
        }
    }
}

engine::GameObject* GuidanceManager::Panel() const { return m_Trans ? &m_Trans->GetGameObject() : nullptr; }

// Gives null for a name outside kParts, for a part the panel lacks and while no panel is loaded,
// so callers check before use.
engine::Transform* GuidanceManager::Part(std::string_view name) const
{
    for (const auto& [partName, part] : m_Parts) {
        if (partName == name) {
            return part.Get();
        }
    }
    return nullptr;
}

void GuidanceManager::InitElement()
{
    IsOpenMaskAni = false;
    // The panel is loaded once and reused by later steps until LeaveGame destroys it. If loading
    // fails, m_Trans stays null, and the callers test for that.
    if (!m_Trans) {
        engine::GameObject* panel = UIManager::Instance().LoadUi(kPanelPath);
        if (panel == nullptr) {
            return;
        }
        m_Trans = &panel->GetTransform();
        m_Parts.clear();
        if (engine::Transform* mask = EngineExtension::FindChildByChild(*m_Trans, "Mask")) {
            mask->GetGameObject().SetActive(false);
        }
        for (const char* name : kParts) {
            // A part that is not found is kept as null; SetActive passes over it.
            m_Parts.emplace_back(name, m_Trans->Find(name));
        }
        if (engine::Transform* button = m_Trans->Find("guidBut")) {
            if (auto* click = button->GetGameObject().GetComponent<engine::Button>()) {
                // The step's own action, whichever step is current when the panel is tapped.
                (void)click->OnClick().Subscribe([this] {
                    if (m_BtnClick) {
                        // The action may start the next step, which assigns m_BtnClick; calling a
                        // copy keeps the running function alive through that.
                        std::function<void()> action = m_BtnClick;
                        action();
                    }
                });
            }
        }
    }
    // A finished decorate tip only hides the panel, so a reused one has to be switched on again.
    // Its parts are then hidden so that nothing of the former step stays visible.
    m_Trans->GetGameObject().SetActive(true);
    for (const auto& entry : m_Parts) {
        SetActive(entry.second.Get(), false);
    }
}

void GuidanceManager::StopGuidance()
{
    // This is the difference from LeaveGame, which removes the panel but leaves the step current.
    m_Current.reset();
    LeaveGame();
}

void GuidanceManager::LeaveGame()
{
    // Without a panel there is nothing to destroy, so the method can run twice in a row, as it
    // does in AutoRun.
    if (m_Trans) {
        engine::Destroy(m_Trans->GetGameObject());
    }
    m_Trans = nullptr;
    m_Parts.clear();
    m_DecorateCopy = nullptr;
    ++m_Coroutine; // a delayed show still waiting does not run
    UIManager::Instance().ClearEventSystemRef();
    GameController::UnloadUnusedAssets();
}

void GuidanceManager::RotateTipFinished()
{
    // Other kinds of step are left alone. Moving past the last step of the level lets
    // StartGuidance mark it as passed.
    if (m_Current && m_Current->m_emType == ENUM_GUIDANCE_TYPE::EM_ROTATION_TIP) {
        ++m_Step;
        StartGuidance(m_Current->m_nLevel, m_Step, nullptr);
    }
}

void GuidanceManager::AutoRun()
{
    // Presses the panel's button as a tap would, so the step's own action still runs. This and the
    // rotation step come before the clean-up, which destroys the button and clears the step they
    // depend on.
    if (m_Trans) {
        if (engine::Transform* button = m_Trans->Find("guidBut")) {
            if (auto* click = button->GetGameObject().GetComponent<engine::Button>()) {
                click->OnClick().Invoke();
            }
        }
    }
    RotateTipFinished();
    LeaveGame();
    StopGuidance();
}

bool GuidanceManager::bAutoRunInGuidance()
{
    // The result tells the caller whether a step was active and has been run through.
    if (!m_Current) {
        return false;
    }
    AutoRun();
    return true;
}

bool GuidanceManager::bIsInGuidance() const
{
    // A help tip is on screen without counting as guidance.
    return m_Current && m_Current->m_emType != ENUM_GUIDANCE_TYPE::EM_HELP_TIP;
}

bool GuidanceManager::bCanRotation() const
{
    if (!m_Current) {
        return true;
    }
    const auto kind = static_cast<std::int32_t>(m_Current->m_emType);
    // Works on the numeric values of the kinds: outside 8 to 26 rotation is allowed, inside only
    // for the values listed below. Kind 7 or 27 allows it, 9 allows it and 10 blocks it.
    // Renumbering ENUM_GUIDANCE_TYPE would change these answers.
    if (kind < 8 || kind > 26) {
        return true;
    }
    return kind == 9 || kind == 11 || kind == 12 || kind == 21 || kind == 22 || kind == 23;
}

void GuidanceManager::SetDescText(engine::Transform& txtTran, const std::string& key, const std::string& desc)
{
    engine::GameObject& object = txtTran.GetGameObject();
    I18nText* label = object.GetComponent<I18nText>();
    if (label == nullptr) {
        label = &object.AddComponent<I18nText>();
    }
    // A key that has a value is handed to the label; otherwise the description from the step is
    // written as it stands, provided the object has a TextGraphic.
    if (!I18n::GetValue(key).empty()) {
        label->SetKey(key);
    } else if (auto* text = object.GetComponent<engine::TextGraphic>()) {
        text->SetText(desc);
    }
}

void GuidanceManager::SetDescText(engine::Transform& txtTran) const
{
    if (m_Current) {
        SetDescText(txtTran, m_Current->m_strKey, m_Current->m_strDesc);
    }
}

// ----- tips -----

void GuidanceManager::ShowItemUseTip(engine::Transform* targetBut)
{
    if (targetBut == nullptr) {
        return;
    }
    // The tip depends on the list holding a step of this kind; without one nothing changes, and a
    // step already running stays current.
    const GuidanceStruct* step = GetGuidanceStruct(ENUM_GUIDANCE_TYPE::EM_HELP_TIP);
    if (step == nullptr) {
        return;
    }
    m_Current = *step;
    InitElement();
    if (!m_Trans) {
        return;
    }
    if (auto* animation = m_Trans->GetGameObject().GetComponent<engine::ClipAnimation>()) {
        animation->Play("HelpTip");
    }
    if (engine::Transform* tip = Part("HelpTip")) {
        tip->GetGameObject().SetActive(true);
        // The tip takes the target's position now and does not follow it if the button moves
        // later.
        tip->SetPosition(targetBut->Position());
        if (engine::Transform* text = tip->Find("Text")) {
            SetDescText(*text);
        }
    }
}

void GuidanceManager::FinishItemUseTip()
{
    // Ends the help tip only, so using an item during another step does not break that step off.
    if (m_Current && m_Current->m_emType == ENUM_GUIDANCE_TYPE::EM_HELP_TIP) {
        StopGuidance();
    }
}

void GuidanceManager::ShowDecorateTip(engine::Transform* targetBut)
{
    if (targetBut == nullptr) {
        return;
    }
    const GuidanceStruct* step = GetGuidanceStruct(ENUM_GUIDANCE_TYPE::EM_DECORATE_GUID);
    if (step == nullptr) {
        return;
    }
    m_Current = *step;
    // The panel and its parts must exist before the tip can be looked up; either may still be
    // missing afterwards.
    InitElement();
    engine::Transform* tip = Part("DecorateTip");
    if (!m_Trans || tip == nullptr) {
        return;
    }
    SetActive(Part("ImgBg"), true);
    tip->GetGameObject().SetActive(true);
    tip->SetPosition(targetBut->Position());
    if (engine::Transform* text = tip->Find("Bubble/Text")) {
        SetDescText(*text);
    }
    // The copy stands in for the real button on the tip. As a child of the tip it also goes when
    // LeaveGame destroys the panel.
    engine::GameObject* copy = engine::Instantiate(targetBut->GetGameObject(), &tip->GetGameObject());
    if (copy == nullptr) {
        return;
    }
    m_DecorateCopy = copy;
    // The tip was just moved to the target, so a zero offset puts the copy in the same place.
    copy->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    copy->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    copy->SetActive(true);
    if (engine::GameObject* name = copy->Find("TxtName")) {
        if (auto* label = name->GetComponent<I18nText>()) {
            // The copy takes the text the original shows now, and its own I18nText is removed so
            // that it no longer governs that text.
            engine::Destroy(*label);
            engine::GameObject* original = targetBut->GetGameObject().Find("TxtName");
            auto* from = original != nullptr ? original->GetComponent<engine::TextGraphic>() : nullptr;
            if (auto* to = name->GetComponent<engine::TextGraphic>(); to != nullptr && from != nullptr) {
                to->SetText(from->Text());
            }
        }
    }
    auto* press = copy->GetComponent<engine::Button>();
    if (press == nullptr) {
        press = &copy->AddComponent<engine::Button>();
    }
    // The target can be destroyed while the tip is open; the reference then tests false in the
    // handler and the press is not passed on.
    engine::Ref<engine::Transform> target(targetBut);
    (void)press->OnClick().Subscribe([this, target] {
        // The real button's action runs first, then the step is closed.
        if (target) {
            if (auto* button = target->GetGameObject().GetComponent<engine::Button>()) {
                button->OnClick().Invoke();
            }
        }
        m_Current.reset();
        if (m_Trans) {
            m_Trans->GetGameObject().SetActive(false);
        }
        // The panel is hidden, not destroyed, so the copy has to be removed by itself or it would
        // still be there under the next tip.
        if (m_DecorateCopy) {
            engine::Destroy(*m_DecorateCopy);
        }
        m_DecorateCopy = nullptr;
        if (MainUIPanel* home = MainUIPanel::Existing()) {
            home->FinishDecorateGuidance();
        } else {
            // With no home panel to finish the guidance, the mark is written here directly.
            EncryptSet::SetInt(MainUIPanel::kDecorateGuidKey, 1);
        }
    });
}
