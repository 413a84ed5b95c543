#pragma once
// The entry icons of the offer events on the home page and the win strip: each shows its event's time
// left ("background/time bg/time text", endTime - clock - 1) and a red dot ("background/remind"), and a
// tap opens its event's screen. The "+N" over "popStarImg" and "ExpText" plays on a gain.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Label;
} // namespace engine

/// What the five icons share.
class OfferEventButton : public ItemBase {
public:
    engine::Ref<engine::Image> ReminderImage;
    engine::Ref<engine::Label> TimeText;
    std::int64_t TimeRemaining = 0;

protected:
    OfferEventButton() = default;
    OfferEventButton(const OfferEventButton& other) : ItemBase(other) {}

    /// Binds the dot and the time label, and a tap to OnClick.
    void OnItemStart() override;
    virtual void OnClick() = 0;
    void ShowTime(std::int64_t endTime);
    void ShowReminder(bool shown);
    /// The "+value" rising over the icon after its pop.
    void PlayGain(std::int32_t value);
};

class GiftPackButton : public OfferEventButton {
public:
    GiftPackButton() = default;
    GiftPackButton(const GiftPackButton& other) : OfferEventButton(other) {}
    void PlayExpAni(std::int32_t value) { PlayGain(value); }
    /// Opens the pack only online.
    void OnClick() override;

protected:
    void OneSecondExecute() override;
};

class ThreeBoxButton : public OfferEventButton {
public:
    ThreeBoxButton() = default;
    ThreeBoxButton(const ThreeBoxButton& other) : OfferEventButton(other) {}
    /// The win strip's pop; the icon refreshes when it ends.
    void PlayExpAni();
    void Refresh();
    void OnClick() override;
    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

    engine::Ref<engine::Image> m_Progress;

protected:
    void OnItemStart() override;
    void OneSecondExecute() override;
};

class ContinuousGiftButton : public OfferEventButton {
public:
    ContinuousGiftButton() = default;
    ContinuousGiftButton(const ContinuousGiftButton& other) : OfferEventButton(other) {}
    void OnClick() override;

protected:
    void OneSecondExecute() override;
};

class ContinuousGiftVerticalButton : public OfferEventButton {
public:
    ContinuousGiftVerticalButton() = default;
    ContinuousGiftVerticalButton(const ContinuousGiftVerticalButton& other) : OfferEventButton(other) {}
    void OnClick() override;

protected:
    void OneSecondExecute() override;
};

class ConvertStoreButton : public OfferEventButton {
public:
    ConvertStoreButton() = default;
    ConvertStoreButton(const ConvertStoreButton& other) : OfferEventButton(other) {}
    /// The win strip's gain of the level's pending tokens.
    void PlayExpAni(std::int32_t value) { PlayGain(value); }
    /// Opens the store only online.
    void OnClick() override;
    void ReminderImageState();
    void UpdateTimerText();
    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& /*notification*/) override {}

protected:
    void OneSecondExecute() override;
};
