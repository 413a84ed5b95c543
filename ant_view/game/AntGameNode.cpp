/*
 * Runs a level from its record to its end: it validates the record, builds an attempt, places
 * geometry and views, then steps the controller in each update and plays the view commands it
 * gives back. Clicks go the other way, as calls on the controller whose commands the executor
 * plays. Executor callbacks report a win, a deadlock, a new slot or the end of a boost to the
 * node. Awake must bind the layers before Start looks up their components, opens the HUD and loads
 * a level.
 */
#include "ant_view/game/AntGameNode.h"

#include "ant_logic/game/AntLevelBuilder.h"
#include "ant_logic/game/AntScreenFit.h"
#include "ant_logic/level/LevelValidator.h"
#include "ant_view/ant/AntNestView.h"
#include "ant_view/ant/AntView.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/debugging/AntDebugGizmos.h"
#include "ant_view/debugging/AntPathRegistry.h"
#include "ant_view/game/AntBoostBalance.h"
#include "ant_view/game/AntBoostButton.h"
#include "ant_view/game/AntFirstLevelGuide.h"
#include "ant_view/game/AntPropGuide.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/game/GameBuySpeedTimeDialog.h"
#include "ant_view/game/LevelLoader.h"
#include "ant_view/game/MechanicIntroPopupQueue.h"
#include "ant_view/game/PixelAreaFrameView.h"
#include "ant_view/game/PlayerInput.h"
#include "ant_view/game/PropAimController.h"
#include "ant_view/game/VacuumPerformanceView.h"
#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntFieldView.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/ui/GameUIPanel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* FallbackLevel = "1001";
// Stands in for the hole's position when no hole transform is bound; CheckSceneWiring reports that
// case as an error.
const engine::Vector3 MissingHolePosition(0.0f, -4.94f, 0.0f);

struct NodeLevelObserver {
    AntGameNode::LevelObserver observer;
};

void TellLevelObserver(const AntGameNode& node)
{
    engine::Application* app = engine::Application::Instance();
    if (app == nullptr) {
        return;
    }
    // The observer is copied before the call, so one that sets another observer while it runs does
    // not destroy the function being executed.
    const AntGameNode::LevelObserver observer = app->Attachment<NodeLevelObserver>().observer;
    if (observer) {
        observer(node);
    }
}

// Looks up a child by path and gives an empty Ref for an empty path or a missing child. A type
// other than Transform takes the RectTransform branch, so T has to be one of these two.
template <class T>
engine::Ref<T> Bind(engine::GameObject& from, const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    engine::GameObject* found = from.Find(path);
    if (found == nullptr) {
        return {};
    }
    if constexpr (std::is_same_v<T, engine::Transform>) {
        return engine::Ref<T>(&found->GetTransform());
    } else {
        return engine::Ref<T>(engine::RectTransform::Of(*found));
    }
}

} // namespace

// Constructors and destructors are defined here, where the headers above supply the full types
// that owning pointers need when they delete.
AntGameNodeRuntime::AntGameNodeRuntime() = default;
AntGameNodeRuntime::~AntGameNodeRuntime() = default;

AntGameNode::AntGameNode() = default;
AntGameNode::~AntGameNode() = default;

void AntGameNode::SetLevelObserver(LevelObserver observer)
{
    if (engine::Application* app = engine::Application::Instance()) {
        app->Attachment<NodeLevelObserver>().observer = std::move(observer);
    }
}

void AntGameNode::ReadTemplate(engine::TemplateReader& reader, AntGameNode& node)
{
    // The m_Paths entries are kept as text and resolved in Awake: child paths for the layers and
    // frames, an asset path for boxOutlineMat.
    reader("pixelLayer", node.m_Paths.pixelLayer);
    reader("pixelAreaFrame", node.m_Paths.pixelAreaFrame);
    reader("corridorFrame", node.m_Paths.corridorFrame);
    reader("antLayer", node.m_Paths.antLayer);
    reader("boxLayer", node.m_Paths.boxLayer);
    reader("boxOutlineMat", node.m_Paths.boxOutlineMat);
    reader("antHole", node.m_Paths.antHole);
    reader("bgPlane", node.m_Paths.bgPlane);
    reader("antTemplate", node._antTemplate);
    reader("pixelTemplate", node._pixelTemplate);
    reader("antBoxTemplate", node._antBoxTemplate);
    reader("antHoleTemplate", node._antHoleTemplate);
    reader("aimCameraOffset", node._aimCameraOffset);
    reader("aimCameraMoveTime", node._aimCameraMoveTime);
    reader("vacuumSuckDuration", node._vacuumSuckDuration);
    reader("vacuumSuckExpandSpeed", node._vacuumSuckExpandSpeed);
    reader("screenMargin", node._screenMargin);
}

