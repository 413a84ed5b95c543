#pragma once
// WinIcon ("UIManager/GameUI/WinIcon"): the win panel's two columns of live-event buttons. It shows the
// buttons of the events running now, plays the progress of those the player takes part in, slides the
// columns in, and carries the panel's pooled particle effects.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/notify/Notification.h"

#include <string>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

class WinEventButton;
enum class WinEvent : std::int32_t;

/// The icon strip of the win panel.
class WinIcon : public engine::Component {
public:
    WinIcon() = default;
    WinIcon(const WinIcon& other);

    /// Shows the running events' buttons (and their progress) and parks the columns off screen.
    void InitIcons();
    /// Slides the columns in.
    void ShowIcons();
    /// Slides them out (nothing calls it).
    void HideIcons();

    /// Whether the event's icon test holds now.
    static bool IsEventShown(WinEvent event);
    /// Whether any of the eleven events' icon tests holds.
    static bool AnyEventShown();

    /// Template fields: "m_LeftSide", "m_RightSide" (paths below the strip).
    static void ReadTemplate(engine::TemplateReader& reader, WinIcon& icon);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    WinEventButton* FindButton(WinEvent event) const;
    void OnSailingRaceRefresh(const Notification& notification);

    std::string m_LeftPath = "Left";
    std::string m_RightPath = "Right";
    engine::Ref<engine::Transform> m_LeftSide;
    engine::Ref<engine::Transform> m_RightSide;
    NotificationDelegate m_SailingListener;
    bool m_Started = false;
};
