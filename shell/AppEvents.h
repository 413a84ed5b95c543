#pragma once
// Event records of the application's event channel: the global tick and the prop changes, the scene
// states and level entry, the level reports, the offer work-flows, the guides and the effects.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "shell/systems/GuideType.h"

#include <cstdint>
#include <string>

/// The global tick: sent once at least 0.1 s of frame time has gathered, with the real seconds since
/// the previous tick.
struct EvtGlobalRealtimeUpdate {
    float DeltaTime = 0.0f;
};

/// A timed prop was granted: PropID gets Seconds more time.
struct EvtInfinitePropGet {
    std::int32_t PropID = 0;
    std::int32_t Seconds = 0;
};

/// The count of an in-level prop changed.
struct EvtPropChange {
    std::int32_t PropId = 0;
    std::int32_t Count = 0;
};

// ----- scene states and the level entry -----

/// The loading panel has completed: EnterGame on the first launch of the installation.
struct EvtLaunchFinish {
    bool EnterGame = false;
};

/// A normal entry has set a level run up.
struct EvtEnterLevelResult {
    bool Success = false;
    bool Debug = false;
};

/// A normal run was left for home.
struct EvtHomeScene {};

/// Forwarded by the home state as EvtPreloadLevel.
struct EvtPreviewLevel {
    std::int32_t Level = 0;
};

/// Forwarded by the home state as EvtEnterLevel.
struct EvtPlayLevel {
    std::int32_t Level = 0;
};

struct EvtPreloadLevel {
    std::int32_t Level = 0;
};

struct EvtEnterLevel {
    std::int32_t Level = 0;
    bool Debug = false;
    bool Edit = false;
};

/// A timed prop's seconds after a whole-second step of the countdown.
struct EvtInfinitePropRefresh {
    std::int32_t PropID = 0;
    std::int32_t Seconds = 0;
};

// ----- level reports -----

struct EvtReportLevelStart {};
struct EvtReportLevelSuccess {};
struct EvtReportLevelFail {
    std::string Reason;
};
struct EvtReportLevelRevieveWindows {
    std::string Reason;
};
struct EvtReportLevelRevieve {
    std::string Reason;
};
/// A named screen event (the in-level shop's advert button).
struct EvtReportUIEvent {
    std::string Name;
};

// ----- offer work-flows -----

struct EvtWorkflowHomeSeqBegin {};
struct EvtWorkflowHomeSeqNext {};
struct EvtWorkflowFailSeqBegin {};
struct EvtWorkflowFailSeqNext {};
struct EvtWorkflowHomeSeqFinish {};
struct EvtWorkflowFailSeqFinish {};

// ----- guides -----

struct EvtGuideStart {
    GuideType Guide = GuideType::None;
    engine::Ref<engine::Transform> Trans;
};
struct EvtGuideFinish {
    GuideType Guide = GuideType::None;
};
struct EvtGuideCheck {
    GuideType Guide = GuideType::None;
};
struct EvtGuideCheckResult {
    GuideType Guide = GuideType::None;
};
struct EvtGuidePrepare {
    GuideType Guide = GuideType::None;
    engine::Ref<engine::Transform> Trans;
};

// ----- effects and props -----

/// The pooled particle kinds; their values belong to the particle effects.
enum class ParticleEffects : std::int32_t;

struct EvtEffectParticle {
    ParticleEffects Type{};
    engine::Vector3 Pos;
};

/// The prop-unlock dialog closed: the HUD flies the prop in.
struct EvtPlayAddPropAni {
    std::int32_t PropId = 0;
};

// ----- records declared and used nowhere (kept as the vocabulary has them) -----

enum class PauseCloseType : std::int32_t { Normal = 0, Home = 1 };
enum class QuitTipCloseType : std::int32_t { Stay = 0, Quit = 1 };
enum class WinCloseType : std::int32_t { Home = 0, Continue = 1 };
enum class ReviveCloseType : std::int32_t {
    None = 0,
    ReviveAdAddTime = 1,
    ReviveGoldAddTime = 2,
    ReviveAdClearSlots = 3,
    ReviveGoldClearSlots = 4,
    RemoveBomb = 5,
};
enum class LoseCloseType : std::int32_t { Home = 0, Continue = 1 };
enum class GameResult : std::int32_t;

struct EvtGamePause {};
struct EvtGameResume {};
struct EvtGameNextLevel {};
struct EvtGameGoalInfoChange {};
struct EvtLevelFail {};
struct EvtLevelSuccess {};
struct EvtBoardFull {};
struct EvtEffectPropFestoonRelease {};
struct EvtGameReviveAddTime {
    bool IsAd = false;
};
struct EvtGameReviveClearSlots {
    bool IsAd = false;
};
struct EvtPauseViewClosed {
    PauseCloseType Type = PauseCloseType::Normal;
};
struct EvtQuitTipViewClosed {
    QuitTipCloseType CloseType = QuitTipCloseType::Stay;
};
struct EvtShowGameWinView {
    std::int32_t Level = 0;
    std::int32_t Score = 0;
    bool BackHome = false;
};
struct EvtGameWinViewClosed {
    WinCloseType Type = WinCloseType::Home;
};
struct EvtShowGameReviveView {
    GameResult LoseType{};
};
struct EvtGameReviveViewClosed {
    ReviveCloseType Type = ReviveCloseType::None;
};
struct EvtGameLoseViewClosed {
    LoseCloseType Type = LoseCloseType::Home;
};
struct EvtPropUseReq {
    std::int32_t PropId = 0;
    bool IsFree = false;
};
struct EvtPropUseSuccess {
    std::int32_t PropId = 0;
    bool IsFree = false;
};
struct EvtPropUseDone {
    std::int32_t PropId = 0;
    std::int32_t ProValue = 0;
    bool IsFree = false;
};
struct EvtEffectAddTime {
    engine::Vector3 StartPos;
    engine::Vector3 EndPos;
};
struct EvtPreloadLevelResult {
    bool Success = false;
};
struct EvtGlobalUpdate {
    float DeltaTime = 0.0f;
};