// References set before Awake take precedence, as Awake looks up a path just for those still
// empty. A null here therefore leaves the template's path in force.
void AntGameNode::SetSceneRefs(const SceneRefs& refs)
{
    _pixelLayer = engine::Ref<engine::Transform>(refs.pixelLayer);
    _pixelAreaFrame = engine::Ref<engine::RectTransform>(refs.pixelAreaFrame);
    _corridorFrame = engine::Ref<engine::RectTransform>(refs.corridorFrame);
    _antLayer = engine::Ref<engine::Transform>(refs.antLayer);
    _boxLayer = engine::Ref<engine::Transform>(refs.boxLayer);
    _antHole = engine::Ref<engine::Transform>(refs.antHole);
    _bgPlane = engine::Ref<engine::Transform>(refs.bgPlane);
}

void AntGameNode::SetTemplates(std::string ant, std::string pixel, std::string box, std::string hole)
{
    _antTemplate = std::move(ant);
    _pixelTemplate = std::move(pixel);
    _antBoxTemplate = std::move(box);
    _antHoleTemplate = std::move(hole);
}

void AntGameNode::Awake()
{
    engine::GameObject& self = GetGameObject();
    if (!_pixelLayer) {
        _pixelLayer = Bind<engine::Transform>(self, m_Paths.pixelLayer);
    }
    if (!_pixelAreaFrame) {
        _pixelAreaFrame = Bind<engine::RectTransform>(self, m_Paths.pixelAreaFrame);
    }
    if (!_corridorFrame) {
        _corridorFrame = Bind<engine::RectTransform>(self, m_Paths.corridorFrame);
    }
    if (!_antLayer) {
        _antLayer = Bind<engine::Transform>(self, m_Paths.antLayer);
    }
    if (!_boxLayer) {
        _boxLayer = Bind<engine::Transform>(self, m_Paths.boxLayer);
    }
    if (!_antHole) {
        _antHole = Bind<engine::Transform>(self, m_Paths.antHole);
    }
    if (!_bgPlane) {
        _bgPlane = Bind<engine::Transform>(self, m_Paths.bgPlane);
    }
    if (_boxOutlineMat == nullptr && !m_Paths.boxOutlineMat.empty()) {
        _boxOutlineMat = AntAssets::LoadMaterial(m_Paths.boxOutlineMat);
    }
}

// Null until a level has been built, so callers have to check; the pointer belongs to the current
// attempt and goes with it on a reload.
const PixelGrid* AntGameNode::Grid() const { return _attempt != nullptr ? &_attempt->Grid : nullptr; }

const AntGameController* AntGameNode::Controller() const
{
    return _attempt != nullptr ? _attempt->Controller.get() : nullptr;
}

void AntGameNode::Start()
{
    _mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    if (_mainCamera) {
        _initialCameraY = _mainCamera->GetTransform().Position().y;
    }
    if (_bgPlane) {
        // FitCamera scales from this first value at each level load. Scaling the plane's current
        // size instead would multiply the factors: two loads at 1.2 would give 1.44.
        _initialBgPlaneScale = _bgPlane->LocalScale();
    }

    _antField =
        engine::Ref<AntFieldView>(_pixelLayer ? _pixelLayer->GetGameObject().GetComponent<AntFieldView>() : nullptr);
    _antNest = engine::Ref<AntNestView>(_antLayer ? _antLayer->GetGameObject().GetComponent<AntNestView>() : nullptr);
    _boxArea = engine::Ref<BoxAreaView>(_boxLayer ? _boxLayer->GetGameObject().GetComponent<BoxAreaView>() : nullptr);
    _playerInput = engine::Ref<PlayerInput>(GetGameObject().GetComponent<PlayerInput>());
    if (AntDebugGizmos* gizmos = GetGameObject().GetComponent<AntDebugGizmos>()) {
        gizmos->Init(_pixelLayer.Get(), _boxLayer.Get(), _antLayer.Get(), this);
    }

    GameplayNodeRouter::Register(this);

    // The HUD is opened first because the aim controller and both guides are given the panel, and
    // the aim controller also the vacuum view, when they are constructed below.
    OpenHud();
    _propAim = std::make_unique<PropAimController>(
        _mainCamera.Get(), _initialCameraY, _playerInput.Get(), _antField.Get(), _pixelLayer.Get(), _gameUIPanel.Get(),
        _aimCameraOffset, _aimCameraMoveTime, _vacuumSuckDuration, _vacuumSuckExpandSpeed, _vacuumPerformance.Get());
    _firstGuide = std::make_unique<AntFirstLevelGuide>(_gameUIPanel.Get());
    _propGuide = std::make_unique<AntPropGuide>(_gameUIPanel.Get());
    _mechanicIntroQueue = std::make_unique<MechanicIntroPopupQueue>();
    LoadCurrentLevel();
}

