#pragma once
// The box mechanics' fixture levels (tests/ant_view/fixtures/Configs/Ant/96xx.json) in the scene, and a
// tap on a box as the player makes it.

#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/ant_view/support/AntSceneFixture.h"

#include <fstream>
#include <sstream>

namespace ant_view_test {

class MechanicSceneTest : public AntSceneTest {
protected:
    static AntLevelConfig Fixture(int id)
    {
        std::ifstream in(std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures/Configs/Ant/" + std::to_string(id) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return ReadLevel(text.str());
    }

    // Loads the fixture and steps past the entry activation and the heads' lift and outline (0.83 s).
    void Play(int id)
    {
        LoadScene();
        LoadLevel(Fixture(id));
        StepFrames(50);
    }

    // Press and release on the box (two frames).
    void Tap(const AntBoxView* box)
    {
        ASSERT_NE(box, nullptr);
        PressOn(box->GetGameObject());
        ReleaseOn(box->GetGameObject());
    }

    const AntBox* ModelOf(const AntBoxView* view) const
    {
        const AntBox* box = nullptr;
        Area().TryGetAntBox(view, box);
        return box;
    }

    static engine::Vector3 At(const AntBoxView* box) { return box->GetTransform().Position(); }

    // Whether the first material of the renderer on the named child (or the object) is the one at path.
    static bool Painted(const engine::GameObject& object, const std::string& path)
    {
        const auto* renderer = object.GetComponent<engine::MeshRenderer>();
        return renderer != nullptr && renderer->GetSharedMaterial() != nullptr &&
               renderer->GetSharedMaterial() == AntAssets::LoadMaterial(path);
    }
};

} // namespace ant_view_test
