#pragma once
// What the decoration screen's parts share: the tap sound and the home pager's controls, which do
// nothing while the home screen is not open.

namespace DecorationControls {

/// The button sound of a tap.
void Click();

namespace Home {
/// Lets the home pager scroll, or holds it.
void EnablePageScroll(bool on);
/// The home screen's lower bar up or down.
void ShowPageDownArea(bool up, bool withAnimation);
} // namespace Home

} // namespace DecorationControls