void AntGameNode::OpenHud()
{
    // Without a HUD the panel, button and vacuum references stay empty. Their uses in this class
    // test for that, so the level still loads and runs.
    engine::GameObject* hud = UIManager::Instance().LoadUi("GameUI/GameUIPanel");
    if (hud == nullptr) {
        return;
    }
    _gameUIObject = engine::Ref<engine::GameObject>(hud);
    _gameUIPanel = engine::Ref<GameUIPanel>(hud->GetComponent<GameUIPanel>());
    if (_playerInput) {
        _playerInput->SetHudRoot(&hud->GetTransform());
    }
    if (engine::GameObject* boost = hud->Find("btn_speed2x")) {
        boost->SetActive(true);
        _boostButton = engine::Ref<AntBoostButton>(boost->GetComponent<AntBoostButton>());
        if (engine::Button* button = boost->GetComponent<engine::Button>()) {
            // The handler captures this node, so the subscription is kept for OnDestroy to end;
            // otherwise a HUD that outlives the node could call into a destroyed object.
            m_BoostClick = button->OnClick().Subscribe([this] { OnBoostButtonClicked(); });
        }
    }
    _vacuumPerformance = engine::Ref<VacuumPerformanceView>(hud->GetComponentInChildren<VacuumPerformanceView>(true));
}

void AntGameNode::InitGame()
{
    // Clearing the flag lets the first move of the new attempt report a game start again.
    m_GameStarted = false;
    LoadCurrentLevel();
}

void AntGameNode::ReStartGame()
{
    m_GameStarted = false;
    LoadCurrentLevel();
}

void AntGameNode::GameRevive()
{
    _cmdBuffer.clear();
    if (_attempt != nullptr && _attempt->Controller != nullptr) {
        _attempt->Controller->GameRevive(_cmdBuffer);
        Play(_cmdBuffer);
    }
    // Lets a second deadlock after the revive be reported; with the flag still set,
    // OnLevelDeadlock would return at once and offer no further revive.
    _deadlocked = false;
}

void AntGameNode::ExitGame() {}

// The aim controller decides whether the prop is taken, and the prop guide is told either way: it
// goes on after an accepted prop and is aborted after a refused one. The result tells the caller
// which it was.
bool AntGameNode::OnPropActivate(int skillId)
{
    if (_propAim != nullptr && _propAim->OnPropActivate(skillId)) {
        if (_propGuide != nullptr) {
            _propGuide->OnPropActivated(skillId);
        }
        return true;
    }
    if (_propGuide != nullptr) {
        _propGuide->AbortIfActive(skillId);
    }
    return false;
}

void AntGameNode::OnBoostButtonClicked()
{
    if (_attempt == nullptr || _attempt->Controller == nullptr || _executor == nullptr) {
        return;
    }
    // The stock is not charged while a boost runs, so this still reads the amount from before the
    // boost. At 0 the click leads to the purchase dialog instead of a toggle.
    if (AntBoostBalance::Balance() <= 0) {
        GameBuySpeedTimeDialog::ShowView(nullptr);
        return;
    }
    AntGameController& controller = *_attempt->Controller;
    const bool wasOn = controller.IsPlayerBoostActive();
    _cmdBuffer.clear();
    if (!controller.SetPlayerBoostActive(!wasOn, static_cast<float>(AntBoostBalance::Balance()), _cmdBuffer)) {
        return;
    }
    Play(_cmdBuffer);
    // Just the on look is set here. The off look comes from OnPlayerBoostDeactivated, so it also
    // appears when the boost ends without a click.
    if (!wasOn && _boostButton) {
        _boostButton->SetVisual(true);
    }
}

// A level number without a record falls back to the test level 1001. If that cannot be loaded
// either, the method returns before LoadAndStart and the current attempt, if there is one, stays
// as it is.
void AntGameNode::LoadCurrentLevel()
{
    const std::string n = std::to_string(UserData::PlayLevel());
    std::optional<AntLevelConfig> level = LevelLoader::LoadFromResources(n);
    if (!level) {
        engine::Log::Warning("[Ant] 关卡 " + n + ".json 不存在(Ant 关卡库尚未覆盖该进度),回退测试关卡 1001。");
        level = LevelLoader::LoadFromResources(FallbackLevel);
        if (!level) {
            engine::Log::Error(std::string("[Ant] 关卡 ") + FallbackLevel +
                               ".json 加载失败,请检查 Resources/Configs/Ant/" + FallbackLevel + ".json 是否存在");
            return;
        }
    }
    LoadAndStart(*level);
}

