#pragma once

#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/game/LevelGeometryBuilder.h"
#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "shell/level/GameplayNodeRouter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AntBoostButton;
class AntBoxView;
class AntFirstLevelGuide;
class AntPropGuide;
class MechanicIntroPopupQueue;
class PropAimController;
class VacuumPerformanceView;
class AntFieldView;
class AntGameController;
class AntLevelAttempt;
class AntNestView;
class AntObjectPool;
class AntPathRegistry;
class BoxAreaView;
class BoxQueue;
class CoordMapper;
class GameUIPanel;
class PixelGrid;
class PlayerInput;
class TemplateAntViewFactory;
class ViewCommandExecutor;

namespace engine {
class Camera;
class Collider;
class GameObject;
class Material;
class RectTransform;
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on an AntGameNode (see ReadTemplate): the scene's references as paths from the
// node, the templates of the level's pieces, and the camera and vacuum settings.
struct AntGameNodeFields {
    struct RefPaths {
        std::string pixelLayer, pixelAreaFrame, corridorFrame, antLayer, boxLayer, antHole, bgPlane, boxOutlineMat;

        bool operator==(const RefPaths&) const = default;
    } m_Paths;
    std::string _antTemplate;
    std::string _pixelTemplate;
    std::string _antBoxTemplate;
    std::string _antHoleTemplate;
    float _aimCameraOffset = 8.0f;
    float _aimCameraMoveTime = 0.4f;
    float _vacuumSuckDuration = 0.4f;
    float _vacuumSuckExpandSpeed = 8.0f;
    float _screenMargin = 1.0f;

    bool operator==(const AntGameNodeFields&) const = default;
};

// What an AntGameNode binds, builds and plays for a level; a copy starts without it. Its parts are only
// declared here, so it is made and destroyed where they are complete.
struct AntGameNodeRuntime {
    AntGameNodeRuntime();
    ~AntGameNodeRuntime();

    engine::Ref<engine::Transform> _pixelLayer;
    engine::Ref<engine::RectTransform> _pixelAreaFrame;
    engine::Ref<engine::RectTransform> _corridorFrame;
    engine::Ref<engine::Transform> _antLayer;
    engine::Ref<engine::Transform> _boxLayer;
    std::shared_ptr<engine::Material> _boxOutlineMat;
    engine::Ref<engine::Transform> _antHole;
    engine::Ref<engine::Transform> _bgPlane;
    std::unique_ptr<AntLevelAttempt> _attempt;
    std::unique_ptr<CoordMapper> _mapper;
    std::unique_ptr<ViewCommandExecutor> _executor;
    std::unique_ptr<AntPathRegistry> _pathRegistry;
    std::optional<AntLevelConfig> _level;
    engine::Ref<GameUIPanel> _gameUIPanel;
    engine::Ref<engine::GameObject> _gameUIObject;
    std::unique_ptr<AntObjectPool> _pool;
    std::unique_ptr<TemplateAntViewFactory> _factory;
    std::vector<ViewCommand> _cmdBuffer;
    bool _won = false;
    bool _deadlocked = false;
    std::unique_ptr<PropAimController> _propAim;
    std::unique_ptr<AntFirstLevelGuide> _firstGuide;
    std::unique_ptr<AntPropGuide> _propGuide;
    std::unique_ptr<MechanicIntroPopupQueue> _mechanicIntroQueue;
    engine::Ref<AntBoostButton> _boostButton;
    std::vector<ViewCommand> _settleBuffer;
    engine::Ref<VacuumPerformanceView> _vacuumPerformance;
    engine::Ref<engine::Camera> _mainCamera;
    float _initialCameraY = 0.0f;
    engine::Vector3 _initialBgPlaneScale{1.0f, 1.0f, 1.0f};
    engine::Ref<AntFieldView> _antField;
    engine::Ref<AntNestView> _antNest;
    engine::Ref<BoxAreaView> _boxArea;
    engine::Ref<PlayerInput> _playerInput;
    LevelGeometryBuilder _geometryBuilder;

