#pragma once
// WinIcon ("UIManager/GameUI/WinIcon"): the win panel's two columns of live-event buttons. It shows the
// buttons of the events running now, plays the progress of those the player takes part in, slides the
// columns in, and carries the panel's pooled particle effects.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/notify/Notification.h"

#include <string>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

class WinEventButton;
enum class WinEvent : std::int32_t;

/// What a template sets on a WinIcon (see ReadTemplate).
struct WinIconFields {
    std::string m_LeftPath = "Left";
    std::string m_RightPath = "Right";

    bool operator==(const WinIconFields&) const = default;
};

/// What a WinIcon keeps for itself while it runs; a copy starts without it.
struct WinIconOwnRuntime {
    engine::Ref<engine::Transform> m_LeftSide;
    engine::Ref<engine::Transform> m_RightSide;
    NotificationDelegate m_SailingListener;
};

/// The icon strip of the win panel.
class WinIcon : public engine::Component, private WinIconFields, private engine::RuntimeOnly<WinIconOwnRuntime> {
public:
    WinIcon() = default;
    using Fields = WinIconFields;
    WinIcon(const WinIcon& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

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
    // A member of its own: the component base has a flag of that name.
    engine::RuntimeOnly<bool> m_Started;
};