// Reports and changes nothing. Missing parts that break play are gathered as errors, and those
// that just reduce the picture or the controls as warnings, so that one log entry names them
// together.
void AntGameNode::CheckSceneWiring() const
{
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    if (!_pixelLayer) {
        errors.emplace_back("_pixelLayer 未接线 → 像素区中心回退世界原点,整张玩法几何错位");
    } else if (_pixelLayer->GetGameObject().GetComponent<AntFieldView>() == nullptr) {
        errors.emplace_back("_pixelLayer 上缺 AntFieldView 组件 → 像素/机关视图不生成");
    }
    if (!_antLayer) {
        errors.emplace_back("_antLayer 未接线 → 蚂蚁视图无宿主");
    } else if (_antLayer->GetGameObject().GetComponent<AntNestView>() == nullptr) {
        errors.emplace_back("_antLayer 上缺 AntNestView 组件 → 蚂蚁视图不生成");
    }
    if (!_boxLayer) {
        errors.emplace_back("_boxLayer 未接线 → 槽位起点为空,PathGeometry 构造将抛 ArgumentException");
    } else if (_boxLayer->GetGameObject().GetComponent<BoxAreaView>() == nullptr) {
        errors.emplace_back("_boxLayer 上缺 BoxAreaView 组件 → 盒子视图/槽位不生成");
    }
    if (!_antHole) {
        errors.emplace_back("_antHole 未接线 → 洞位回退硬编码 (0,-4.94) 且无洞障碍,蚂蚁进洞位置错");
    }
    if (!_pixelAreaFrame) {
        errors.emplace_back("_pixelAreaFrame 未接线 → CellSize 回退 0.5,格子尺寸/整图缩放错");
    }
    if (_antTemplate.empty()) {
        errors.emplace_back("_antPrefab 未接线 → 工厂静默返回 null,蚂蚁视图缺失");
    }
    if (_pixelTemplate.empty()) {
        errors.emplace_back("_pixelPrefab 未接线 → 工厂静默返回 null,像素视图缺失");
    }
    if (_antBoxTemplate.empty()) {
        errors.emplace_back("_antBoxPrefab 未接线 → 工厂静默返回 null,盒子视图缺失");
    }
    if (!_mainCamera) {
        warnings.emplace_back("Camera.main 未找到 → 道具瞄准/屏幕适配降级");
    }
    if (_boxOutlineMat == nullptr) {
        warnings.emplace_back("_boxOutlineMat 未接线 → 盒子描边缺失(纯视觉)");
    }
    const auto join = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            // The separator goes between lines, not before the first, because the log texts below
            // already start their list with a dash.
            text += (text.empty() ? "" : "\n  - ") + line;
        }
        return text;
    };
    if (!errors.empty()) {
        engine::Log::Error("[Ant] 场景接线缺失(检查 AntGameNode Inspector 拖拽,回退已生效但玩法将异常):\n  - " +
                           join(errors) + (warnings.empty() ? "" : "\n  - " + join(warnings)));
    } else if (!warnings.empty()) {
        engine::Log::Warning("[Ant] 场景接线降级:\n  - " + join(warnings));
    }
}

engine::Vector3 AntGameNode::AreaCenter() const { return _pixelLayer ? _pixelLayer->Position() : engine::Vector3(); }

engine::Vector3 AntGameNode::HolePosition() const { return _antHole ? _antHole->Position() : MissingHolePosition; }

// A collider beside an AntHoleView below this node is preferred, even on an inactive object; the
// bound hole transform is the second choice. With neither the result is null, and the geometry is
// built without a hole collider.
engine::Collider* AntGameNode::FindAntHoleCollider() const
{
    if (const AntHoleView* hole = GetGameObject().GetComponentInChildren<AntHoleView>(true)) {
        if (engine::Collider* collider = hole->GetGameObject().GetComponent<engine::Collider>()) {
            return collider;
        }
    }
    return _antHole ? _antHole->GetGameObject().GetComponent<engine::Collider>() : nullptr;
}

void AntGameNode::CleanupViews()
{
    // Tweens are stopped before the views they may be moving are cleaned up, and the pool is
    // disposed last, after the views whose factory draws on it.
    if (_executor != nullptr) {
        _executor->KillAllTweens();
    }
    if (_antField) {
        _antField->Cleanup();
    }
    if (_antNest) {
        _antNest->Cleanup();
    }
    if (_boxArea) {
        _boxArea->Cleanup();
    }
    if (_pool != nullptr) {
        _pool->Dispose();
    }
}

void AntGameNode::TearDownLevel()
{
    CleanupViews();
    if (_boxLayer) {
        // Removes the box views still below the layer after its Cleanup, inactive ones included,
        // so that none of them stands among the next level's boxes.
        for (AntBoxView* view : _boxLayer->GetGameObject().GetComponentsInChildren<AntBoxView>(true)) {
            engine::Destroy(view->GetGameObject());
        }
    }
    _cmdBuffer.clear();
    // Both end flags must be cleared, or the next level's win or deadlock would be taken for a
    // repeat and ignored.
    _won = false;
    _deadlocked = false;
    if (_propAim != nullptr) {
        _propAim->ResetOnLevelLoad();
    }
    if (_propGuide != nullptr) {
        _propGuide->ResetForNewLevel();
    }
    if (_firstGuide != nullptr) {
        // This also cancels a hint that is still waiting, which would otherwise point at a box of
        // the level just torn down.
        _firstGuide->Hide();
    }
}

