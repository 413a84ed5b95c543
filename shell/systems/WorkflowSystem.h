#pragma once
// The fifth system: the offer pop-ups shown one after another at the first home arrival of a run (the
// home sequence, at most three offers) and the shorter fail sequence (at most two), each entry with a
// daily cap. Counters of the current local day are saved as "Workflow_Home" and "Workflow_Fail"
// ("2027-3-5;RemoveAdGift#1|BeginnerGift#0|...", through EncryptSet) and read only on the same date.

#include "engine/arch/Architecture.h"
#include "engine/arch/Event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// An offer type of the sequences.
enum class WorkType : std::int32_t {
    RemoveAdGift = 0,
    BeginnerGift = 1,
    ContinuousGiftNew = 2,
    ContinuousGift = 3,
    PickOne = 4,
    LimitedTimePack = 5,
    GoldReserveFull = 6,
    FreeCoin = 7,
    GiftPack = 8,
};
std::string_view EnumName(WorkType type);
/// The type of a saved name or number; nothing for another text.
std::optional<WorkType> ParseWorkType(std::string_view text);

/// Where a sequence runs.
enum class SceneType : std::int32_t { Home = 0, Fail = 1 };

/// One entry of a sequence.
struct WorkInfo {
    WorkType Type = WorkType::RemoveAdGift;
    SceneType Scene = SceneType::Home;
    /// Times a day it may show.
    std::int32_t Frequency = 0;
    /// Times it showed on the current day.
    std::int32_t Counter = 0;
};

/// The work-flow system's interface (no operations).
class IWorkflowSystem : public engine::ISystem {};

class WorkflowSystem : public IWorkflowSystem {
public:
    static constexpr std::int32_t HomeSeqCounterMax = 3;
    static constexpr std::int32_t FailSeqCounterMax = 2;
    static constexpr const char* SaveKeyHome = "Workflow_Home";
    static constexpr const char* SaveKeyFail = "Workflow_Fail";

    void Init() override { OnInit(); }
    /// Builds both sequences with their saved counters, then listens to the four run events.
    void OnInit();

    void HomeSeqBegin();
    void HomeSeqNext();
    void FailSeqBegin();
    void FailSeqNext();

    const std::vector<WorkInfo>& HomeSeq() const { return mHomeSeq; }
    const std::vector<WorkInfo>& FailSeq() const { return mFailSeq; }

private:
    void RunHome();
    void RunFail();

    std::vector<WorkInfo> mHomeSeq;
    std::int32_t mHomeSeqCounter = 0;
    std::size_t mHomeSeqIdx = 0;
    std::vector<WorkInfo> mFailSeq;
    std::int32_t mFailSeqCounter = 0;
    std::size_t mFailSeqIdx = 0;
    bool mLimitTimePackShow = false;
    std::vector<engine::ScopedSubscription> m_Handlers;
};
