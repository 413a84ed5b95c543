#pragma once
// DailySignPanel ("UIManager/DailySign/DailySignPanel"): the daily sign-in dialog, one SignCell per day
// of the seven-day cycle. Tapping the claimable cell signs the day in through the profile, shows the
// day's reward in the reward list and closes the dialog at once (handing back to the home dialog queue
// when the queue opened it). The sign-in rules and the saved state are the profile's.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class TemplateReader;
class Transform;
} // namespace engine

/// What a template sets on a DailySignPanel (see ReadTemplate).
struct DailySignPanelFields {
    std::string m_BtnClosePath;
    std::string m_RootGiftsPath;

    bool operator==(const DailySignPanelFields&) const = default;
};

/// What a DailySignPanel binds and listens to while it runs; a copy starts without it.
struct DailySignPanelRuntime {
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Transform> rootGifts;
    bool m_Listening = false;
};

/// The daily sign-in dialog.
class DailySignPanel : public DialogBase,
                       private DailySignPanelFields,
                       private engine::RuntimeOnly<DailySignPanelRuntime> {
public:
    static constexpr const char* kPath = "UIManager/DailySign/DailySignPanel";

    DailySignPanel() = default;
    using Fields = DailySignPanelFields;
    DailySignPanel(const DailySignPanel& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Opens the dialog (one at a time); with checkNext its close hands back to the dialog queue.
    static void ShowView(bool checkNext);
    /// The open dialog, or null.
    static DailySignPanel* Instance() { return mInstance.Get(); }
    /// How often ShowView was asked in this run.
    static std::int32_t ShowCount() { return s_ShowCount; }

    /// Builds every day cell from the profile.
    void InitCell();
    /// A day was claimed: the cells again, then the close.
    void OnSignCollect();
    /// No hide animation: input off, destroyed at once, the close handling, then callback.
    void DoHide(std::function<void()> callback, bool force) override;

    static void ReadTemplate(engine::TemplateReader& reader, DailySignPanel& panel);

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    static inline engine::Ref<DailySignPanel> mInstance;
    static inline std::int32_t s_ShowCount = 0;
};
