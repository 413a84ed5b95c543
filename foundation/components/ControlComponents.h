#pragma once
// Registers the ring slider, the image and text effects and the side lists with the template reader.

/// "AnnularSlider", "ExtendImage", "ImageEx", "CircleTextEx", "FontBeat", "FontCurve", "HomeSiderList",
/// "SiderListRange" and "ScrollTabBarEx". Safe to call more than once.
void RegisterControlComponents();