void AntGameNode::LoadAndStart(const AntLevelConfig& level)
{
    CheckSceneWiring();
    GameBuySpeedTimeDialog::CloseIfOpen();
    // Validation comes before the running attempt is touched, so an invalid record leaves it in
    // play with its views.
    const LevelValidationResult verdict = LevelValidator::Validate(level);
    if (!verdict.Ok) {
        engine::Log::Error("[Ant] 关卡校验失败：" + verdict.Reason.value_or(""));
        return;
    }
    // A replay in the middle of a boosted level still charges the seconds it used.
    SettlePlayerBoostOnLevelEnd();
    // The record replaces the playing one only once it is known to be valid.
    _level = level;
    if (_gameUIPanel) {
        _gameUIPanel->SetLevelText(level.levelId);
        _gameUIPanel->RefreshSkillAppearance();
    }
    // The teardown needs the old executor and pool to stop tweens and release objects, so it has
    // to run before RetireAttempt moves them out of their members.
    TearDownLevel();
    RetireAttempt();
    _attempt = BuildAttempt(level);
    AntGameController& controller = *_attempt->Controller;
    // The observer runs when the new grid and controller exist but before geometry and views do,
    // so it can read the model but finds no views of this level yet.
    TellLevelObserver(*this);

    // The order is fixed by what each step needs: PlaceLevel makes the mapper and factory,
    // WireExecutor makes the executor, and SpawnLevelViews uses the mapper and factory.
    PlaceLevel(controller);
    WireExecutor(controller);
    SpawnLevelViews(controller);
    // Commands from building the attempt are taken out here, after the spawning, when there are an
    // executor to play them and views for them to act on.
    std::vector<ViewCommand> bind = controller.ConsumeBindCommands();
    if (!bind.empty()) {
        _executor->ExecuteAll(bind);
    }
    FitCamera();
    const AntLevelConfig& record = _attempt->Level;
    // The result is passed to the intro queue, so it knows whether a prop panel is already on
    // screen.
    const bool propPopupShown = _gameUIPanel && _gameUIPanel->TryShowPropUnlockPanels();
    if (_mechanicIntroQueue != nullptr) {
        _mechanicIntroQueue->OnLevelLoaded(record, propPopupShown);
    }
    StartFirstLevelGuide(record);
}

void AntGameNode::RetireAttempt()
{
    // The previous attempt goes whole; it is freed next frame, after any list of its commands still
    // being played has ended.
    m_RetiredAttempt = std::move(_attempt);
    // The mapper, registry, factory and pool are set aside together with the executor because
    // views and factory were handed plain pointers to them.
    m_RetiredExecutor = std::move(_executor);
    m_RetiredMapper = std::move(_mapper);
    m_RetiredRegistry = std::move(_pathRegistry);
    m_RetiredFactory = std::move(_factory);
    m_RetiredPool = std::move(_pool);
    _modelSteps = 0;
}

std::unique_ptr<AntLevelAttempt> AntGameNode::BuildAttempt(const AntLevelConfig& level) const
{
    AntLevelBuildOptions options;
    // The attempt keeps its own record: a retired attempt is still played until the next frame.
    options.CopyRecord = true;
    if (_pixelAreaFrame) {
        const engine::Vector3 size = PixelAreaFrameView::RectTransformWorldSize(*_pixelAreaFrame);
        // The shorter side of the frame is divided by the longer side of the grid, so square cells
        // fit both ways. A frame of 8 by 6 with 12 rows and 16 columns gives 6 / 16 = 0.375. A
        // frame without size or a grid without cells leaves CellSize at its default.
        const float m = std::min(size.x, size.y);
        const std::int32_t longest = std::max(level.pixelRows, level.pixelCols);
        if (m > 0.0f && longest > 0) {
            options.CellSize = m / static_cast<float>(longest);
        }
    }
    options.OnBigBlockOverlap = [](std::int32_t r, std::int32_t c) {
        engine::Log::Warning(engine::Format("[Ant] 大块格 ({0},{1}) 与 pixels[]/其他大块重叠(违反 ADR 0065 "
                                            "C2)——以大块为准,该格普通像素视图跳过",
                                            r, c));
    };
    return AntLevelBuilder::Build(level, options);
}

