#pragma once
// CardCollectButton: the collection's entry button on the home page ("CardCollectButton"). Its reminder
// dot shows until the player first opens the main screen in the period; a tap opens the main screen
// while the collection and its package are ready; it hides itself one second before the period ends.

#include "foundation/ui_base/ItemBase.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class Image;
} // namespace engine

class CardCollectButton : public ItemBase {
public:
    CardCollectButton() = default;
    CardCollectButton(const CardCollectButton& other) : ItemBase(other) {}

    void OnClick();

    engine::Ref<engine::Image> ReminderImage;
    std::int64_t TimeRemaining = 0;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};
