#pragma once
// Milestone and revenue events to the mobile-analytics service, which it also starts.

#include "engine/sdk/AdInfo.h"
#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

class FireBaseGameLogger : public Kestrel::Tools::Singleton<FireBaseGameLogger> {
public:
    static constexpr int mWathVideo = 20;
    static constexpr const char* kMapFinished = "map_finished";
    static constexpr const char* kMapId = "map_id";

    /// Starts the service once: collection on, sign-up method, user id, 30-minute sessions.
    void OnInit() override;
    /// The first level milestone reached and not yet sent.
    void LogLevel(std::int32_t level);
    /// A rewarded advert viewed.
    void LogReportWatch();
    /// Every displayed advert (only once started): the impression events and the revenue sum.
    void ReportedAd(const engine::sdk::AdInfo& info);
    void ReportVideo(const std::string& name, std::int32_t count);
    void ReportFireBaseLevel(const std::string& name, std::int32_t level);
    void LevelStart() {}
    void LevelFinished() {}
    void LevelFailed() {}

    bool firebaseInitialized() const { return m_State.firebaseInitialized; }
    /// Back to the state of a new process.
    void ResetForNewRun() { m_State = {}; }

private:
    friend class Kestrel::Tools::Singleton<FireBaseGameLogger>;
    FireBaseGameLogger() = default;

    void InitReportLevel();

    struct State {
        bool firebaseInitialized = false;
        bool mIsReported = false;
        bool levelFlags[6] = {};
    };
    State m_State;
};
