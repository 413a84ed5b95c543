/*
 * Fills the widgets that the task screens share: icons, reward badges, progress bars, times and
 * localised labels. The callers pass raw widget pointers, and the helpers skip null ones, so a
 * template may lack some parts. Widgets are reused between steps, which is why the helpers set
 * both the parts to show and the parts to hide. ShowStepReward picks the look of a step and builds
 * on the icon and badge helpers.
 */
#include "home/TaskViewTools.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "home/TaskManager.h"
#include "services/UserData.h"

namespace {

// ShowRewardBadge places the badge of this id at x = 0 instead of -2.
constexpr std::int32_t kUnlimitedLivesId = 99993;

// A missing sprite leaves the previous picture in place. Otherwise the image is resized to the
// sprite's own size, so a size set in the template does not last.
void SetSprite(engine::Image* image, std::shared_ptr<const engine::Sprite> sprite)
{
    if (image != nullptr && sprite) {
        image->SetSprite(std::move(sprite));
        image->SetNativeSize();
    }
}

void SetText(engine::GameObject* object, const std::string& text)
{
    if (engine::TextGraphic* label = object != nullptr ? object->GetComponent<engine::TextGraphic>() : nullptr) {
        label->SetText(text);
    }
}

} // namespace

void TaskViewTools::SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void TaskViewTools::ShowTaskIcon(engine::Image* image)
{
    SetSprite(image, SpritesTool::GetSpriteByName(TaskManager::Instance().TaskIcon(), kItemAtlas, false));
}

// Writes the count into one of two labels, "Txt" for plain amounts or "Infinite/Txt" for timed
// ones, and hides the other, so a reused badge does not show both.
void TaskViewTools::ShowRewardBadge(engine::GameObject* badge, std::int32_t id, std::int32_t count)
{
    if (badge == nullptr) {
        return;
    }
    const auto [text, timed] = UserData::GetItemNumTxt(id, count);
    engine::GameObject* plain = badge->Find("Txt");
    engine::GameObject* infinite = badge->Find("Infinite");
    SetShown(plain, !timed);
    SetShown(infinite, timed);
    SetText(timed ? badge->Find("Infinite/Txt") : plain, text);
    // Sets the sprite directly rather than through SetSprite, so the badge background keeps its
    // size from the template.
    if (auto* image = badge->GetComponent<engine::Image>()) {
        if (auto sprite = SpritesTool::GetSpriteByName(UserData::GetItemColor(id), kItemAtlas, false)) {
            image->SetSprite(std::move(sprite));
        }
    }
    engine::Transform& t = badge->GetTransform();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&t)) {
        // Only x is set, to a fixed value rather than an offset, so repeated calls do not make the
        // badge drift.
        rect->SetAnchoredPosition(engine::Vector2(id == kUnlimitedLivesId ? 0.0f : -2.0f, rect->AnchoredPosition().y));
    } else {
        const engine::Vector3 p = t.LocalPosition();
        t.SetLocalPosition(engine::Vector3(id == kUnlimitedLivesId ? 0.0f : -2.0f, p.y, p.z));
    }
}

// Chooses one of three looks, in this order: a box hides both the badge and the "ImgDouble" part;
// the task's own item uses the task icon with "ImgDouble"; any other item uses its sprite with the
// badge. Only the first reward of the step is looked at in the last two cases.
void TaskViewTools::ShowStepReward(engine::Transform* imgReward, TaskModel& step)
{
    if (imgReward == nullptr) {
        return;
    }
    auto* image = imgReward->GetGameObject().GetComponent<engine::Image>();
    engine::GameObject* badge = imgReward->GetGameObject().Find("Image");
    engine::GameObject* doubled = imgReward->GetGameObject().Find("ImgDouble");
    auto box = step.GetBoxSprite();
    // The choice rests on the Box name, not on the loaded sprite, so a box whose sprite is missing
    // still hides both count parts and keeps the old picture.
    if (!step.Box.empty()) {
        SetSprite(image, std::move(box));
        SetShown(badge, false);
        SetShown(doubled, false);
        return;
    }
    const auto [id, count] = step.GetFirstReward();
    if (id == TaskManager::kTaskItemId) {
        ShowTaskIcon(image);
        SetShown(badge, false);
        SetShown(doubled, true);
        if (doubled != nullptr) {
            SetText(doubled->Find("Txt"), UserData::GetItemNumTxt(id, count).first);
        }
        return;
    }
    SetSprite(image, UserData::GetItemSprite(id, true));
    SetShown(doubled, false);
    SetShown(badge, true);
    ShowRewardBadge(badge, id, count);
}

// A target of zero or less counts as full, which also avoids dividing by zero. The result is not
// clamped: 3 of 4 gives 0.75 and 6 of 4 gives 1.5.
float TaskViewTools::FillOf(std::int32_t collected, std::int32_t target)
{
    if (target <= 0) {
        return 1.0f;
    }
    return static_cast<float>(collected) / static_cast<float>(target);
}

std::string TaskViewTools::ProgressText(std::int32_t collected, std::int32_t target)
{
    return std::to_string(collected) + "/" + std::to_string(target);
}

void TaskViewTools::ShowProgress(engine::Image* fill, engine::TextGraphic* text, engine::Image* icon,
                                 std::int32_t collected, std::int32_t target)
{
    if (fill != nullptr) {
        fill->SetFillAmount(FillOf(collected, target));
    }
    if (text != nullptr) {
        text->SetText(ProgressText(collected, target));
    }
    ShowTaskIcon(icon);
}

void TaskViewTools::ShowTime(engine::TextGraphic* shortText, engine::TextGraphic* longText, std::int32_t seconds)
{
    const std::string text = StringTools::GetTimeStampFromSecond(seconds);
    // The formatted text itself decides the label: one containing ":" goes to longText, any other
    // to shortText. The label not chosen is hidden, so a countdown that changes format does not
    // leave its old text visible.
    const bool isLong = text.find(':') != std::string::npos;
    engine::TextGraphic* shown = isLong ? longText : shortText;
    engine::TextGraphic* hidden = isLong ? shortText : longText;
    if (hidden != nullptr) {
        hidden->GetGameObject().SetActive(false);
    }
    if (shown != nullptr) {
        shown->GetGameObject().SetActive(true);
        shown->SetText(text);
    }
}

std::string TaskViewTools::TextOr(const std::string& key, const std::string& fallback)
{
    std::string text = I18n::GetValue(key);
    return text.empty() ? fallback : text;
}

// Prefers the label's own I18nText component, which receives the key even when no translation
// exists. In that case, or without the component, the text is written directly, and the fallback
// fills in for an empty translation.
void TaskViewTools::ShowKey(engine::TextGraphic* label, const std::string& key, const std::string& fallback)
{
    if (label == nullptr) {
        return;
    }
    if (auto* localised = label->GetGameObject().GetComponent<I18nText>(); localised != nullptr && !key.empty()) {
        localised->SetKey(key);
        if (!I18n::GetValue(key).empty()) {
            return;
        }
    }
    // Runs after SetKey, so the fallback is the last text written to the label.
    label->SetText(TextOr(key, fallback));
}
