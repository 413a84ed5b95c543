#pragma once
// Where a finger goes to tap an object, and what a press at a screen point lands on: the one answer
// that the test driver and the game executable's scripted taps both use. A UI object is seen through
// its canvas; a scene object (its collider, else its renderer, else its position) through the main
// camera. Screen points are pixels with the origin at the bottom left.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

namespace TapTargets {

/// Whether a UI element under a press lets the press through to the scene objects behind it, as the
/// game's own scene input decides; an empty rule lets none through.
using SceneTapRule = std::function<bool(const GameObject& uiElement)>;

/// The screen point at the centre of the object: its rectangle seen through its canvas, else its
/// collider or renderer bounds (or its position) seen by the main camera; nothing when it has no way
/// onto the screen.
std::optional<Vector2> ScreenPointOf(const GameObject& object);

/// The screen rectangle the object covers: its rectangle through its canvas, else its collider or
/// renderer bounds through the main camera; nothing for an object without either.
std::optional<Rect> ScreenRectOf(const GameObject& object);

/// The object a press at the point lands on: the topmost UI element (or scene object of an event
/// camera), else what the main camera's ray meets first among the colliders; null for nothing.
GameObject* ObjectAt(const Vector2& screenPoint);

/// What a press at the point reaches among the scene objects: the first UI graphic above that the rule
/// does not let through, else what the main camera's ray meets first; null for nothing.
GameObject* SceneObjectAt(const Vector2& screenPoint, const SceneTapRule& rule);

/// A tap aimed at one object.
struct TapAim {
    /// Where the finger goes; nothing when the object has no way onto the screen.
    std::optional<Vector2> point;
    /// What the press lands on there (see ObjectAt and SceneObjectAt), or null.
    GameObject* hit = nullptr;
    /// The press lands on the object or inside it, and the object is active.
    bool landed = false;
};

/// Aims a tap at the object's centre: a UI object is hit as ObjectAt says, a scene object as
/// SceneObjectAt says with the rule.
TapAim Aim(const GameObject& target, const SceneTapRule& rule = {});

/// The warning for a tap on target (named as the caller named it) that did not land: "Tap on \"NAME\"
/// landed on \"HIT\"" (or on nothing); nothing when it landed.
std::optional<std::string> MissWarning(std::string_view name, const TapAim& aim);

/// An active object by path from a root, "Canvas/Frame/BtnClose", where any step may be NAME#N, the
/// N-th (from 1) active child of that name; a step without #N takes the first child of the name, as
/// GameObject::Find does. Null when nothing (active) is there or the path is malformed.
GameObject* FindActive(std::string_view path);

/// The path that FindActive reads back as the object: each step named NAME#N when an earlier active
/// sibling has the same name.
std::string TapPathOf(const GameObject& object);

} // namespace TapTargets
} // namespace engine