    // The previous level's attempt and executor, kept until the next frame in case a load happens
    // while their commands are still being played.
    std::unique_ptr<AntLevelAttempt> m_RetiredAttempt;
    std::unique_ptr<ViewCommandExecutor> m_RetiredExecutor;
    std::unique_ptr<CoordMapper> m_RetiredMapper;
    std::unique_ptr<AntPathRegistry> m_RetiredRegistry;
    std::unique_ptr<TemplateAntViewFactory> m_RetiredFactory;
    std::unique_ptr<AntObjectPool> m_RetiredPool;
    std::optional<GameGeometry> m_Geometry;
    bool m_GameStarted = false;
    engine::EventHandle m_BoostClick;
    std::int64_t _modelSteps = 0;
};

// The root of the ant game scene: wires the scene's layers to their views, is the level run's gameplay
// node, opens the HUD and plays the level the profile holds. Each level load builds one attempt (model,
// mapper, pool, factory, executor, path registry) and replaces the previous one whole; every frame it
// steps the model, plays its commands and turns a tap on a column head into a model call.
class AntGameNode : public engine::Component,
                    public IGameplayNode,
                    public IPropsHandler,
                    private AntGameNodeFields,
                    private engine::RuntimeOnly<AntGameNodeRuntime> {
public:
    using Fields = AntGameNodeFields;
    AntGameNode();
    AntGameNode(const AntGameNode& other) = default;
    ~AntGameNode() override;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void InitGame() override;
    void ReStartGame() override;
    void GameRevive() override;
    void ExitGame() override;
    bool OnPropActivate(int skillId) override;

    const CoordMapper* Mapper() const { return _mapper.get(); }
    const PixelGrid* Grid() const;
    const AntPathRegistry* PathRegistry() const { return _pathRegistry.get(); }

    void LoadCurrentLevel();
    void LoadAndStart(const AntLevelConfig& level);
    void RebuildGeometry();
    void AssignToSlot(AntBoxView* box);
    // The HUD's double-speed button was pressed.
    void OnBoostButtonClicked();
    engine::Collider* FindAntHoleCollider() const;

    // ----- for tests and tools -----
    const AntGameController* Controller() const;
    const AntLevelAttempt* Attempt() const { return _attempt.get(); }
    const std::optional<AntLevelConfig>& Level() const { return _level; }
    // Plays a list through the level's executor, as the model's own lists are played (tools and tests).
    void PlayCommands(std::vector<ViewCommand>& commands) { Play(commands); }
    // The walk geometry last handed to the model.
    const std::optional<GameGeometry>& Geometry() const { return m_Geometry; }
    // Model steps made for the current level (the tick of the commands they give).
    std::int64_t ModelSteps() const { return _modelSteps; }
    BoxAreaView* BoxArea() const { return _boxArea.Get(); }
    AntFieldView* AntField() const { return _antField.Get(); }
    AntNestView* AntNest() const { return _antNest.Get(); }
    PlayerInput* Input() const { return _playerInput.Get(); }
    PropAimController* PropAim() const { return _propAim.get(); }
    AntPropGuide* PropGuide() const { return _propGuide.get(); }
    AntFirstLevelGuide* FirstGuide() const { return _firstGuide.get(); }
    MechanicIntroPopupQueue* MechanicIntroQueue() const { return _mechanicIntroQueue.get(); }
    AntBoostButton* BoostButton() const { return _boostButton.Get(); }
    VacuumPerformanceView* VacuumPerformance() const { return _vacuumPerformance.Get(); }
    // Told after each level's model is built, before its load-time commands play (the running
    // application's observer; tests name boxes from the fresh columns with it).
    using LevelObserver = std::function<void(const AntGameNode&)>;
    static void SetLevelObserver(LevelObserver observer);

    // The scene's references (a scene builder sets them; templates name them by path from the node).
    struct SceneRefs {
        engine::Transform* pixelLayer = nullptr;
        engine::RectTransform* pixelAreaFrame = nullptr;
        engine::RectTransform* corridorFrame = nullptr;
        engine::Transform* antLayer = nullptr;
        engine::Transform* boxLayer = nullptr;
        engine::Transform* antHole = nullptr;
        engine::Transform* bgPlane = nullptr;
    };
    void SetSceneRefs(const SceneRefs& refs);
    void SetTemplates(std::string ant, std::string pixel, std::string box, std::string hole);
    void SetBoxOutlineMaterial(std::shared_ptr<engine::Material> material) { _boxOutlineMat = std::move(material); }

    static void ReadTemplate(engine::TemplateReader& reader, AntGameNode& node);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckSceneWiring() const;
    // Kills the level's tweens, cleans the three views up and disposes of the pool.
    void CleanupViews();
    void TearDownLevel();
    // The steps of a level load, in order: the playing attempt retires, the new one is built, placed
    // in the scene (mapper, pool, walk geometry), its executor wired to the node, and its views spawned.
    void RetireAttempt();
    std::unique_ptr<AntLevelAttempt> BuildAttempt(const AntLevelConfig& level) const;
    void PlaceLevel(AntGameController& controller);
    void WireExecutor(AntGameController& controller);
    void SpawnLevelViews(AntGameController& controller);
    void OpenHud();
    void StartFirstLevelGuide(const AntLevelConfig& level);
    void OnLevelWon();
    void OnLevelDeadlock();
    void SettlePlayerBoostOnLevelEnd();
    void FitCamera();
    void NoteFirstMove();
    engine::Vector3 AreaCenter() const;
    engine::Vector3 HolePosition() const;
    void Play(std::vector<ViewCommand>& buffer);
};
