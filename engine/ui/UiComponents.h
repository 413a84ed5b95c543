#pragma once
// Registers the UI toolkit under its template names and installs the reader of templates' "rect"
// blocks; also registers the render, physics and animation components that UI templates use. Call it (the program and
// screen tests do) before loading templates with UI objects.
//
// Names: "Canvas", "CanvasScaler", "GraphicRaycaster", "EventSystem", "PhysicsRaycaster",
// "Physics2DRaycaster", "Image", "RawImage", "Label", "RichLabel", "Outline", "FadeGroup", "Mask",
// "RectMask2D", "Button", "Toggle", "ToggleGroup", "Slider", "InputField", "ScrollRect", "EventTrigger",
// "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "LayoutElement", "ContentSizeFitter".

namespace engine {

/// Makes the UI components known to templates; safe to call more than once.
void RegisterUiComponents();

} // namespace engine
