/*
 * Turns the JSON text of a skeleton into a description that is handed out read-only. Parse runs
 * the section readers in order, because slots refer to bones by name and those names become list
 * indices while reading. Each reader returns false at its first fault and leaves a message naming
 * the place, which Parse logs before returning null, so a caller gets a complete description or
 * none. Missing sections and fields are not faults: they keep their defaults. The lookups
 * afterwards are linear scans over the finished lists.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

constexpr std::string_view kDefaultSkin = "default";

// Reads an optional number field; false (with the fault in `error`) when it is there but not a number.
bool ReadNumber(const Json& object, std::string_view key, const std::string& where, float& value, std::string& error)
{
    const Json* member = FindMember(object, key);
    if (member == nullptr) {
        // A missing field counts as success and leaves `value` untouched, so the caller's initial
        // value serves as the default.
        return true;
    }
    if (!member->is_number()) {
        error = where + "." + std::string(key) + " is not a number";
        return false;
    }
    value = member->get<float>();
    return true;
}

// Follows the same contract as ReadNumber: a missing field keeps its value, and one of the wrong
// type fails with its path in `error`.
bool ReadText(const Json& object, std::string_view key, const std::string& where, std::string& value,
              std::string& error)
{
    const Json* member = FindMember(object, key);
    if (member == nullptr) {
        return true;
    }
    if (!member->is_string()) {
        error = where + "." + std::string(key) + " is not a text";
        return false;
    }
    value = member->get<std::string>();
    return true;
}

// Needs the animation's final duration, against which the event's time is checked.
bool ReadEvent(const Json& json, const std::string& where, float duration, AnimationEvent& event, std::string& error)
{
    if (!json.is_object()) {
        error = where + " is not an object";
        return false;
    }
    float intValue = 0.f;
    // The chain stops at the first field that fails, so `error` describes that one.
    if (!ReadText(json, "name", where, event.name, error) || !ReadNumber(json, "time", where, event.time, error) ||
        !ReadNumber(json, "int", where, intValue, error) ||
        !ReadNumber(json, "float", where, event.floatValue, error) ||
        !ReadText(json, "string", where, event.stringValue, error)) {
        return false;
    }
    if (event.name.empty()) {
        error = where + " has no name";
        return false;
    }
    // Both ends are allowed: in an animation of 2 seconds an event at 0 or at 2 passes, and one at
    // 2.1 fails the whole description.
    if (event.time < 0.f || event.time > duration) {
        error = where + ".time lies outside the animation";
        return false;
    }
    // The number was read as a float, so a fraction is cut off toward zero: 2.7 becomes 2.
    event.intValue = static_cast<int>(intValue);
    return true;
}

// Reads the duration before the events because their times are checked against it. An animation
// without "events" is valid and has an empty list.
bool ReadAnimation(const std::string& name, const Json& json, SkeletonAnimationData& animation, std::string& error)
{
    const std::string where = "animations." + name;
    if (!json.is_object()) {
        error = where + " is not an object";
        return false;
    }
    animation.name = name;
    if (!ReadNumber(json, "duration", where, animation.duration, error)) {
        return false;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(animation.duration >= 0.f)) {
        error = where + ".duration is negative";
        return false;
    }
    const Json* events = FindMember(json, "events");
    if (events == nullptr) {
        return true;
    }
    if (!events->is_array()) {
        error = where + ".events is not a list";
        return false;
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        AnimationEvent event;
        // The index goes into the path, so a message can read "animations.walk.events[2].time lies
        // outside the animation".
        if (!ReadEvent((*events)[i], where + ".events[" + std::to_string(i) + "]", animation.duration, event, error)) {
            return false;
        }
        animation.events.push_back(std::move(event));
    }
    // Events may be listed in any order and end up sorted by time. The stable sort keeps those
    // with equal times in the order they were written.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

// Keeps the rule that a parent stands before its children, on which Skeleton's walk up the parent
// chain relies to end.
bool ReadBones(const Json& json, std::vector<SkeletonBoneData>& bones, std::string& error)
{
    if (!json.is_array()) {
        error = "bones is not a list";
        return false;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string where = "bones[" + std::to_string(i) + "]";
        const Json& item = json[i];
        if (!item.is_object()) {
            error = where + " is not an object";
            return false;
        }
        SkeletonBoneData bone;
        std::string parent;
        if (!ReadText(item, "name", where, bone.name, error) || !ReadText(item, "parent", where, parent, error) ||
            !ReadNumber(item, "x", where, bone.position.x, error) ||
            !ReadNumber(item, "y", where, bone.position.y, error)) {
            return false;
        }
        if (bone.name.empty()) {
            error = where + " has no name";
            return false;
        }
        if (!parent.empty()) {
            // Searches only the bones read so far. A bone naming itself or a later one is
            // therefore refused, and no cycle can form. Where names repeat, the first bone wins.
            const auto found =
                std::find_if(bones.begin(), bones.end(), [&](const SkeletonBoneData& b) { return b.name == parent; });
            if (found == bones.end()) {
                error = where + ".parent \"" + parent + "\" is not a bone listed before it";
                return false;
            }
            // The position in the list becomes the parent index: if "arm" is the third bone, its
            // children store 2. Bones must not be reordered after this.
            bone.parent = static_cast<int>(found - bones.begin());
        }
        bones.push_back(std::move(bone));
    }
    return true;
}

// Needs the finished bone list, since each slot's bone name is resolved to an index into it. Slots
// keep the order of the JSON list.
bool ReadSlots(const Json& json, const std::vector<SkeletonBoneData>& bones, std::vector<SkeletonSlotData>& slots,
               std::string& error)
{
    if (!json.is_array()) {
        error = "slots is not a list";
        return false;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string where = "slots[" + std::to_string(i) + "]";
        const Json& item = json[i];
        if (!item.is_object()) {
            error = where + " is not an object";
            return false;
        }
        SkeletonSlotData slot;
        std::string bone;
        std::string color;
        if (!ReadText(item, "name", where, slot.name, error) || !ReadText(item, "bone", where, bone, error) ||
            !ReadText(item, "attachment", where, slot.attachment, error) ||
            !ReadText(item, "color", where, color, error)) {
            return false;
        }
        if (slot.name.empty()) {
            error = where + " has no name";
            return false;
        }
        // A slot that names no bone keeps the default index of its data; a name that matches no
        // bone is a fault.
        if (!bone.empty()) {
            const auto found =
                std::find_if(bones.begin(), bones.end(), [&](const SkeletonBoneData& b) { return b.name == bone; });
            if (found == bones.end()) {
                error = where + ".bone \"" + bone + "\" is not a bone";
                return false;
            }
            slot.bone = static_cast<int>(found - bones.begin());
        }
        // An empty or missing colour keeps the slot's default, and only a text that does not parse
        // fails.
        if (!color.empty() && !ColorUtility::TryParseHtmlString(color, slot.color)) {
            error = where + ".color \"" + color + "\" is not a colour";
            return false;
        }
        slots.push_back(std::move(slot));
    }
    return true;
}

// Each of the four numbers is optional, and reading stops at the first that is not a number.
bool ReadBounds(const Json& json, Rect& bounds, std::string& error)
{
    if (!json.is_object()) {
        error = "bounds is not an object";
        return false;
    }
    return ReadNumber(json, "x", "bounds", bounds.x, error) && ReadNumber(json, "y", "bounds", bounds.y, error) &&
           ReadNumber(json, "width", "bounds", bounds.width, error) &&
           ReadNumber(json, "height", "bounds", bounds.height, error);
}

} // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view jsonText, std::string_view name)
{
    // Logs the reason under the description's name and gives null. Returning its result also
    // discards the half-filled data, so the early exits below need no cleanup.
    const auto fail = [&](const std::string& why) -> std::shared_ptr<const SkeletonData> {
        Log::Warning("[Skeleton] " + std::string(name) + ": " + why);
        return nullptr;
    };
    const JsonParseResult parsed = ParseJson(jsonText);
    if (!parsed) {
        return fail("not JSON: " + parsed.error);
    }
    if (!parsed.value.is_object()) {
        return fail("the description is not an object");
    }
    auto data = std::make_shared<SkeletonData>();
    data->m_Name = std::string(name);
    // Added before the list is read, so "default" exists even without a "skins" section and is the
    // first skin.
    data->m_Skins.emplace_back(kDefaultSkin);
    if (const Json* skins = FindMember(parsed.value, "skins")) {
        if (!skins->is_array()) {
            return fail("skins is not a list");
        }
        for (const Json& skin : *skins) {
            if (!skin.is_string()) {
                return fail("skins holds something that is not a name");
            }
            const std::string skinName = skin.get<std::string>();
            // Repeated names are dropped: ["red", "default", "red"] yields "default" and "red".
            if (!data->HasSkin(skinName)) {
                data->m_Skins.push_back(skinName);
            }
        }
    }
    std::string error;
    if (const Json* bones = FindMember(parsed.value, "bones")) {
        if (!ReadBones(*bones, data->m_Bones, error)) {
            return fail(error);
        }
    }
    // Guarantees at least one bone, so index 0 is valid. This has to come before the slots are
    // read, so that a slot may name "root" in a description that lists no bones.
    if (data->m_Bones.empty()) {
        data->m_Bones.push_back({"root", -1, Vector2::Zero()});
    }
    if (const Json* slots = FindMember(parsed.value, "slots")) {
        if (!ReadSlots(*slots, data->m_Bones, data->m_Slots, error)) {
            return fail(error);
        }
    }
    if (const Json* bounds = FindMember(parsed.value, "bounds")) {
        if (!ReadBounds(*bounds, data->m_Bounds, error)) {
            return fail(error);
        }
    }
    if (const Json* animations = FindMember(parsed.value, "animations")) {
        if (!animations->is_object()) {
            return fail("animations is not an object");
        }
        // The keys of the object are the animation names. One faulty animation rejects the whole
        // description.
        for (const auto& [animationName, json] : animations->items()) {
            SkeletonAnimationData animation;
            if (!ReadAnimation(animationName, json, animation, error)) {
                return fail(error);
            }
            data->m_Animations.push_back(std::move(animation));
        }
    }
    return data;
}

const std::string& SkeletonData::Name() const { return m_Name; }

// Gives null for an unknown name. The pointer leads into this description, so it is good only
// while the description lives.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const
{
    const auto found = std::find_if(m_Animations.begin(), m_Animations.end(),
                                    [&](const SkeletonAnimationData& animation) { return animation.name == name; });
    return found == m_Animations.end() ? nullptr : &*found;
}

const std::vector<SkeletonAnimationData>& SkeletonData::Animations() const { return m_Animations; }

// Compares exactly, including case; an empty name gets no special meaning here, unlike in
// Skeleton::SetSkin.
bool SkeletonData::HasSkin(std::string_view name) const
{
    return std::find(m_Skins.begin(), m_Skins.end(), name) != m_Skins.end();
}

const std::vector<std::string>& SkeletonData::Skins() const { return m_Skins; }

const std::vector<SkeletonBoneData>& SkeletonData::Bones() const { return m_Bones; }

// Gives the index of the first bone with that name, or -1. The index also fits Skeleton::BoneAt,
// because a pose copies the bones in this order.
int SkeletonData::FindBone(std::string_view name) const
{
    for (std::size_t i = 0; i < m_Bones.size(); ++i) {
        if (m_Bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::vector<SkeletonSlotData>& SkeletonData::Slots() const { return m_Slots; }

// The same scan for slots; the index matches the position in Skeleton::Slots, and -1 means no such
// slot.
int SkeletonData::FindSlot(std::string_view name) const
{
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        if (m_Slots[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Rect& SkeletonData::Bounds() const { return m_Bounds; }

} // namespace engine
