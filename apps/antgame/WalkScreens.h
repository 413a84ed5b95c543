#pragma once
// The screen walk's tables: the screens it opens (in order, per scene), the labels the game dims on
// purpose, and the findings the game is known to have until the work that mends them lands.

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
class Driver;
}

namespace screen_walk {

/// Where a screen is opened: over the first level (first launch) or over home (a later launch, at
/// level 21).
enum class WalkScene { Level, Home };

/// The walk's checks.
enum class Check { Picture, Untranslated, MissingText, Overflow, Overlap, Contrast, LoggedError, BrokenWord };
const char* CheckName(Check check);

/// One screen or dialog of the walk.
struct WalkScreen {
    /// Its name in the report and the PNG's.
    std::string name;
    WalkScene scene = WalkScene::Home;
    /// Opens it (the walk then lets it settle).
    std::function<void(engine::testing::Driver&)> open;
    /// The objects whose labels it checks, by path from a root ("UIManager/UIRootCanvas/Root/..." for
    /// screens, the scene's root for scene labels); the first is destroyed afterwards unless close is
    /// given.
    std::vector<std::string> roots;
    std::function<void(engine::testing::Driver&)> close;
    /// Seconds it is given to settle (its opening animation and the steps of its first seconds).
    float settleSeconds = 1.0f;
};

/// Every screen the walk opens, level screens first.
const std::vector<WalkScreen>& WalkScreens();

/// What the walk does not measure for one check, with the reason (the game dims a label on purpose, a
/// button takes taps only in a mode of its screen).
struct Exemption {
    Check check;
    /// A part of the label's or the button's path (from the UI root's "Root").
    std::string pathPart;
    /// Contrast: exempt only while the label's drawn alpha is at most this.
    float maxAlpha = 1.0f;
    std::string reason;
};
const std::vector<Exemption>& Exemptions();

/// A finding the game is known to have.
struct KnownFailure {
    Check check;
    /// The configurations it occurs in: "*" all, "!en" every language but English, a language code
    /// ("de"), or a full configuration ("en:720x1560").
    std::string configurations;
    /// The screen's name, or "*".
    std::string screen;
    /// What was found: the sprite name (picture), the template or English text (untranslated, missing
    /// text), the label's path (overflow, contrast) or the two buttons' paths joined by " & " (overlap),
    /// paths from the UI root's "Root".
    std::string key;
};
const std::vector<KnownFailure>& KnownFailures();

} // namespace screen_walk
