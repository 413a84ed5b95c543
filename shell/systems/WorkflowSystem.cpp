/*
 * Steps through two fixed lists of offers, one offer per event, and sends a finish event when a
 * list has nothing more to show. Begin resets the position and count of a run, Next moves past the
 * entry shown last, and both hand over to RunHome or RunFail, which look for the next entry that
 * may show. Position and run count live only in memory, while the daily counters are saved after
 * each offer shown and read back in OnInit. A new run has to start with Begin, because Next resets
 * nothing.
 */
#include "shell/systems/WorkflowSystem.h"

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/text/Parse.h"
#include "foundation/tools/StringTools.h"
#include "home/WorkflowHelper.h"
#include "services/EncryptSet.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

#include <array>

namespace {

// The position of a name is the value of its WorkType: PickOne stands at 4, LimitedTimePack at 5.
// A new type needs its name at the matching place, or saved counters are written and read under
// the wrong name.
constexpr std::array<std::string_view, 9> kWorkTypeNames = {"RemoveAdGift",    "BeginnerGift", "ContinuousGiftNew",
                                                            "ContinuousGift",  "PickOne",      "LimitedTimePack",
                                                            "GoldReserveFull", "FreeCoin",     "GiftPack"};

/// Today's local date as saved: "2027-3-5", without leading zeros.
std::string SavedDate()
{
    const engine::DateTime today = engine::Clock::Now();
    return std::to_string(today.Year()) + "-" + std::to_string(today.Month()) + "-" + std::to_string(today.Day());
}

// Fills in the counters of entries already in the sequence, so the list has to be built first.
// Saved types that the sequence lacks are passed over, and entries the saved text lacks keep their
// 0.
void LoadCounters(std::vector<WorkInfo>& sequence, const char* key)
{
    const std::string saved = EncryptSet::GetString(key, "");
    if (saved.empty()) {
        return;
    }
    const auto parts = StringTools::getListFromString<std::string>(saved, ';');
    // Another day's counters (or a malformed value) leave today's at 0.
    if (parts.size() != 2 || parts[0] != SavedDate()) {
        return;
    }
    for (const std::string& item : StringTools::getListFromString<std::string>(parts[1], '|')) {
        const auto pair = StringTools::getListFromString<std::string>(item, '#');
        if (pair.size() != 2) {
            continue;
        }
        const std::optional<WorkType> type = ParseWorkType(pair[0]);
        if (!type) {
            continue;
        }
        for (WorkInfo& info : sequence) {
            if (info.Type == *type) {
                // A count that does not parse becomes 0, which gives the offer its full daily
                // allowance again.
                std::int32_t counter = 0;
                info.Counter = engine::TryParseInt(pair[1], counter) ? counter : 0;
                break;
            }
        }
    }
}

// Writes the whole sequence each time. After one pack in the fail list, the part behind the date
// is "LimitedTimePack#1|PickOne#0".
void SaveCounters(const std::vector<WorkInfo>& sequence, const char* key)
{
    std::string items;
    for (const WorkInfo& info : sequence) {
        if (!items.empty()) {
            items += '|';
        }
        items += std::string(EnumName(info.Type)) + "#" + std::to_string(info.Counter);
    }
    EncryptSet::SetString(key, SavedDate() + ";" + items);
}

} // namespace

std::string_view EnumName(WorkType type)
{
    // A negative value turns into a very large index here, so the one upper bound check covers it
    // too.
    const auto index = static_cast<std::size_t>(type);
    return index < kWorkTypeNames.size() ? kWorkTypeNames[index] : std::string_view("Unknown");
}

std::optional<WorkType> ParseWorkType(std::string_view text)
{
    // Names are tried before numbers: "PickOne" matches at index 4, while "4" matches no name and
    // gives the same type through the parse below.
    for (std::size_t i = 0; i < kWorkTypeNames.size(); ++i) {
        if (kWorkTypeNames[i] == text) {
            return static_cast<WorkType>(i);
        }
    }
    std::int32_t number = 0;
    if (engine::TryParseInt(text, number)) {
        // A number is the enumeration's value, defined or not.
        return static_cast<WorkType>(number);
    }
    return std::nullopt;
}