void AntGameNode::PlaceLevel(AntGameController& controller)
{
    const AntLevelAttempt& a = *_attempt;
    const AntLevelConfig& record = a.Level;
    const engine::Vector3 areaCenter = AreaCenter();
    _mapper = std::make_unique<CoordMapper>(areaCenter, a.Config.CellSize, record.pixelRows, record.pixelCols);
    const engine::Vector3 holePosition = HolePosition();
    // The corridor frame's height is set before BuildGameGeometry below, which is given that
    // frame.
    LevelGeometryBuilder::ApplyCorridorFrameHeight(_corridorFrame.Get(), _pixelAreaFrame.Get());
    _pool = std::make_unique<AntObjectPool>();
    _factory = std::make_unique<TemplateAntViewFactory>(_antTemplate, _pixelTemplate, _antBoxTemplate, _antHoleTemplate,
                                                        _pool.get());
    if (_boxArea) {
        // The callback refers to the controller of this attempt. The next load replaces it through
        // Init, and the retired attempt is kept until the following update, so the reference holds
        // in between.
        _boxArea->Init(_factory.get(), &a.Config, _boxOutlineMat,
                       [&controller](const AntBox* box) { return controller.IsClickablePairMember(box); });
    }
    // The slot positions are read after Init, and the same list goes to the path geometry and to
    // the nest, so both agree on where the slots are.
    const std::vector<engine::Vector3> slots =
        _boxArea ? _boxArea->SlotWorldPositions() : std::vector<engine::Vector3>{};
    const LevelGeometryData data = _geometryBuilder.Build(FindAntHoleCollider(), _mapper.get());
    m_Geometry = _geometryBuilder.BuildGameGeometry(areaCenter, record, slots, holePosition, data, a.Config,
                                                    _corridorFrame.Get(), *_mapper);
    controller.SetGeometry(*m_Geometry);
    _pathRegistry = std::make_unique<AntPathRegistry>();
    if (_antNest) {
        _antNest->Init(_mapper.get(), _factory.get(), holePosition, slots, _pathRegistry.get());
    }
    if (_playerInput) {
        _playerInput->Init(_mainCamera.Get(), _boxArea.Get());
    }
}

void AntGameNode::WireExecutor(AntGameController& controller)
{
    _executor = std::make_unique<ViewCommandExecutor>(_antField.Get(), _antNest.Get(), _boxArea.Get());
    if (_boxArea && _mainCamera) {
        // The callback gets its own Ref rather than this node, so it can tell when the camera has
        // gone and does not depend on the node being alive.
        const engine::Ref<engine::Camera> camera = _mainCamera;
        _boxArea->PunchCamera = [camera] {
            if (camera) {
                engine::Tweens::PunchPosition(camera->GetTransform(), engine::Vector3(0.12f, 0.12f, 0.0f), 0.18f, 14,
                                              0.4f);
            }
        };
    }
    _executor->SkipPropConsume = [this](int skillId) {
        // A played PropUsed is a player's move; the prop guide's free use is spent by it.
        NoteFirstMove();
        // A true result keeps the prop from being charged; without a prop guide it is charged as
        // usual.
        return _propGuide != nullptr && _propGuide->ShouldSkipConsume(skillId);
    };
    _executor->OnSlotExpanded = [this] {
        // A new slot changes the list of slot positions, so the controller's geometry and the
        // nest's copy have to be renewed together.
        RebuildGeometry();
        if (_antNest) {
            _antNest->SetSlotPositions(_boxArea ? _boxArea->SlotWorldPositions() : std::vector<engine::Vector3>{});
        }
    };
    _executor->OnPlayerBoostDeactivated = [this](float usedSeconds) {
        // This is where a boost is paid for, rounded up to whole seconds: with 90 in stock, 12.3
        // seconds of use cost 13 and leave 77.
        AntBoostBalance::Consume(static_cast<int>(std::ceil(usedSeconds)));
        if (_boostButton) {
            _boostButton->SetVisual(false);
        }
    };
    if (_propAim != nullptr) {
        // The aim controller is made once in Start and outlives a level, so each load has to point
        // it at the new controller and executor.
        _propAim->BindRuntime(&controller, _executor.get(), _boxArea.Get());
    }
    _executor->OnLevelWon = [this] { OnLevelWon(); };
    _executor->OnLevelDeadlock = [this] { OnLevelDeadlock(); };
}

void AntGameNode::SpawnLevelViews(AntGameController& controller)
{
    const AntLevelAttempt& a = *_attempt;
    const AntLevelConfig& record = a.Level;
    if (_antField) {
        _antField->Init(_mapper.get(), _factory.get(), _mainCamera.Get(),
                        _gameUIObject ? &_gameUIObject->GetTransform() : nullptr);
        // The queries are set before the spawn calls below, so that they can already be answered
        // while pixels and blocks are being made.
        _antField->SetCoverBlockQueries([&controller](int r, int c) { return controller.IsCoveredAt(r, c); },
                                        [&controller](int id) { return controller.IceHpAt(id); },
                                        [&controller](int id) { return controller.WoodenHpAt(id); });
        _antField->SpawnPixels(&a.Grid, &a.HiddenCells, &a.BigBlockCells);
        _antField->SpawnIceBlocks(record.iceBlocks);
        _antField->SpawnWoodenBlocks(record.woodenBlocks);
        _antField->SpawnKeyClusters(record.keys);
        _antField->SpawnBigBlocks(record.bigBlocks);
        _antField->SpawnCaves(record.caves);
        _antField->SetBigBlockHpQuery([&controller](int r, int c) { return controller.BigBlockHpAt(r, c); });
    }
    if (!_boxArea) {
        return;
    }
    std::vector<BoxAreaView::BoxPair> boxList;
    boxList.reserve(a.Boxes.size());
    for (const AntLevelAttempt::PlacedBox& placed : a.Boxes) {
        boxList.push_back({placed.Col, placed.Box, placed.Record});
    }
    std::vector<BoxAreaView::PipePair> pipes;
    if (record.pipes) {
        for (const auto& pipe : *record.pipes) {
            if (pipe) {
                // The pointer leads into the attempt's own copy of the record, not the caller's,
                // so it stays valid as long as the attempt. Empty entries are skipped.
                pipes.push_back({pipe->col, &*pipe});
            }
        }
    }
    _boxArea->BuildColumnQueues(record.boxColumns, a.Columns, boxList, &pipes);
}

