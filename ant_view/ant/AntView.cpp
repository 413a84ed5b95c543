/*
 * Animates one ant and the cube it carries. Awake binds the renderers and notes the rest
 * positions, Init dresses the view for an id and colour, PlayWalk and PlayIdle switch a flag that
 * Update reads, and ResetForPool clears the visible state before the next Init. While the flag is
 * set, Update derives both frame and wobble from the time since start-up, not from a running
 * count. Views of one colour share a frame table through a static cache that FramesOf fills.
 */
#include "ant_view/ant/AntView.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntColors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <map>
#include <set>

namespace {

// byId also keeps the empty result of a failed load, so a broken colour is not loaded again until
// ClearFrameCache.
struct FrameCache {
    std::map<std::int32_t, std::shared_ptr<const AntView::Frames>> byId;
    std::set<std::int32_t> logged;
};

FrameCache& Cache()
{
    static FrameCache cache;
    return cache;
}

} // namespace

std::shared_ptr<const AntView::Frames> AntView::FramesOf(std::int32_t colorId)
{
    FrameCache& cache = Cache();
    if (const auto found = cache.byId.find(colorId); found != cache.byId.end()) {
        return found->second;
    }
    auto frames = std::make_shared<Frames>();
    bool missing = false;
    for (int i = 0; i < AntColors::AntAnimFrameCount; ++i) {
        auto sprite = AntAssets::LoadSprite(AntColors::AntAnimFramePath(colorId, i));
        if (sprite == nullptr) {
            missing = true;
        }
        frames->push_back(std::move(sprite));
    }
    if (missing) {
        if (cache.logged.insert(colorId).second) {
            engine::Log::Error(engine::Format("[Ant] 蚂蚁行走帧表加载失败:colorId={0},存在缺失帧。请检查 "
                                              "Resources/Ant/Sprite/Anim/ant_{1}_00~{2:D2} 是否齐全。",
                                              colorId, colorId, AntColors::AntAnimFrameCount - 1));
        }
        // One missing frame voids the table: Init takes an empty one as no animation, so ShowFrame
        // does not meet a null sprite.
        frames->clear();
    }
    std::shared_ptr<const Frames> result = std::move(frames);
    cache.byId.emplace(colorId, result);
    return result;
}

void AntView::ClearFrameCache()
{
    Cache().byId.clear();
    Cache().logged.clear();
}

void AntView::Awake()
{
    engine::GameObject& self = GetGameObject();
    _spriteRenderer = engine::Ref<engine::SpriteRenderer>(self.GetComponentInChildren<engine::SpriteRenderer>(true));
    if (!_payloadRenderer) {
        engine::GameObject* payload = self.FindChild("Payload");
        if (payload == nullptr) {
            payload = self.FindChild("Payload ");
        }
        if (payload != nullptr) {
            _payloadRenderer = engine::Ref<engine::MeshRenderer>(payload->GetComponent<engine::MeshRenderer>());
        }
    }
    if (_payloadRenderer) {
        _payloadRenderer->SetEnabled(false);
        // Update adds the wobble to this rest position each time; adding it to the current one
        // would let the offset pile up.
        _payloadLocalPosBase = _payloadRenderer->GetTransform().LocalPosition();
    }
    if (!_modelRoot) {
        if (engine::GameObject* model = self.FindChild("AntModel")) {
            _modelRoot = engine::Ref<engine::Transform>(&model->GetTransform());
        }
    }
    if (_modelRoot) {
        _modelLocalPosBase = _modelRoot->LocalPosition();
    }
}

void AntView::Init(std::int32_t entityId, std::int32_t color, const engine::Vector3& worldPosition)
{
    EntityId = entityId;
    if (_spriteRenderer) {
        const std::shared_ptr<const Frames> frames = FramesOf(color);
        _animFrames = frames != nullptr && !frames->empty() ? frames : nullptr;
        // Forgets the last index, because ShowFrame skips an unchanged one and a reused view would
        // miss its new colour's sprite.
        _animFrameIndex = -1;
        if (_animFrames) {
            // The offset is counted in frames and can put ants of one colour out of step.
            _animPhaseOffset = static_cast<float>(engine::Random::Range(0, static_cast<int>(_animFrames->size())));
            ShowFrame(0);
        } else {
            _spriteRenderer->SetSprite(nullptr);
        }
    }
    GetTransform().SetPosition(worldPosition);
}

