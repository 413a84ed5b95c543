/*
 * Converts the math types to and from JSON, mostly through two helpers: ReadNumbers copies a
 * checked list into a fixed array, and Numbers builds a list from floats. The list forms are read
 * into local storage first and assigned to out only once every entry has passed, so a bad list
 * leaves out as it was and sets error. A colour text is the exception: it is parsed straight into
 * out.
 */
#include "engine/json/JsonMath.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Reads a list of numbers of a length between minCount and the array size; missing ones stay 0.
template <std::size_t N>
bool ReadNumbers(const Json& j, std::array<float, N>& out, std::size_t minCount, std::string& error)
{
    // With minCount 2 and N 3, lists of 2 or 3 entries pass, while 1 or 4 fail.
    if (!j.is_array() || j.size() < minCount || j.size() > N) {
        // Equal bounds give "expected a list of 4 numbers"; 3 and 4 give "expected a list of 3 to
        // 4 numbers".
        error = "expected a list of " + std::to_string(minCount == N ? N : minCount) +
                (minCount == N ? "" : " to " + std::to_string(N)) + " numbers";
        return false;
    }
    // Runs over the list and not the array, so entries the list lacks keep whatever the caller put
    // there.
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            error = "entry " + std::to_string(i) + " is not a number";
            return false;
        }
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return true;
}

Json Numbers(std::initializer_list<float> values)
{
    Json array = Json::array();
    for (const float v : values) {
        // A value that is not finite becomes null here, and ReadNumbers does not accept null as a
        // number.
        array.push_back(FloatToJson(v));
    }
    return array;
}

} // namespace

bool JsonTraits<Vector2>::Read(const Json& j, Vector2& out, std::string& error)
{
    std::array<float, 2> v{};
    if (!ReadNumbers(j, v, 2, error)) {
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

Json JsonTraits<Vector2>::Write(const Vector2& v) { return Numbers({v.x, v.y}); }

bool JsonTraits<Vector3>::Read(const Json& j, Vector3& out, std::string& error)
{
    std::array<float, 3> v{};
    // A list of two leaves z at its initial 0, so [1, 2] reads as (1, 2, 0).
    if (!ReadNumbers(j, v, 2, error)) {
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

Json JsonTraits<Vector3>::Write(const Vector3& v) { return Numbers({v.x, v.y, v.z}); }

bool JsonTraits<Vector4>::Read(const Json& j, Vector4& out, std::string& error)
{
    std::array<float, 4> v{};
    if (!ReadNumbers(j, v, 4, error)) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Json JsonTraits<Vector4>::Write(const Vector4& v) { return Numbers({v.x, v.y, v.z, v.w}); }

bool JsonTraits<Quaternion>::Read(const Json& j, Quaternion& out, std::string& error)
{
    std::array<float, 4> v{};
    if (!ReadNumbers(j, v, 4, error)) {
        return false;
    }
    // The list need not have unit length, and the stored components can therefore differ from
    // those in the text.
    out = Quaternion::Normalize({v[0], v[1], v[2], v[3]});
    return true;
}

Json JsonTraits<Quaternion>::Write(const Quaternion& q) { return Numbers({q.x, q.y, q.z, q.w}); }

bool JsonTraits<Rect>::Read(const Json& j, Rect& out, std::string& error)
{
    std::array<float, 4> v{};
    if (!ReadNumbers(j, v, 4, error)) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Json JsonTraits<Rect>::Write(const Rect& r) { return Numbers({r.x, r.y, r.width, r.height}); }

bool JsonTraits<Color>::Read(const Json& j, Color& out, std::string& error)
{
    if (j.is_string()) {
        if (!ColorUtility::TryParseHtmlString(j.get<std::string>(), out)) {
            error = "\"" + j.get<std::string>() + "\" is not a colour";
            return false;
        }
        return true;
    }
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
    std::array<float, 4> v{0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadNumbers(j, v, 3, error)) {
        // Replaces the message from ReadNumbers, which does not mention that a text is accepted
        // too.
        error = "expected a colour text or a list of 3 or 4 numbers";
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Two hex digits per channel hold 256 steps, so a colour read from a number list may come back
// slightly rounded.
Json JsonTraits<Color>::Write(const Color& c) { return Json("#" + ColorUtility::ToHtmlStringRGBA(c)); }

bool JsonTraits<AnimationCurve>::Read(const Json& j, AnimationCurve& out, std::string& error)
{
    if (!j.is_array()) {
        error = "expected a list of keys [time, value, inTangent, outTangent]";
        return false;
    }
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::array<float, 4> v{};
        if (!ReadNumbers(j[i], v, 4, error)) {
            // Puts the key's index before the inner reason: a third key with three numbers gives
            // "key 2: expected a list of 4 numbers" and then the field names.
            error = "key " + std::to_string(i) + ": " + error + " [time, value, inTangent, outTangent]";
            return false;
        }
        keys.emplace_back(v[0], v[1], v[2], v[3]);
    }
    // Built only after every key has been read, so one bad key keeps the old curve.
    out = AnimationCurve(std::move(keys));
    return true;
}

Json JsonTraits<AnimationCurve>::Write(const AnimationCurve& curve)
{
    Json keys = Json::array();
    for (const Keyframe& key : curve.Keys()) {
        keys.push_back(Numbers({key.time, key.value, key.inTangent, key.outTangent}));
    }
    return keys;
}

} // namespace engine
