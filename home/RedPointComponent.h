#pragma once
// RedPointComponent: the badge of one home feature. It shows the saved red-dot count of its kind's
// path: a dot, a number (collectable achievements on the star badge) or an exclamation mark, and
// refreshes on every RedPointChange while it is enabled.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Label;
class TemplateReader;
} // namespace engine

/// The badge kinds; 1 to 11 name the NodeNames paths of the same names.
enum class RedModelType : std::int32_t {
    None = 0,
    RemoveAd = 1,
    Sale = 2,
    WinningRoad = 3,
    Star = 4,
    GoldReserve = 5,
    Turntable = 6,
    CollectTask = 7,
    GroupRank = 8,
    BattlePass = 9,
    PurchaseGift = 10,
    ActFreeCoin = 11,
};

/// A red-dot badge.
class RedPointComponent : public engine::Component {
public:
    RedModelType m_RedModelType = RedModelType::None;
    engine::Ref<engine::GameObject> m_RedPointTrans;
    engine::Ref<engine::GameObject> m_ExclamationPointTrans;
    engine::Ref<engine::Label> m_RedPointNumText;
    std::string m_RedNodeName;

    /// The path of a kind; empty for None.
    static std::string PathOf(RedModelType type);

    /// Takes the path of the badge's kind.
    void InitRedNodeName();
    /// Shows the badge as the saved count of its path says.
    void InitRedPoint();
    /// Exclamation mark and badge shown when the path's saved count > 0.
    void InitRedPointState(const std::string& nodeName);

    static void ReadTemplate(engine::TemplateReader& reader, RedPointComponent& component);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnRedPointChange();
    void SetBadgeShown(bool shown);
    void Listen(bool on);

    bool m_Listening = false;
    // Hidden by its own count: it keeps listening so that a later count can show it again.
    bool m_SelfHidden = false;
    std::int32_t m_TypeValue = 0;
};
