#pragma once
// RankItem: one row of the ranks page (a list row, or the pinned copy of the player's own row): rank as
// a medal or a number, name, head picture with its premium frame, badge, stars and level.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/RankRecords.h"

#include <cstdint>

namespace engine {
class Image;
class TemplateReader;
class TextGraphic;
class Transform;
} // namespace engine

class MainUI_Rank;

/// A ranking row.
class RankItem : public engine::Component {
public:
    RankPackModel m_RankData;
    MainUI_Rank* m_RankUIPanel = nullptr;
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Image> RankPrefab;
    engine::Ref<engine::Image> StarRoot;
    engine::Ref<engine::Transform> LevelRoot;
    engine::Ref<engine::Image> Img_Rank;
    engine::Ref<engine::TextGraphic> Txt_Rank;
    engine::Ref<engine::TextGraphic> Txt_Name;
    engine::Ref<engine::Image> Img_Icon;
    engine::Ref<engine::Image> Img_Badge;
    engine::Ref<engine::TextGraphic> Txt_Star;
    engine::Ref<engine::TextGraphic> Txt_Level;
    /// 1 a list row, 2 the pinned own row.
    std::int32_t m_nType = 1;

    /// Fills the row with the entry.
    void InitRankItem(const RankPackModel& entry, MainUI_Rank* page, std::int32_t type);

    static void ReadTemplate(engine::TemplateReader&, RankItem&) {}

private:
    void Bind();
};
