/*
 * Drives the small animated parts of the race map: islands, racers, boats, stage dots and water.
 * Parts look up their children by path, and lookups that find nothing are mostly tolerated, so a
 * view with pieces missing still moves the flow on. The sinking, splash and boat exit share one
 * route: PlayOnce plays the animation, then the caller's action runs, and last the view hides or
 * destroys itself. Only the dots read shared state, the race state held by the manager, and they
 * do so at the moment SetProgress is called.
 */
#include "events/hundred_race/HundredRacePieces.h"

#include "events/hundred_race/HundredRaceManager.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"

#include <string>

namespace {

// Collects the racer anchors in box order. A missing box is skipped rather than stored as null, so
// later ones move down: without Box3, Box4 sits at index 3. Callers should go by the size of the
// result, not by LandCount.
std::vector<engine::Ref<engine::Transform>> Anchors(engine::GameObject& root)
{
    std::vector<engine::Ref<engine::Transform>> anchors;
    for (int i = 0; i < HundredRaceManager::LandCount; ++i) {
        if (engine::GameObject* anchor = root.Find("Boxes/Box" + std::to_string(i))) {
            anchors.emplace_back(&anchor->GetTransform());
        }
    }
    return anchors;
}

} // namespace

// done may run before this call returns, when there is nothing to play, so callers must have their
// own state ready first.
void PlayOnce(engine::SkeletonGraphic* skeleton, const std::string& name, std::function<void()> done)
{
    engine::TrackEntry* entry = nullptr;
    if (skeleton != nullptr) {
        if (engine::AnimationState* state = skeleton->GetAnimationState()) {
            entry = state->SetAnimation(0, name, false);
        }
    }
    if (entry == nullptr) {
        // No skeleton or no such animation: the flow goes on as if it had played.
        if (done) {
            done();
        }
        return;
    }
    // done is moved only here, after the early exit above has had its chance to call it.
    entry->OnComplete([done = std::move(done)](engine::TrackEntry&) {
        if (done) {
            done();
        }
    });
}

// ----- the map point -----

void HundredRacePoint::ReadTemplate(engine::TemplateReader& reader, HundredRacePoint& point)
{
    reader("AnimIndex", point.AnimIndex);
}

void HundredRacePoint::Awake()
{
    engine::GameObject& self = GetGameObject();
    LandObject = self.Find("Land");
    AwardObject = self.Find("Award");
    ::Bind<engine::SkeletonGraphic>(SpineNode, self, "Land", kAtPath);
    Boxes = Anchors(self);
}

// Relies on Awake having bound SpineNode. With AnimIndex 3 the island loops "3_idle"; LandDown
// later plays "3" on the same track 0, which replaces the loop.
void HundredRacePoint::Start()
{
    if (AnimIndex == 0 || !SpineNode) {
        return;
    }
    if (engine::AnimationState* state = SpineNode->GetAnimationState()) {
        state->SetAnimation(0, std::to_string(AnimIndex) + "_idle", true);
    }
}

void HundredRacePoint::LandDown(std::function<void()> action)
{
    engine::Ref<engine::GameObject> self(GetGameObject());
    PlayOnce(SpineNode.Get(), std::to_string(AnimIndex), [self, action = std::move(action)] {
        if (action) {
            action();
        }
        // action runs while the point is still active. The reference is tested afterwards because
        // action may have destroyed the object.
        if (self) {
            self->SetActive(false);
        }
    });
}

// ----- the racer -----

void HundredRacePlayer::Awake() { Bind(); }

// Called from Awake and again from the public methods, so a racer can be set up before its Awake
// has run. m_Bound makes the repeated calls free.
void HundredRacePlayer::Bind()
{
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    ::Bind<engine::FadeGroup>(canvasGroup, self, "Avatar", kAtPath);
    ::Bind<engine::Image>(icon, self, "Avatar/Icon", kAtPath);
    ::Bind<engine::SkeletonGraphic>(spineNode, self, "Splash", kAtPath);
}

