#pragma once
// Axis-aligned 2D rectangle by position (minimum corner) and size.

#include "engine/math/Vector2.h"

namespace engine {

/// A rectangle; width and height may be negative, as UI code sometimes makes them.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}
    Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
    {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float XMin() const;
    float XMax() const;
    float YMin() const;
    float YMax() const;
    Vector2 Position() const { return {x, y}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Min() const { return {XMin(), YMin()}; }
    Vector2 Max() const { return {XMax(), YMax()}; }

    /// True when the point lies inside (edges at the minimum included, at the maximum excluded).
    bool Contains(const Vector2& point) const;
    /// True when the two rectangles share an area.
    bool Overlaps(const Rect& other) const;
    /// This rectangle fitted to an aspect (width / height), shrinking the longer side about the pivot.
    Rect FittedToAspect(float aspect, const Vector2& pivot) const;

    bool operator==(const Rect& o) const = default;
};

} // namespace engine