// Runs for level 1. It points at the head box of column 1, or of column 0 if column 1 has none,
// and shows no hint if both are empty.
void AntGameNode::StartFirstLevelGuide(const AntLevelConfig& level)
{
    if (level.levelId != 1 || !_boxArea || _firstGuide == nullptr || _attempt == nullptr) {
        return;
    }
    engine::Bounds bounds;
    if (!_boxArea->TryGetColumnHeadBounds(1, bounds) && !_boxArea->TryGetColumnHeadBounds(0, bounds)) {
        return;
    }
    const AntGameConfig& config = _attempt->Config;
    // The wait covers the boxes' rise and their activation, plus a tenth of a second. With 0.5 and
    // 0.3 for the first two, the hint comes after 0.9 seconds.
    _firstGuide->ShowDelayed(config.BoxLiftTime + config.BoxEntryActivateDelay + 0.1f, bounds.center);
}

void AntGameNode::FitCamera()
{
    if (!_mainCamera) {
        return;
    }
    engine::Camera& camera = *_mainCamera;
    const float aspect = camera.Aspect();
    const float size = AntScreenFit::OrthoSize(aspect, 7.5f, _screenMargin, 15.0f, 0.5625f);
    camera.SetOrthographicSize(size);
    if (!_bgPlane) {
        return;
    }
    float pitch = camera.GetTransform().EulerAngles().x;
    if (pitch > 180.0f) {
        // Euler angles run from 0 to 360, so a slight upward tilt reads as 350; this turns it into
        // its size, 10.
        pitch = 360.0f - pitch;
    }
    const float s = AntScreenFit::BgPlaneUniformScale(size, aspect, pitch, 0.5f, 5.0f * _initialBgPlaneScale.x,
                                                      5.0f * _initialBgPlaneScale.z);
    _bgPlane->SetLocalScale(_initialBgPlaneScale * s);
}

// Repeats the geometry steps of PlaceLevel with the slot positions read anew, while the mapper and
// the attempt stay. It does nothing until a level has been placed.
void AntGameNode::RebuildGeometry()
{
    if (_attempt == nullptr || _attempt->Controller == nullptr || _mapper == nullptr || !_level) {
        return;
    }
    const std::vector<engine::Vector3> slots =
        _boxArea ? _boxArea->SlotWorldPositions() : std::vector<engine::Vector3>{};
    const LevelGeometryData data = _geometryBuilder.Build(FindAntHoleCollider(), _mapper.get());
    m_Geometry = _geometryBuilder.BuildGameGeometry(AreaCenter(), *_level, slots, HolePosition(), data,
                                                    _attempt->Config, _corridorFrame.Get(), *_mapper);
    _attempt->Controller->SetGeometry(*m_Geometry);
}

// Shared by the callers that collect commands: an empty list, or one that comes before the first
// executor exists, is dropped. Playing can call back into this node and even end the level, so
// callers must not rely on unchanged state afterwards.
void AntGameNode::Play(std::vector<ViewCommand>& buffer)
{
    if (!buffer.empty() && _executor != nullptr) {
        _executor->ExecuteAll(buffer);
    }
}

// Reports the game start once per attempt, whether the first move is a box sent to a slot or a
// prop that was used.
void AntGameNode::NoteFirstMove()
{
    if (m_GameStarted) {
        return;
    }
    m_GameStarted = true;
    GameRuntimeManager::Instance().GameStart();
}

// The flag makes a repeated win command harmless. The aim is ended and the boost settled before
// the success screen opens, so the stock is already charged by then.
void AntGameNode::OnLevelWon()
{
    if (_won) {
        return;
    }
    _won = true;
    if (_propAim != nullptr) {
        _propAim->OnLevelEnd();
    }
    SettlePlayerBoostOnLevelEnd();
    engine::Log::Info("[Ant] LEVEL WON");
    GameRuntimeManager::Instance().ShowLevelSuccess();
}

void AntGameNode::OnLevelDeadlock()
{
    if (_deadlocked) {
        return;
    }
    // The flag holds until GameRevive or a new level clears it, so the revive offer is shown once
    // per deadlock.
    _deadlocked = true;
    if (_propAim != nullptr) {
        _propAim->OnLevelEnd();
    }
    SettlePlayerBoostOnLevelEnd();
    engine::Log::Info("[Ant] LEVEL DEADLOCK");
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
}

