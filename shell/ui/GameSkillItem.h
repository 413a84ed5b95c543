#pragma once
// GameSkillItem: one prop button of the HUD's prop bar: locked below its unlock level, a count badge or
// an add button, a tap that uses the prop on the current gameplay node or opens the buy dialog.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class FadeGroup;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class TemplateReader;
} // namespace engine

/// What a template sets on a GameSkillItem (a base, so that its settings stay public members).
struct GameSkillItemFields {
    int SkillId = 0;
    int UnlockLv = 0;

    bool operator==(const GameSkillItemFields&) const = default;
};

/// What a GameSkillItem keeps for itself while it runs; a copy starts without it.
struct GameSkillItemOwnRuntime {
    engine::Ref<engine::Image> Img_skill;
    engine::Ref<engine::Button> btn_self;
    engine::Ref<engine::Image> m_Background;
    engine::Ref<engine::GameObject> Img_count;
    engine::Ref<engine::Label> text_count;
    engine::Ref<engine::Button> btn_add;
    engine::Ref<engine::GameObject> trans_lock;
    engine::Ref<engine::Label> text_unlockLv;
    engine::Ref<engine::GameObject> particle_get;
    engine::Ref<engine::FadeGroup> canvasGroup;
    bool clickEnabled = true;
    int _curLevelNum = 0;
    std::vector<std::string> m_Missing;
};

/// A prop button.
class GameSkillItem : public engine::Component,
                      public GameSkillItemFields,
                      private engine::RuntimeOnly<GameSkillItemOwnRuntime> {
public:
    GameSkillItem() = default;
    using Fields = GameSkillItemFields;
    GameSkillItem(const GameSkillItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// The look for the level: locked below UnlockLv, else the count from the profile.
    void SetSkill(int curLevelNum);
    /// Whether taps act; the item fades to half while they do not.
    void SetSkillClickAble(bool enable);
    /// The item's own button.
    void ClickSkill();
    /// The add button.
    void ClickBuySkill();
    /// Opens the buy dialog for this prop.
    void ShowBuySkill();
    /// Shows the get effect for 2 s.
    void PlayGetEff();

    bool ClickEnabled() const { return clickEnabled; }
    /// Children of the item that its template lacks.
    const std::vector<std::string>& MissingChildren() const { return m_Missing; }

    /// Template fields: "SkillId", "UnlockLv".
    static void ReadTemplate(engine::TemplateReader& reader, GameSkillItem& item);

protected:
    void Awake() override;
};