void WorkflowSystem::OnInit()
{
    mHomeSeq = {
        {WorkType::RemoveAdGift, SceneType::Home, 3, 0},      {WorkType::BeginnerGift, SceneType::Home, 3, 0},
        {WorkType::ContinuousGiftNew, SceneType::Home, 1, 0}, {WorkType::ContinuousGift, SceneType::Home, 1, 0},
        {WorkType::LimitedTimePack, SceneType::Home, 1, 0},   {WorkType::PickOne, SceneType::Home, 1, 0},
        {WorkType::GoldReserveFull, SceneType::Home, 1, 0},   {WorkType::FreeCoin, SceneType::Home, 1, 0},
        {WorkType::GiftPack, SceneType::Home, 1, 0},
    };
    LoadCounters(mHomeSeq, SaveKeyHome);
    mFailSeq = {{WorkType::LimitedTimePack, SceneType::Fail, 2, 0}, {WorkType::PickOne, SceneType::Fail, 2, 0}};
    LoadCounters(mFailSeq, SaveKeyFail);

    // The events are subscribed last, so a run cannot begin before the lists and their counters
    // are in place.
    AppArchitecture& a = AppArchitecture::Interface();
    m_Handlers.emplace_back(a.RegisterEvent<EvtWorkflowHomeSeqBegin>([this](const auto&) { HomeSeqBegin(); }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtWorkflowHomeSeqNext>([this](const auto&) { HomeSeqNext(); }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtWorkflowFailSeqBegin>([this](const auto&) { FailSeqBegin(); }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtWorkflowFailSeqNext>([this](const auto&) { FailSeqNext(); }));
}

void WorkflowSystem::HomeSeqBegin()
{
    mHomeSeqCounter = 0;
    mHomeSeqIdx = 0;
    RunHome();
}

void WorkflowSystem::HomeSeqNext()
{
    ++mHomeSeqIdx;
    RunHome();
}

// Shows at most one offer per call. The index stays on the entry shown, which is why HomeSeqNext
// advances it before calling again. When the run's maximum or the end of the list is reached, the
// finish event goes out instead.
void WorkflowSystem::RunHome()
{
    while (mHomeSeqCounter < HomeSeqCounterMax && mHomeSeqIdx < mHomeSeq.size()) {
        WorkInfo& info = mHomeSeq[mHomeSeqIdx];
        // The cap is tested first, so Run is not called for an entry used up today. An entry that
        // Run turns down costs neither a daily count nor one of the run's places.
        if (info.Counter < info.Frequency && WorkflowHelper::Run(info)) {
            ++mHomeSeqCounter;
            ++info.Counter;
            SaveCounters(mHomeSeq, SaveKeyHome);
            return;
        }
        ++mHomeSeqIdx;
    }
    AppArchitecture::Interface().SendEvent(EvtWorkflowHomeSeqFinish{});
}

void WorkflowSystem::FailSeqBegin()
{
    // The flag belongs to one run: a limited-time pack shown in an earlier fail run does not hold
    // back PickOne in this one.
    mLimitTimePackShow = false;
    mFailSeqCounter = 0;
    mFailSeqIdx = 0;
    RunFail();
}

void WorkflowSystem::FailSeqNext()
{
    ++mFailSeqIdx;
    RunFail();
}

void WorkflowSystem::RunFail()
{
    while (mFailSeqCounter < FailSeqCounterMax && mFailSeqIdx < mFailSeq.size()) {
        WorkInfo& info = mFailSeq[mFailSeqIdx];
        // PickOne is passed over once the limited-time pack has shown in the same run. With the
        // pack shown at index 0, the next event moves to 1, skips PickOne, reaches 2 and finishes.
        // If the pack is at its cap of 2 or Run refuses it, PickOne still gets its turn.
        if (info.Counter >= info.Frequency || (info.Type == WorkType::PickOne && mLimitTimePackShow) ||
            !WorkflowHelper::Run(info)) {
            ++mFailSeqIdx;
            continue;
        }
        ++mFailSeqCounter;
        ++info.Counter;
        SaveCounters(mFailSeq, SaveKeyFail);
        if (info.Type == WorkType::LimitedTimePack) {
            mLimitTimePackShow = true;
        }
        return;
    }
    AppArchitecture::Interface().SendEvent(EvtWorkflowFailSeqFinish{});
}
