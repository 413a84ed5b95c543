#pragma once
// A picture field of its own under the scene fixture: a pool and factory over the scene's cube template,
// a mapper of rows x cols cells of size 1 centred at (0, 7.5, 0), and record-list helpers.

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntFieldView.h"
#include "tests/ant_view/support/AntSceneFixture.h"

#include <string>
#include <vector>

namespace ant_view_test {

inline PixelRefList Cells(std::vector<PixelRef> cells) { return PixelRefList(std::move(cells)); }

template <typename Record>
RecordList<Record> Records(std::vector<Record> records)
{
    RecordList<Record> list(std::in_place);
    for (Record& record : records) {
        list->emplace_back(std::move(record));
    }
    return list;
}

class PictureFieldTest : public AntSceneTest {
protected:
    explicit PictureFieldTest(int cells, const std::string& questionTemplate = "")
        : factory("AntScene/Prefabs/Ant", "AntScene/Prefabs/PixelPoint", "AntScene/Prefabs/AntBox", "", &pool),
          mapper(engine::Vector3(0, 7.5f, 0), 1.0f, cells, cells)
    {
        field = MakeField(questionTemplate);
        field->Init(&mapper, &factory, nullptr, nullptr);
    }
    ~PictureFieldTest() override
    {
        field->Cleanup();
        pool.Dispose();
    }

    // A field object built from a template description, with its question template set.
    static AntFieldView* MakeField(const std::string& questionTemplate)
    {
        const engine::Json description = {
            {"name", "Field"},
            {"components", {{{"type", "AntFieldView"}, {"questionPixelTemplate", questionTemplate}}}}};
        engine::GameObject* object = engine::Templates::InstantiateJson(description, nullptr, "field");
        return object != nullptr ? object->GetComponent<AntFieldView>() : nullptr;
    }

    AntObjectPool pool;
    TemplateAntViewFactory factory;
    CoordMapper mapper;
    AntFieldView* field = nullptr;
};

} // namespace ant_view_test
