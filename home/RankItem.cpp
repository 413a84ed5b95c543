/*
 * Fills one ranking row from an entry. InitRankItem first looks up the row's child parts through
 * Bind, then writes the medal or number, the texts, the colours and the pictures. Parts that were
 * not found stay empty and their steps are skipped, so a template may leave some out. Whether the
 * entry is the player's own is decided once and then steers the backgrounds, text colour, head
 * picture and premium look.
 */
#include "home/RankItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "home/I18n.h"
#include "home/MainUI_Rank.h"
#include "services/UserData.h"

#include <algorithm>
#include <string>

namespace {

// Searches only while the field is empty, so refilling a row does not repeat lookups that
// succeeded. A path that is not found leaves the field empty and is tried again at the next Bind.
template <class T>
void BindOnce(engine::Ref<T>& field, engine::GameObject& root, const char* path)
{
    if (field) {
        return;
    }
    if (engine::GameObject* found = root.Find(path)) {
        field = found->GetComponent<T>();
    }
}

constexpr std::int32_t kPremiumMark = 6;
constexpr std::int32_t kMaxHeadId = 16;

} // namespace

void RankItem::Bind()
{
    engine::GameObject& self = GetGameObject();
    if (!m_Trans) {
        m_Trans = &GetTransform();
    }
    if (!RankPrefab) {
        RankPrefab = self.GetComponent<engine::Image>();
    }
    BindOnce(StarRoot, self, "StarRoot");
    if (!LevelRoot) {
        if (engine::GameObject* level = self.Find("LevelRoot")) {
            LevelRoot = &level->GetTransform();
        }
    }
    BindOnce(Img_Rank, self, "Img_Rank");
    BindOnce(Txt_Rank, self, "Txt_Rank");
    BindOnce(Txt_Name, self, "Layout/Txt_Name");
    BindOnce(Img_Icon, self, "Layout/Img_Icon");
    BindOnce(Img_Badge, self, "Layout/Img_Badge");
    BindOnce(Txt_Star, self, "StarRoot/Txt_Star");
    BindOnce(Txt_Level, self, "LevelRoot/Txt_Level");
}

void RankItem::InitRankItem(const RankPackModel& entry, MainUI_Rank* page, std::int32_t type)
{
    Bind();
    m_RankData = entry;
    m_RankUIPanel = page;
    m_nType = type;
    const RankConfig& config = UserData::GetRankConfig();

    const std::int32_t rank = entry.RankNum;
    // Ranks 1 to 3 show a medal in place of the number: rank 2 takes the sprite "Rank_2" and hides
    // Txt_Rank. Rank 0 or below counts as no medal and is written as a number.
    const bool medal = rank >= 1 && rank <= 3;
    if (Img_Rank) {
        Img_Rank->GetGameObject().SetActive(medal);
        if (medal) {
            Img_Rank->SetSprite(MainUI_Rank::GetUISprite("Rank_" + std::to_string(rank)));
        }
    }
    if (Txt_Rank) {
        Txt_Rank->GetGameObject().SetActive(!medal);
        // The limit itself still shows as a figure: with a limit of 100, rank 100 reads "100" and
        // rank 101 gets the configured text.
        Txt_Rank->SetText(rank > config.maxShowRankFigure ? config.maxShowRankText : std::to_string(rank));
    }

    if (Txt_Name) {
        // Names come from other players: markup in them shows as typed.
        Txt_Name->SetRichText(false);
        Txt_Name->SetText(entry.nikeName.empty() ? I18n::GetValueOr("Rank_DefaultName", "Player") : entry.nikeName);
    }
    if (Txt_Star) {
        Txt_Star->SetText(std::to_string(entry.starAmount));
    }
    if (Txt_Level) {
        Txt_Level->SetText(std::to_string(entry.maxLevel));
    }

    // Ownership comes from the mid, not from type, so the player's entry inside the list gets the
    // own look too.
    const bool own = entry.mid == UserData::GetSelfRankPackModel().mid;
    const engine::Color textColor =
        own ? engine::Color(0.16f, 0.33f, 0.02f, 1.0f) : engine::Color(0.46f, 0.21f, 0.0f, 1.0f);
    if (RankPrefab) {
        RankPrefab->SetSprite(MainUI_Rank::GetUISprite(own ? "Rank_5" : "Rank_4"));
    }
    if (StarRoot) {
        StarRoot->SetSprite(MainUI_Rank::GetUISprite(own ? "Rank_6" : "Rank_7"));
    }
    for (engine::TextGraphic* text : {Txt_Star.Get(), Txt_Level.Get()}) {
        if (text != nullptr) {
            text->SetColor(textColor);
        }
    }
    // The own row passes -1 and skips the clamp; other ids are forced into 0 to 16, so 40 becomes
    // 16 and -3 becomes 0.
    const std::int32_t headId = own ? -1 : std::clamp(entry.headId, 0, kMaxHeadId);
    const std::int32_t mark = own ? UserData::PassVip() : entry.passVip;
    // Rows are reused for other players: the premium look is set or taken off every time.
    const bool premium = mark == kPremiumMark;
    if (Txt_Name) {
        UserData::SetupHonorPassVipFrameName(&Txt_Name->GetGameObject(), premium);
    }
    if (Img_Icon) {
        UserData::SetupHonorPassVipFrame(&Img_Icon->GetTransform(), premium, 1.0f, false);
        Img_Icon->SetSprite(UserData::GetPlayerHeadSprite(headId));
    }
    if (Img_Badge) {
        Img_Badge->GetGameObject().SetActive(entry.badgeId != 0);
        // Id 0 means no badge: the picture is hidden and no sprite is requested for it.
        if (entry.badgeId != 0) {
            Img_Badge->SetSprite(UserData::GetItemSprite(entry.badgeId, true));
        }
    }
}
