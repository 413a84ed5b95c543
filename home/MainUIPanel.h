#pragma once
// The home screen ("UIManager/MainUI/MainUIPanel"). This is its base form: it opens and closes with
// the home state, blocks input for 0.5 s at its first opening in the process and then starts the home
// offer run, runs the server exchange and the unused-resource collection, its home page makes the
// decoration-guide check, and its play button "FixedPage/BtnPlay" enters the current level. Its pages
// come with the home screen itself.

#include "foundation/ui_base/ItemBase.h"

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

/// The home page.
class MainUI_Home {
public:
    /// Sets the coin-reserve button up again.
    void OnInitGoldReserveBtn() {}
    /// Sets the lucky-wheel button up again.
    void OnInitTurnbaleBtn() {}
};

/// The ranks page.
class MainUI_Rank {
public:
    /// Shows the page's connection tip.
    void ShowConnectError() {}
};

/// The home screen.
class MainUIPanel : public ItemBase {
public:
    static constexpr const char* kTemplatePath = "UIManager/MainUI/MainUIPanel";
    /// The saved mark of the decoration guide (through EncryptSet).
    static constexpr const char* kDressGuideKey = "DressGuide";

    MainUIPanel() = default;
    // A copy binds its play button again when it wakes.
    MainUIPanel(const MainUIPanel& other) : ItemBase(other) {}

    /// The home screen, created on first use under the UI root; hidden while the scene is not home.
    static MainUIPanel& Instance();
    /// The open home screen, or null.
    static MainUIPanel* Existing();
    /// Closes the home screen if it exists.
    static void TryClose();

    /// Opens the home screen; isFirst blocks input and 0.5 s later enables it and starts the home
    /// offer run. Then the server exchange and the unused-resource collection.
    void InitMainUIPanel(bool isFirst);

    /// How often InitMainUIPanel ran on this screen, and its last isFirst.
    std::int32_t InitCount() const { return m_InitCount; }
    bool LastIsFirst() const { return m_LastIsFirst; }

    static void ReadTemplate(engine::TemplateReader&, MainUIPanel&) {}

    MainUI_Home* m_HomePage = nullptr;
    MainUI_Rank* m_RankPage = nullptr;

    /// The page shown: 0 shop, 1 areas, 2 home, 3 ranks; -1 until the pages exist.
    std::int32_t m_nShowingPage = -1;
    /// Where reward items fly on the home screen; none until the pages exist.
    engine::Ref<engine::Transform> m_ItemTargetPoint;
    /// The bottom bar's home button; none until the pages exist.
    engine::Transform* GetHomeBtn() const { return nullptr; }
    /// World positions of the home button and the trip-ball button; the zero vector until they exist.
    engine::Vector3 GetHomeBtnPos() const { return engine::Vector3(0.0f, 0.0f, 0.0f); }
    engine::Vector3 GetTripBallBtnPos() const { return engine::Vector3(0.0f, 0.0f, 0.0f); }

protected:
    void OnItemAwake() override;

private:
    /// The home page's decoration-guide check: the first time the player holds flowers.
    void CheckDecorationGuide();

    MainUI_Home m_Home;
    MainUI_Rank m_Rank;
    std::int32_t m_InitCount = 0;
    bool m_LastIsFirst = false;
    engine::ScopedSubscription m_Play;
    static inline engine::Ref<MainUIPanel> s_Instance;
};
