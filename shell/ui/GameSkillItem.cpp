/*
 * Shows one prop and turns taps into either its use or its purchase. Awake binds the children and
 * wires two buttons; SetSkill then picks one of three looks from the level and the owned count:
 * locked, owned with a badge, or empty with an add button. A tap on the item goes to the current
 * props handler, which does the prop's work; nothing here changes the count, so the owner has to
 * call SetSkill again after a change.
 */
#include "shell/ui/GameSkillItem.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "services/UserData.h"
#include "shell/level/GameplayNodeRouter.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/GameBuySkillPanel.h"
#include "shell/ui/ScreenBinder.h"

void GameSkillItem::Awake()
{
    ScreenBinder bind(GetGameObject(), "GameSkillItem");
    bind(Img_skill, "Image");
    bind(Img_count, "Img_count");
    bind(text_count, "Img_count/Text_count");
    bind(btn_add, "btn_add");
    bind(trans_lock, "Lock");
    bind(text_unlockLv, "Lock/TxtLevel");
    bind(particle_get, "Ef_DZ_getObj");
    m_Missing = bind.MissingPaths();
    btn_self = GetGameObject().GetComponent<engine::Button>();
    m_Background = GetGameObject().GetComponent<engine::Image>();
    // The fade group is added when the template has none, so SetSkillClickAble can dim the item
    // without any set-up in the template. The button and the background image are only looked up
    // and may be absent.
    canvasGroup = &GetGameObject().GetOrAddComponent<engine::FadeGroup>();
    if (engine::GameObject* effect = particle_get.Get()) {
        effect->SetActive(false);
    }
    if (engine::Button* add = btn_add.Get()) {
        add->OnClick().Subscribe([this] { ClickBuySkill(); });
    }
    if (engine::Button* self = btn_self.Get()) {
        self->OnClick().Subscribe([this] { ClickSkill(); });
    }
}

void GameSkillItem::SetSkill(int curLevelNum)
{
    _curLevelNum = curLevelNum;
    // The unlock level itself counts as unlocked: with UnlockLv 5, level 4 is locked and level 5
    // is not.
    const bool locked = curLevelNum < UnlockLv;
    if (engine::Button* self = btn_self.Get()) {
        self->SetInteractable(!locked);
    }
    if (engine::Image* background = m_Background.Get()) {
        background->SetEnabled(!locked);
    }
    if (engine::Image* icon = Img_skill.Get()) {
        icon->GetGameObject().SetActive(!locked);
    }
    if (engine::GameObject* lock = trans_lock.Get()) {
        lock->SetActive(locked);
    }
    // A locked item shows neither badge nor add button, and it returns before the count is read,
    // so an already owned prop stays hidden as well.
    if (locked) {
        if (engine::Button* add = btn_add.Get()) {
            add->GetGameObject().SetActive(false);
        }
        if (engine::GameObject* badge = Img_count.Get()) {
            badge->SetActive(false);
        }
        if (engine::Label* label = text_unlockLv.Get()) {
            label->SetText(engine::Format(I18n::GetValueOr("Hud_PropLevel", "Lv {0}"), UnlockLv));
        }
        return;
    }
    const int count = UserData::GetItemNum(SkillId);
    if (engine::Label* label = text_count.Get()) {
        label->SetText(std::to_string(count));
    }
    // The add button and the badge exclude each other: a count of 0 shows the add button, a count
    // of 3 shows the badge.
    if (engine::Button* add = btn_add.Get()) {
        add->GetGameObject().SetActive(count <= 0);
    }
    if (engine::GameObject* badge = Img_count.Get()) {
        badge->SetActive(count > 0);
    }
}

// Sets a flag and the alpha only. The lock state from SetSkill is kept separately on the button,
// so enabling clicks here does not unlock a locked prop.
void GameSkillItem::SetSkillClickAble(bool enable)
{
    clickEnabled = enable;
    if (engine::FadeGroup* group = canvasGroup.Get()) {
        group->SetAlpha(enable ? 1.0f : 0.5f);
    }
}

void GameSkillItem::ClickSkill()
{
    if (!clickEnabled) {
        return;
    }
    AudioManager::Instance().Play("ButtonClick", false);
    // A debug run may use a prop it does not own; otherwise a count of 0 leads to the buy dialog.
    if (UserData::GetItemNum(SkillId) <= 0 && !LevelDataManager::Instance().IsDebugRun()) {
        ShowBuySkill();
        return;
    }
    // Without a current props handler the tap has no effect beyond the click sound.
    if (IPropsHandler* props = GameplayNodeRouter::CurrentProps()) {
        props->OnPropActivate(SkillId);
    }
}

void GameSkillItem::ClickBuySkill()
{
    AudioManager::Instance().Play("ButtonClick", false);
    ShowBuySkill();
}

void GameSkillItem::ShowBuySkill()
{
    // The dialog is told its prop only after it has been opened, and nothing happens if ShowUI
    // returns null.
    if (GameBuySkillPanel* panel = UIManager::Instance().ShowUI<GameBuySkillPanel>("GameUI/GameBuySkillPanel")) {
        panel->SetSkillId(SkillId);
    }
}

void GameSkillItem::PlayGetEff()
{
    engine::GameObject* effect = particle_get.Get();
    if (effect == nullptr) {
        return;
    }
    // The effect is switched on before its particle systems are looked up and played.
    effect->SetActive(true);
    for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>()) {
        system->Play();
    }
    // The 2 s are timed by a scale tween of the effect, so that they end with it.
    engine::Tweens::Scale(effect->GetTransform(), 1.0f, 2.0f)
        .OnComplete([ref = engine::Ref<engine::GameObject>(effect)] {
            if (engine::GameObject* live = ref.Get()) {
                live->SetActive(false);
            }
        });
}

void GameSkillItem::ReadTemplate(engine::TemplateReader& reader, GameSkillItem& item)
{
    reader("SkillId", item.SkillId)("UnlockLv", item.UnlockLv);
}
