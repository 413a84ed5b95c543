#pragma once
// The car-level editor's root screen. It owns the three panels (start, create, edit) and routes the
// editor notifications between them and to the play-test: a play request installs the record as a
// play-test, closes every screen, enters the level run and loads "GameScene". One instance at a time,
// made from the template "BlockEdit/BlockEditView" under the UI root.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BlockCreatePanel;
class BlockEditPanel;
class BlockStartPanel;
class Notification;

class BlockEditView : public engine::Component {
public:
    static constexpr const char* kPlaySceneName = "GameScene";
    static constexpr const char* kTemplatePath = "BlockEdit/BlockEditView";

    BlockEditView() = default;
    BlockEditView(const BlockEditView& other) : engine::Component(other) {}

    engine::Ref<BlockStartPanel> startPanel;
    engine::Ref<BlockCreatePanel> createPanel;
    engine::Ref<BlockEditPanel> editPanel;

    /// Makes the view from its template when there is none, then shows it.
    static void ShowView();
    static bool IsShow();
    static void ShowPanel();
    static void HidePanel();
    static BlockEditView* Instance() { return mInstance.Get(); }

    void HandleNoti(const Notification& notification);
    /// The play-test entry for a record (a std::shared_ptr<GameLevelConfig> or a GameLevelConfig).
    void OnPlayLevel(const Notification& notification);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Open(const Notification& notification);

    static inline engine::Ref<BlockEditView> mInstance;
};
