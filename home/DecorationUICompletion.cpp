// The decoration screen's view mode and completion: an area replayed group by group, the reward
// dialog once the last needed group is painted, and "ButTapToContinue" on to the next area.

#include "home/DecorationUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/AudioManager.h"
#include "home/AreasDataManager.h"
#include "home/DecorateViewUIPanel.h"
#include "home/DecorationUIControls.h"
#include "home/SceneCompleteReward.h"
#include "rewards/UIParticalHelper.h"
#include "services/ConfigConstants.h"
#include "services/ModelManager.h"

namespace {

using DecorationControls::Click;
namespace Home = DecorationControls::Home;

// Seconds between two groups of the replay; the delay of each step is this value times the group's
// position.
constexpr float kReplayStep = 0.1f;
constexpr float kCheckDelay = 0.1f;
constexpr float kRewardDelay = 1.0f;
constexpr float kParticleSeconds = 1.5f;

} // namespace

// ----- view mode and completion -----

void DecorationUI::StartAfter(float seconds, std::function<void()> action)
{
    // The captures live in the lambda object, not in the coroutine frame, so the lambda itself is
    // handed to RoutineFrom. Calling a temporary lambda here would leave seconds and action
    // dangling once the wait suspends.
    StartRoutine(engine::RoutineFrom([seconds, action = std::move(action)]() -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        action();
    }));
}

void DecorationUI::ShowViewScene(std::int32_t areaId)
{
    engine::Ref<DecorationUI> self(this);
    // Taps and the bottom bar come back only in this callback, after the last group is restored,
    // because the longer overload switches both off first. The Ref covers a screen destroyed
    // during the replay.
    ShowViewScene(areaId, true, [self] {
        if (self) {
            self->m_bCanAreasPartClick = true;
            self->ShowAnimation(4, true, true);
        }
    });
}

// Taps are still off when this returns. Whoever calls it has to turn them on again, in callBack or
// in a later step such as OnTapToContinue.
void DecorationUI::ShowViewScene(std::int32_t areaId, bool bIsViewModel, std::function<void()> callBack)
{
    Home::EnablePageScroll(false);
    m_bViewModel = bIsViewModel;
    // The area has to be built before StartViewAnimation, which walks the groups it finds at that
    // moment.
    RePaintScene(areaId);
    InitPage();
    m_bCanAreasPartClick = false;
    InitLevel();
    StartViewAnimation(std::move(callBack));
    ChangeAreaCapture(false);
}

void DecorationUI::StartViewAnimation(std::function<void()> callBack)
{
    InitReadyToChangeData();
    // Every group except the background is blanked before the first step is scheduled, so a later
    // group does not show its colours ahead of its turn.
    for (auto& group : m_mapDecoraPicDict) {
        if (group.first == DecorateConfig::BgName) {
            continue;
        }
        for (DecoraPic* pic : group.second) {
            pic->ShowWhiteColor();
        }
    }
    engine::Ref<DecorationUI> self(this);
    std::int32_t k = 0;
    for (auto& group : m_mapDecoraPicDict) {
        if (group.first == DecorateConfig::BgName) {
            continue;
        }
        // The step keeps the name and looks the group up again when it fires. The groups may have
        // been rebuilt by then, which would leave a captured list pointer dangling; a group that
        // is gone is skipped.
        const std::string name = group.first;
        StartAfter(kReplayStep * static_cast<float>(k), [self, name] {
            if (!self) {
                return;
            }
            if (PicList* list = self->FindGroup(name)) {
                for (DecoraPic* pic : *list) {
                    pic->RestoreToOld();
                }
            }
        });
        // Only groups that are replayed count, so the background leaves no gap. With three such
        // groups the steps run at 0, 0.1 and 0.2 seconds and the closing step at 0.3.
        ++k;
    }
    // k is now the number of replayed groups. An area with only a background gives k = 0, and
    // callBack still runs, after a wait of 0 seconds.
    StartAfter(kReplayStep * static_cast<float>(k), [self, callBack = std::move(callBack)] {
        if (!self) {
            return;
        }
        self->PlayParticle(std::string(UIParticalHelper::kEffectFolder) + kUnlockEffect);
        if (callBack) {
            callBack();
        }
    });
}

