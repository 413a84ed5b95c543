#pragma once
// JSON forms of the math types for records and templates: vectors and quaternions as number lists
// ([x, y, z]; a Vector3 also takes [x, y]), rectangles as [x, y, width, height], colours as an HTML
// text ("#RRGGBBAA", "red") or a list of 3 or 4 numbers in [0, 1], curves as a list of keys
// [[time, value, inTangent, outTangent], ...].

#include "engine/json/JsonRecord.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

template <>
struct JsonTraits<Vector2> {
    static bool Read(const Json& j, Vector2& out, std::string& error);
    static Json Write(const Vector2& v);
};

template <>
struct JsonTraits<Vector3> {
    static bool Read(const Json& j, Vector3& out, std::string& error);
    static Json Write(const Vector3& v);
};

template <>
struct JsonTraits<Vector4> {
    static bool Read(const Json& j, Vector4& out, std::string& error);
    static Json Write(const Vector4& v);
};

template <>
struct JsonTraits<Quaternion> {
    static bool Read(const Json& j, Quaternion& out, std::string& error);
    static Json Write(const Quaternion& q);
};

template <>
struct JsonTraits<Rect> {
    static bool Read(const Json& j, Rect& out, std::string& error);
    static Json Write(const Rect& r);
};

template <>
struct JsonTraits<Color> {
    static bool Read(const Json& j, Color& out, std::string& error);
    /// "#RRGGBBAA".
    static Json Write(const Color& c);
};

template <>
struct JsonTraits<AnimationCurve> {
    /// Keys in any order (the curve sorts them); an empty list is a curve without keys.
    static bool Read(const Json& j, AnimationCurve& out, std::string& error);
    static Json Write(const AnimationCurve& curve);
};

} // namespace engine
