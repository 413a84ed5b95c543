/*
 * Keeps the list of finished guides and answers check, start and finish events from it. The list
 * is loaded before the handlers are registered, so no event is judged against an empty one.
 * Finishing always passes through EvtGuideFinish, whose handler here is the only place that adds a
 * guide and saves.
 */
#include "shell/systems/GuideSystem.h"

#include "foundation/tools/StringTools.h"
#include "services/EncryptSet.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/ui/Guide_Decoration.h"

#include <algorithm>
#include <string>

void GuideSystem::OnInit()
{
    LoadGuide();
    AppArchitecture& a = AppArchitecture::Interface();
    m_Handlers.emplace_back(a.RegisterEvent<EvtGuideCheck>([this](const EvtGuideCheck& e) {
        if (e.Guide == GuideType::None) {
            return;
        }
        // None in the answer means there is nothing to show; otherwise the asked guide comes back.
        AppArchitecture::Interface().SendEvent(EvtGuideCheckResult{IsFinished(e.Guide) ? GuideType::None : e.Guide});
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtGuideStart>([this](const EvtGuideStart& e) {
        const bool supported =
            std::find(SupportedGuides.begin(), SupportedGuides.end(), e.Guide) != SupportedGuides.end();
        if (!supported || IsFinished(e.Guide)) {
            // An unsupported kind is recorded as finished this way.
            AppArchitecture::Interface().SendEvent(EvtGuideFinish{e.Guide});
            return;
        }
        // Other supported guides get neither a view nor a finish event here; they stay unfinished
        // until someone sends EvtGuideFinish.
        if (e.Guide == GuideType::Decoration) {
            Guide_Decoration::Show(e.Trans);
        }
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtGuideFinish>([this](const EvtGuideFinish& e) {
        // A start request for a finished guide sends the finish event again, so this check keeps
        // the list free of duplicates and spares a save.
        if (e.Guide != GuideType::None && !IsFinished(e.Guide)) {
            mFinishedGuides.push_back(e.Guide);
            SaveGuide();
        }
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtGuidePrepare>([](const EvtGuidePrepare&) {}));
}

bool GuideSystem::IsFinished(GuideType guide) const
{
    return std::find(mFinishedGuides.begin(), mFinishedGuides.end(), guide) != mFinishedGuides.end();
}

void GuideSystem::LoadGuide()
{
    mFinishedGuides.clear();
    for (const std::int32_t id :
         StringTools::getListFromString<std::int32_t>(EncryptSet::GetString(kSaveKey, ""), '|')) {
        const auto guide = static_cast<GuideType>(id);
        // Drops zeros and repeats: "1010|0|1010" loads as one entry. An id outside the enum is
        // kept and written back by SaveGuide.
        if (id != 0 && !IsFinished(guide)) {
            mFinishedGuides.push_back(guide);
        }
    }
}

void GuideSystem::SaveGuide() const
{
    std::string text;
    for (const GuideType guide : mFinishedGuides) {
        if (!text.empty()) {
            text += '|';
        }
        text += std::to_string(static_cast<std::int32_t>(guide));
    }
    EncryptSet::SetString(kSaveKey, text);
}
