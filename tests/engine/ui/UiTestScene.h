#pragma once
// A screen for UI tests: a 720 x 1280 overlay canvas (one canvas unit per pixel) that takes taps,
// an event system, and helpers that place rectangles by their centre in screen pixels.

#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"
#include "engine/testing/Recorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

class UiScene : public ::testing::Test {
protected:
    UiScene()
        : canvas(engine::RectTransform::CreateObject("Canvas")),
          events(engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>())
    {
        canvas.GetGameObject().AddComponent<engine::Canvas>();
        canvas.GetGameObject().AddComponent<engine::GraphicRaycaster>();
    }

    /// A rectangle whose centre sits at a point of its parent measured from the parent's lower left.
    engine::RectTransform& Box(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                               engine::RectTransform* parent = nullptr)
    {
        engine::RectTransform& rect =
            engine::RectTransform::CreateObject(name, &(parent != nullptr ? *parent : canvas).GetGameObject());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return rect;
    }

    /// A rectangle that fills its parent.
    engine::RectTransform& Fill(const std::string& name, engine::RectTransform* parent = nullptr)
    {
        engine::RectTransform& rect =
            engine::RectTransform::CreateObject(name, &(parent != nullptr ? *parent : canvas).GetGameObject());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        return rect;
    }

    /// An image with a button whose clicks are recorded under its name.
    engine::Button& MakeButton(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                               engine::RectTransform* parent = nullptr)
    {
        engine::RectTransform& rect = Box(name, centre, size, parent);
        rect.GetGameObject().AddComponent<engine::Image>();
        engine::Button& button = rect.GetGameObject().AddComponent<engine::Button>();
        button.OnClick().Subscribe(rec.Callback(name));
        return button;
    }

    engine::testing::Driver driver;
    engine::testing::Recorder rec;
    engine::RectTransform& canvas;
    engine::EventSystem& events;
};

} // namespace uitest
