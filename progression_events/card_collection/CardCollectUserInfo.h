#pragma once
// CardCollectUserInfo: a small card of the player: own avatar ("Img_head"), name ("Text") and the number
// of passed levels ("Text_2"), filled before its first frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class TextGraphic;
} // namespace engine

class CardCollectUserInfo : public engine::Component {
public:
    CardCollectUserInfo() = default;
    CardCollectUserInfo(const CardCollectUserInfo& other) : engine::Component(other) {}

    engine::Ref<engine::Image> _headIcon;
    engine::Ref<engine::TextGraphic> _playerName;
    engine::Ref<engine::TextGraphic> _playerLevel;

protected:
    void Awake() override;
    void Start() override;
};
