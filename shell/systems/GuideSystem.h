#pragma once
// The fourth system: which one-time guides the player has finished ("FinishedGuides" "1010|...",
// through EncryptSet) and the start of a guide's view; only the decoration guide has one.

#include "engine/arch/Architecture.h"
#include "engine/arch/Event.h"
#include "shell/systems/GuideType.h"

#include <array>
#include <vector>

/// The guide system's interface (no operations).
class IGuideSystem : public engine::ISystem {};

class GuideSystem : public IGuideSystem {
public:
    static constexpr const char* kSaveKey = "FinishedGuides";
    static constexpr std::array<GuideType, 10> SupportedGuides = {
        GuideType::LevelFirstMatch, GuideType::LevelComboTip, GuideType::PropMagnet, GuideType::PropBroom,
        GuideType::PropFan,         GuideType::PropFrozen,    GuideType::PropRocket, GuideType::PropClock,
        GuideType::PropFestoon,     GuideType::Decoration};

    void Init() override { OnInit(); }
    /// LoadGuide, then the handlers of check, start, finish and prepare.
    void OnInit();

    bool IsFinished(GuideType guide) const;
    const std::vector<GuideType>& FinishedGuides() const { return mFinishedGuides; }

private:
    void LoadGuide();
    void SaveGuide() const;

    std::vector<GuideType> mFinishedGuides;
    std::vector<engine::ScopedSubscription> m_Handlers;
};