void AntView::ShowFrame(int index)
{
    if (!_animFrames || !_spriteRenderer || index == _animFrameIndex || index < 0 ||
        index >= static_cast<int>(_animFrames->size())) {
        return;
    }
    _animFrameIndex = index;
    _spriteRenderer->SetSprite((*_animFrames)[static_cast<std::size_t>(index)]);
}

void AntView::PlayWalk() { _isWalking = true; }

// Update then returns early, so model and cube keep their last wobble offset while the ant stands.
void AntView::PlayIdle()
{
    _isWalking = false;
    ShowFrame(0);
}

bool AntView::PayloadVisible() const { return _payloadRenderer && _payloadRenderer->Enabled(); }

void AntView::Update()
{
    if (!_isWalking) {
        return;
    }
    const float time = engine::Time::TimeSinceStartup();
    if (_animFrames && _animFrames->size() > 1) {
        const int count = static_cast<int>(_animFrames->size());
        // With three frames at 15 per second, offset 2 and time 0.1 give floor(3.5) = 3, which
        // wraps to frame 0. The second remainder keeps a negative value in range: -1 becomes 2.
        const int raw = static_cast<int>(std::floor(_animPhaseOffset + time * _animFps));
        ShowFrame(((raw % count) + count) % count);
    }
    const engine::Vector3 p = GetTransform().Position();
    // The phase depends on place as well as time, so ants apart from each other can sway
    // differently. The offset stays within 0.2 either way and goes to model and cube alike, which
    // keeps the cargo in line with the body.
    const float w = WobbleAmplitude * std::sin((p.x + p.y) * WobbleSpaceFreq + time * WobbleTimeFreq);
    if (_modelRoot) {
        _modelRoot->SetLocalPosition(
            engine::Vector3(_modelLocalPosBase.x + w, _modelLocalPosBase.y, _modelLocalPosBase.z));
    }
    if (_payloadRenderer) {
        _payloadRenderer->GetTransform().SetLocalPosition(
            engine::Vector3(_payloadLocalPosBase.x + w, _payloadLocalPosBase.y, _payloadLocalPosBase.z));
    }
}

// The colour matters only when showing. If its material cannot be loaded, the cube still appears
// with the material it had, and the error is logged on each such call.
void AntView::SetPayloadVisible(bool visible, std::int32_t pixelColor)
{
    if (!_payloadRenderer) {
        return;
    }
    _payloadRenderer->SetEnabled(visible);
    if (!visible) {
        return;
    }
    const std::string path = AntColors::PixelMaterialPath(pixelColor);
    if (auto material = AntAssets::LoadMaterial(path)) {
        _payloadRenderer->SetSharedMaterial(std::move(material));
    } else {
        engine::Log::Error(engine::Format("[Ant] 蚂蚁 payload 材质加载失败:Resources/{0}(colorId={1})。请检查 "
                                          "Resources/Ant/PixelMat/PixelPoint_{2} 资源是否存在。",
                                          path, pixelColor, pixelColor));
    }
}

// Id and frame table are left for the next Init to replace.
void AntView::ResetForPool()
{
    if (_payloadRenderer) {
        _payloadRenderer->SetEnabled(false);
        _payloadRenderer->ClearPropertyBlock();
        _payloadRenderer->GetTransform().SetLocalPosition(_payloadLocalPosBase);
    }
    if (_spriteRenderer) {
        _spriteRenderer->SetSprite(nullptr);
    }
    GetTransform().SetPositionAndRotation(engine::Vector3(), engine::Quaternion::Identity());
    _isWalking = false;
    _animFrameIndex = -1;
    if (_modelRoot) {
        _modelRoot->SetLocalPosition(_modelLocalPosBase);
    }
}

// Zero degrees stands for travel along +y: that move gives 90 - 90 = 0, and one along +x gives 0 -
// 90 = -90. A squared distance below 1e-6, that is under 0.001 units, counts as no movement, so
// callers must expect null.
engine::Tween* AntView::CreateFacingTween(const engine::Vector3& from, const engine::Vector3& to, float duration)
{
    const engine::Vector3 d = to - from;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-6f) {
        return nullptr;
    }
    const float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg + FacingBaseDeg;
    return &engine::Tweens::Rotate(GetTransform(), engine::Vector3(0.0f, 0.0f, angle), duration,
                                   engine::RotateMode::Fast);
}

void AntView::ReadTemplate(engine::TemplateReader& reader, AntView& view) { reader("animFps", view._animFps); }

engine::Vector3 AntHoleView::WorldPosition() const { return GetTransform().Position(); }
