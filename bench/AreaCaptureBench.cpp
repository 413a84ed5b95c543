// The decoration pictures on the main thread: one 512 x 512 thumbnail and one screen-sized preview
// capture of a painted area (assemble, draw, read back, encode, write), and the areas page's first show
// with ten areas, which renders the missing thumbnails of every card on screen at once.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "foundation/FoundationComponents.h"
#include "foundation/ui_root/UIManager.h"
#include "home/AreaCapture.h"
#include "home/AreasDataManager.h"
#include "home/HomeComponents.h"
#include "home/MainUI_Areas.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kAreas = 10;

/// Ten areas (the shipped garden and pond in turn), the first nine painted and claimed, the tenth half
/// painted and current; the capture rig and the UI root in the scene.
struct AreaScene {
    AreaScene()
    {
        RegisterFoundationComponents();
        RegisterHomeComponents();
        ModelManager::LoadDecorateModel();
        const std::vector<AreaModel> shipped = *ModelManager::m_listDecorateModel;
        std::vector<AreaModel> areas;
        for (int i = 0; i < kAreas; ++i) {
            AreaModel area = shipped[static_cast<std::size_t>(i) % shipped.size()];
            area.ID = i + 1;
            areas.push_back(area);
            const bool garden = area.Scenes == "Garden";
            EncryptSet::SetString("BBDerorate_" + std::to_string(area.ID),
                                  garden ? "Ground:0#Fence:1#Flowers:2" : "Water:0#Shore:1#Plants:2");
        }
        ModelManager::m_listDecorateModel = std::move(areas);
        AreasDataManager& manager = AreasDataManager::Instance();
        manager.Init();
        for (int id = 1; id < kAreas; ++id) {
            manager.AddSceneReward(id);
        }
        manager.SaveCurrentSceneID(kAreas);
        AreaCapture::CreateRig();
        UIManager::Instance();
        driver.Step(1);
    }

    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

void BM_ThumbnailCapture(benchmark::State& state)
{
    AreaScene scene;
    for (auto _ : state) {
        AreaCapture::Capture(AreaCapture::CaptureType::Thumbnail, 1);
        state.PauseTiming();
        scene.driver.Step(1); // frees the pictures the capture assembled
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThumbnailCapture)->Unit(benchmark::kMillisecond);

void BM_PreviewCapture(benchmark::State& state)
{
    AreaScene scene;
    for (auto _ : state) {
        AreaCapture::Capture(AreaCapture::CaptureType::Preview, 1);
        state.PauseTiming();
        scene.driver.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewCapture)->Unit(benchmark::kMillisecond);

void BM_AreasPageFirstShow(benchmark::State& state)
{
    AreaScene scene;
    engine::GameObject& root = UIManager::Instance().Root()->GetGameObject();
    for (auto _ : state) {
        state.PauseTiming();
        for (int id = 1; id <= kAreas; ++id) {
            AreaCapture::DeleteFile(id);
        }
        state.ResumeTiming();
        engine::GameObject* page = engine::Templates::Instantiate(MainUI_Areas::kTemplatePath, &root);
        MainUI_Areas areas(&page->GetTransform());
        areas.InitPage();
        scene.driver.Step(1);
        state.PauseTiming();
        engine::Destroy(*page);
        scene.driver.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AreasPageFirstShow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