void HundredRacePlayer::InitPlayer(const HundredRacePlayerData& playerData, bool anim)
{
    Bind();
    m_PlayerData = playerData;
    if (icon) {
        if (auto sprite = SpritesTool::GetSpriteByName("Head_" + std::to_string(playerData.playerId), "ImgAtlas")) {
            icon->SetSprite(sprite);
        }
    }
    // The scale sits on "Avatar", so the icon beneath it grows too, while the sibling "Splash"
    // keeps its size.
    if (playerData.isMyself && canvasGroup) {
        canvasGroup->GetTransform().SetLocalScale(engine::Vector3::One() * 1.25f);
    }
    if (!canvasGroup) {
        return;
    }
    // Stops a fade left from an earlier call, which would otherwise go on changing the alpha set
    // below.
    engine::Tweens::Kill(*canvasGroup);
    if (anim) {
        canvasGroup->SetAlpha(0.0f);
        // The racer stays invisible for 0.8 s, then fades in over 0.5 s, so it is fully shown
        // after 1.3 s.
        engine::Tweens::Fade(*canvasGroup, 1.0f, 0.5f).SetDelay(0.8f);
    } else {
        canvasGroup->SetAlpha(1.0f);
    }
}

void HundredRacePlayer::PlayerWaterAnim(std::function<void()> action)
{
    Bind();
    if (canvasGroup) {
        canvasGroup->GetGameObject().SetActive(false);
    }
    // The splash object is switched on before its animation is started below. If "skill" cannot
    // play, action runs and the view is destroyed at once.
    if (spineNode) {
        spineNode->GetGameObject().SetActive(true);
    }
    engine::Ref<engine::GameObject> self(GetGameObject());
    PlayOnce(spineNode.Get(), "skill", [self, action = std::move(action)] {
        if (action) {
            action();
        }
        if (self) {
            engine::Destroy(*self);
        }
    });
}

// ----- the boat -----

void HundredRaceBoat::Bind()
{
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    LandObject = self.Find("Boat");
    ::Bind<engine::SkeletonGraphic>(SpineNode, self, "Boat", kAtPath);
    Boxes = Anchors(self);
}

void HundredRaceBoat::BoatGone(std::function<void()> action)
{
    Bind();
    engine::Ref<engine::GameObject> self(GetGameObject());
    PlayOnce(SpineNode.Get(), "skill", [self, action = std::move(action)] {
        if (action) {
            action();
        }
        if (self) {
            self->SetActive(false);
        }
    });
}

// ----- the stage dots -----

void HundredRaceProgress::ReadTemplate(engine::TemplateReader& reader, HundredRaceProgress& progress)
{
    reader("sprite1", progress.sprite1)("sprite2", progress.sprite2)("sprite3", progress.sprite3)("sprite4",
                                                                                                  progress.sprite4);
}

// Dots are numbered from 1 and the search ends at the first gap: with Dot4 missing, Dot5 and later
// are not picked up.
void HundredRaceProgress::Awake()
{
    engine::GameObject& self = GetGameObject();
    points.clear();
    for (int i = 1;; ++i) {
        engine::GameObject* dot = self.Find("Dot" + std::to_string(i));
        if (dot == nullptr) {
            break;
        }
        points.emplace_back(dot->GetComponent<engine::Image>());
    }
}

// pro is the 1-based current stage. With pro 3 and seven dots, dots 1 and 2 look cleared, dot 3
// follows the race state, and dots 4 to 7 look ahead. A pro of 0 shows them all ahead, and 8 shows
// them all cleared.
void HundredRaceProgress::SetProgress(std::int32_t pro)
{
    progress = pro;
    const HundredRaceState state = HundredRaceManager::Instance().HundredRaceData().RaceState;
    for (std::size_t k = 0; k < points.size(); ++k) {
        engine::Image* dot = points[k].Get();
        // A dot without an image keeps its place in the list, so the numbering of the others
        // holds.
        if (dot == nullptr) {
            continue;
        }
        const auto i = static_cast<std::int32_t>(k) + 1;
        const std::string* look = &sprite3;
        if (i < pro) {
            look = &sprite4;
        } else if (i == pro) {
            look = state == HundredRaceState::Fail       ? &sprite1
                   : state == HundredRaceState::Complete ? &sprite4
                                                         : &sprite2;
        }
        // When the atlas has no such sprite, the dot keeps its present picture.
        if (auto sprite = SpritesTool::GetSpriteByName(*look, "TeamHundredAtlas")) {
            dot->SetSprite(sprite);
        }
    }
}

// ----- the water -----

void HundredRaceWaterEffect::Awake()
{
    for (engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        for (const std::shared_ptr<engine::Material>& material : renderer->GetSharedMaterials()) {
            if (material && material->GetShader()) {
                // Looks the shader up again by its own name and assigns the result. The materials
                // are shared, so the change reaches every renderer that uses them.
                material->SetShader(engine::Shader::Find(material->GetShader()->Name()));
            }
        }
    }
}
