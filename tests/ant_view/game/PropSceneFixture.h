#pragma once
// The ant scene on the real level run and HUD, for the props, the boost, the guides and the intro
// pop-ups: HUD buttons tapped by path, levels loaded from records or the fixture files, the camera's
// height and the profile's prop counts read as the player sees them.

#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/AntLevelAttempt.h"
#include "ant_view/game/LevelLoader.h"
#include "ant_view/game/PlayerInput.h"
#include "ant_view/game/PropAimController.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "services/UserData.h"
#include "tests/ant_view/support/AntSceneFixture.h"
#include "tests/shell/support/ShellFixture.h"

namespace ant_view_test {

class PropSceneTest : public shell_test::ShellTest {
protected:
    PropSceneTest()
    {
        RegisterAll();
        AntView::ClearFrameCache();
        AntGameScene::Register(driver->App());
        StartRunServices();
    }

    void LoadScene()
    {
        ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
        driver->Step(1);
        node = driver->Find<AntGameNode>("AntGameNode");
        ASSERT_NE(node, nullptr);
        driver->SetSceneTapRule(
            [this](const engine::GameObject& ui) { return node->Input()->LetsSceneTapThrough(ui); });
    }

    // Loads a record and lets its boxes rise into place.
    void Play(const AntLevelConfig& level)
    {
        node->LoadAndStart(level);
        driver->StepSeconds(1.0f);
    }
    void PlayFixture(const std::string& name)
    {
        const std::optional<AntLevelConfig> level = LevelLoader::LoadFromResources(name);
        ASSERT_TRUE(level.has_value()) << name;
        Play(*level);
    }

    static std::string Hud(const std::string& path) { return UnderRoot("GameUIPanel/" + path); }
    bool TapProp(int skillId) { return driver->Tap(Hud("Trans_Skill/skill_" + std::to_string(skillId))); }
    bool HudShown() const { return driver->IsActive(UnderRoot("GameUIPanel")); }

    static void GiveProps(int count)
    {
        for (int id : {10011, 10012, 10013}) {
            UserData::bAddItem(id, count, false);
        }
    }
    static int Props(int id) { return UserData::GetItemNum(id); }

    AntGameController& Model() const { return const_cast<AntGameController&>(*node->Controller()); }
    static float CameraY() { return engine::Camera::Main()->GetTransform().Position().y; }
    // Where the camera's view centre falls on the plane z = 0.
    static float ViewCentreY()
    {
        const engine::Transform& camera = engine::Camera::Main()->GetTransform();
        const engine::Vector3 p = camera.Position();
        const engine::Vector3 f = camera.Forward();
        return p.y + f.y * (-p.z / f.z);
    }

    AntBoxView* BoxAt(int col, std::size_t index) const
    {
        const BoxAreaView::ItemList* list = node->BoxArea()->TryGetColumnList(col);
        return list != nullptr && index < list->size() ? dynamic_cast<AntBoxView*>((*list)[index].Get()) : nullptr;
    }

    // A level past every prop's unlock level: a rows x cols picture of colour 3 and columns of boxes.
    static AntLevelConfig Level(int rows, int cols, int columns, int perColumn, int ants)
    {
        return PlainLevel(rows, cols, columns, perColumn, ants, 20);
    }

    AntGameNode* node = nullptr;
};

} // namespace ant_view_test
