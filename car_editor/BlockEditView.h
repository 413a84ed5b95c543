#pragma once
// The car-level editor's main view. This is its base form: what the level run relies on, the
// play-test entry. On the notification PlayLevel (10004, the level record as parameter) it installs
// the record as a play-test, closes every screen, enters the level run and loads "GameScene". The
// editor's panels come with the editor itself.

#include "engine/core/Component.h"

class Notification;

class BlockEditView : public engine::Component {
public:
    static constexpr const char* kPlaySceneName = "GameScene";

    /// The play-test entry for a record (a std::shared_ptr<GameLevelConfig> or a GameLevelConfig).
    void OnPlayLevel(const Notification& notification);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