// Two waits follow each other: a short one before the check, then a longer one before the dialog.
// The area id is read after the first wait, so the check applies to the area shown at that time.
void DecorationUI::bSceneCompleted()
{
    engine::Ref<DecorationUI> self(this);
    StartAfter(kCheckDelay, [self] {
        if (!self) {
            return;
        }
        DecorationUI& screen = *self;
        AreasDataManager& manager = AreasDataManager::Instance();
        const std::int32_t id = screen.m_CurrentDecoraID;
        // An area whose reward is already recorded stops here, so repainting a finished area does
        // not bring the dialog back.
        if (manager.bIsSceneReward(id) || manager.GetSceneStatus(id) != ENUM_SCENE_STATUS::EM_SCENE_COMPLETED) {
            return;
        }
        // Input is locked before the second wait, so no part can be picked while the dialog is on
        // its way. OnTapToContinue releases it.
        screen.m_bCanAreasPartClick = false;
        screen.ShowAnimation(4, false, false);
        screen.ShowAnimation(2, false, false);
        Home::ShowPageDownArea(false, false);
        Home::EnablePageScroll(false);
        screen.StartAfter(kRewardDelay, [self] {
            if (!self) {
                return;
            }
            const AreasData* data = self->AreaData();
            SceneCompleteReward* dialog =
                SceneCompleteReward::ShowView(data != nullptr ? data->m_DecorateModel.Rewards : "");
            // Without a dialog there is no close event to wait for, so the reward is claimed at
            // once; otherwise the screen would stay locked with its bars hidden.
            if (dialog != nullptr) {
                dialog->CloseCallback.Subscribe([self] {
                    if (self) {
                        self->ClaimSceneReward();
                    }
                });
            } else {
                self->ClaimSceneReward();
            }
        });
    });
}

void DecorationUI::ClaimSceneReward()
{
    AreasDataManager& manager = AreasDataManager::Instance();
    manager.AddSceneReward(manager.m_nCurrentSceneID);
    engine::Ref<DecorationUI> self(this);
    // This replay is not view mode: it ends with the continue button instead of the bottom bar,
    // and taps stay off until that button is used.
    ShowViewScene(m_CurrentDecoraID, false, [self] {
        if (self && self->m_TapToContinue) {
            self->m_TapToContinue->SetActive(true);
        }
    });
    // Runs while the replay is still playing, since ShowViewScene only schedules its steps.
    manager.DownNextAreasAsset();
}

void DecorationUI::OnTapToContinue()
{
    Click();
    if (m_TapToContinue) {
        m_TapToContinue->SetActive(false);
    }
    const AreaModel* next = ModelManager::GetCurrentAreaAndNextUnlockAreaByID(m_CurrentDecoraID, true).second;
    // With no next area the current one stays on screen, but the bars, scrolling and taps below
    // are still restored.
    if (next != nullptr) {
        const std::int32_t id = next->ID;
        AreasDataManager::Instance().SaveCurrentSceneID(id);
        RePaintScene(id);
        // The areas page still shows the new area locked until something refreshes it.
        AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::DecorateNumChanged), id);
    }
    // Undoes the lock that bSceneCompleted set: both bars, the pager, the home screen's lower bar
    // and the taps.
    ShowAnimation(4, true, true);
    ShowAnimation(2, true, true);
    Home::EnablePageScroll(true);
    Home::ShowPageDownArea(true, true);
    m_bCanAreasPartClick = true;
}

void DecorationUI::OnReturn()
{
    Click();
    m_bCanAreasPartClick = false;
    Home::ShowPageDownArea(true, false);
    // The panel may not exist; then only its own exit is skipped.
    if (DecorateViewUIPanel* panel = DecorateViewUIPanel::Existing()) {
        panel->ExitViewModel();
    }
    ChangeAreaCapture(true);
}

void DecorationUI::PlayParticle(const std::string& path)
{
    AudioManager::Instance().Play("attr_trans", false);
    // The old particle goes first, because overwriting m_Particle would leave that object with
    // nothing here to destroy it.
    DestroyParticle();
    m_Particle = engine::Instantiate(path, &GetGameObject());
    engine::Ref<DecorationUI> self(this);
    StartAfter(kParticleSeconds, [self] {
        if (self) {
            self->DestroyParticle();
        }
    });
}

void DecorationUI::DestroyParticle()
{
    if (m_Particle) {
        engine::Destroy(*m_Particle);
    }
    // Clearing the reference lets this be called again, by the timer or by the next PlayParticle,
    // without destroying twice.
    m_Particle = nullptr;
}

void DecorationUI::PlayUnlockNew()
{
    if (m_UnlockNew) {
        engine::Image& unlock = *m_UnlockNew;
        unlock.GetGameObject().SetActive(true);
        // Reset to opaque black each time, because the previous fade left the image at alpha 0.
        unlock.SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        engine::Ref<engine::GameObject> object(&unlock.GetGameObject());
        // The fade lasts as long as the particle, 1.5 seconds. The callback holds a reference to
        // the image's object and tests it, as the object may be gone by then.
        engine::Tweens::Fade(unlock, 0.0f, kParticleSeconds).OnComplete([object] {
            if (object) {
                object->SetActive(false);
            }
        });
    }
    PlayParticle(std::string(UIParticalHelper::kEffectFolder) + kUnlockEffect);
}
