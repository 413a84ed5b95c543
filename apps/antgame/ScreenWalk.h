#pragma once
// The screen walk (antgame --walk-screens DIR): boots the game headless, opens every screen and dialog
// it has (the table in WalkScreens.cpp) in every language at 720x1280 and in English at 720x1560 and
// 1080x1920, lets each settle, writes one PNG per screen and checks what a player would see:
//  - a picture:    an image or sprite whose sprite name has no picture behind it;
//  - untranslated: in a language other than English, a label showing its template's text while that
//                  text holds a letter; or a text of the English table that the current table lacks;
//  - overflow:     a label whose laid-out text runs past its rectangle;
//  - overlap:      two buttons a tap can reach whose rectangles overlap, neither inside the other;
//  - contrast:     a label below 4.5:1 (3:1 for large text) against the frame drawn without it.
// Findings the game is known to have are listed in the table too (with the configurations they occur
// in); the walk fails on any other finding, and on a listed one that no longer occurs.
// With frame times asked for (--walk-frame-times N) it checks nothing: it draws every frame of each
// screen's opening, its settling and N frames more as the window draws them, and prints each screen's
// frame time against the 60 frames a second budget.

#include <filesystem>
#include <string>
#include <vector>

namespace screen_walk {

/// One language at one screen size.
struct WalkConfiguration {
    /// The language table's code: "en", "de", "jp", ...
    std::string language;
    int width = 720;
    int height = 1280;

    std::string Name() const;
};

struct WalkOptions {
    std::filesystem::path resources = "resources";
    /// Where the PNGs go, one folder per configuration (nothing is written when empty).
    std::filesystem::path outDir;
    /// Empty: every language at 720x1280, English at 720x1560 and 1080x1920.
    std::vector<WalkConfiguration> configurations;
    /// Only the screens whose names are listed (all when empty).
    std::vector<std::string> screens;
    /// Frames timed per screen after it settled; 0 walks with the checks instead.
    int timedFrames = 0;
    /// Threads the timed frames are drawn on.
    int timedThreads = 4;
};

/// The walk's default configurations.
std::vector<WalkConfiguration> DefaultConfigurations();
/// "de:720x1280" -> the configuration; false when it does not read.
bool ParseConfiguration(const std::string& text, WalkConfiguration& out);

/// Runs the walk, prints its findings and a summary; 0 when every finding is a listed one and every
/// listed one was found, 1 otherwise. Timing frames, it prints the times instead; 1 when a screen did
/// not open.
int RunScreenWalk(const WalkOptions& options);

} // namespace screen_walk