void AntGameNode::SettlePlayerBoostOnLevelEnd()
{
    if (_attempt == nullptr || _attempt->Controller == nullptr) {
        return;
    }
    // A buffer of its own is needed because a win or deadlock calls this while _cmdBuffer may
    // still be playing, and clearing that one would pull the list from under the executor.
    _settleBuffer.clear();
    _attempt->Controller->SettlePlayerBoostOnLevelEnd(_settleBuffer);
    Play(_settleBuffer);
}

void AntGameNode::Update()
{
    // What RetireAttempt set aside is released here, at the start of an update, when the command
    // lists played in the last frame have ended.
    m_RetiredAttempt.reset();
    m_RetiredExecutor.reset();
    m_RetiredMapper.reset();
    m_RetiredRegistry.reset();
    m_RetiredFactory.reset();
    m_RetiredPool.reset();
    if (_attempt == nullptr || _attempt->Controller == nullptr) {
        return;
    }
    AntGameController& controller = *_attempt->Controller;
    if (_boostButton) {
        // During a boost the button counts down the controller's remaining time, since the stock
        // itself does not change until the boost ends.
        _boostButton->SetTimeDisplay(controller.IsPlayerBoostActive() ? controller.PlayerBoostRemaining()
                                                                      : static_cast<float>(AntBoostBalance::Balance()));
    }
    _cmdBuffer.clear();
    controller.OnUpdate(engine::Time::DeltaTime(), _cmdBuffer);
    ++_modelSteps;
    Play(_cmdBuffer);
    // A played command may have loaded another level. The old controller is then held in
    // m_RetiredAttempt, so the new one has a different address, and the rest of this update must
    // not use the old reference.
    if (_attempt == nullptr || &controller != _attempt->Controller.get()) {
        return;
    }
    if (_executor != nullptr) {
        _executor->Update();
    }
    // Input stops once the level is over, but the model and the executor were stepped above, so
    // animations still under way can finish.
    if (controller.IsLevelOver()) {
        return;
    }
    if (_propGuide != nullptr && _propGuide->IsBlockingInput()) {
        return;
    }
    if (_mechanicIntroQueue != nullptr && _mechanicIntroQueue->IsBlockingInput()) {
        return;
    }
    // The aim is asked after the guide and the intro queue, so a popup blocks it too. When it
    // handles the update, the same click is not also read as a normal box click.
    if (_propAim != nullptr && _propAim->TryHandleUpdate()) {
        return;
    }
    if (!_playerInput) {
        return;
    }
    const std::optional<PlayerInput::ClickIntent> intent = _playerInput->Poll(ClickMode::Normal);
    if (!intent || intent->Box == nullptr) {
        return;
    }
    AntBoxView* box = intent->Box;
    if (!_boxArea) {
        return;
    }
    // A box goes to a slot if it heads its queue, is not in a swap and the controller allows its
    // column. A click that fails one of these tests gets a shake as its answer.
    if (_boxArea->IsQueueHead(box) && !_boxArea->IsBoxSwapping(box) && controller.CanClickBox(box->Col)) {
        AssignToSlot(box);
    } else {
        _boxArea->ShakeBox(box);
    }
}

void AntGameNode::AssignToSlot(AntBoxView* box)
{
    if (box == nullptr || _attempt == nullptr || _attempt->Controller == nullptr) {
        return;
    }
    _cmdBuffer.clear();
    const std::int32_t slot = _attempt->Controller->AssignBoxFromColumn(box->Col, _cmdBuffer);
    // A negative slot means the controller refused the box. The box shakes, no commands are played
    // and the move does not count as the first one.
    if (slot < 0) {
        if (_boxArea) {
            _boxArea->ShakeBox(box);
        }
        return;
    }
    // The start is reported before the commands play, so it comes ahead of a win or deadlock that
    // they may raise.
    NoteFirstMove();
    Play(_cmdBuffer);
    if (_firstGuide != nullptr) {
        _firstGuide->Hide();
    }
}

void AntGameNode::OnDestroy()
{
    GameplayNodeRouter::Unregister(this);
    // The boost is settled while the executor still exists and before the views are cleaned up,
    // because the charge to the stock arrives through an executor callback.
    SettlePlayerBoostOnLevelEnd();
    m_BoostClick.Unsubscribe();
    if (_boostButton && _boostButton->GetGameObject().ActiveSelf()) {
        // OpenHud switched this button on, and it belongs to the HUD rather than to this node, so
        // it is switched off again here.
        _boostButton->GetGameObject().SetActive(false);
    }
    CleanupViews();
    engine::Tweens::Kill(GetTransform());
    if (_propAim != nullptr) {
        // The helpers are told to stop their tweens and remove what they put on the HUD now, while
        // the node's members are still whole.
        _propAim->KillTweensOnDestroy();
    }
    if (_firstGuide != nullptr) {
        _firstGuide->Dispose();
    }
    if (_propGuide != nullptr) {
        _propGuide->Dispose();
    }
    if (_mechanicIntroQueue != nullptr) {
        _mechanicIntroQueue->Dispose();
    }
}
