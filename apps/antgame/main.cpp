// The game executable: boots the game headless (the boot scene, the loading sequence, then the first
// level or home) and runs a number of frames at a fixed step, printing the final scene state; or runs
// one scene (--scene) on its own. It draws the frames asked for with --png into PNG files; with
// --window it plays in a desktop window with the mouse as the finger. --tap plays by script (UI and
// scene objects, or screen pixels), --dump-tree shows what can be tapped, --fake-node scripts a level
// run without the puzzle.
#include "ads_analytics/adverts/AdvertTestScenes.h"
#include "ant_view/game/AntGameScene.h"
#include "apps/antgame/ResourcesCheck.h"
#include "apps/antgame/ScreenWalk.h"
#include "apps/antgame/ServerOptions.h"
#include "apps/antgame/TapScript.h"
#include "apps/antgame/TerminalLog.h"
#include "apps/antgame/TreeDump.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PixelRenderDriver.h"
#include "engine/render/Screen.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Parse.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/WindowLoop.h"
#include "engine/window/WindowRenderDriver.h"
#include "shell/AppMain.h"
#include "shell/GameState.h"
#include "shell/scenes/ShellScenes.h"
#include "shell/testing/FakeGameplayNode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The shared random source's seed in a headless run.
constexpr std::uint32_t kHeadlessSeed = 20240601;

// Filled by ParseArguments, then read by main, RunInWindow and PngWriter. An option that was not
// given stays recognisable: an empty optional, an empty string or path, or a 0 that its parser
// does not accept as a typed value (size, scale, threads). A new option needs such a mark too if
// its default depends on the mode, as the thread count does.
struct Options {
    /// Headless: 1 when not given; in a window: until it closes.
    std::optional<int> frames;
    // Relative to the working directory, so a run from another folder needs --resources.
    std::filesystem::path resources = "resources";
    // Handed to the application as it stands, empty when --data was not given.
    std::filesystem::path data;
    std::filesystem::path streamingAssets;
    std::filesystem::path log;
    // Empty means the whole game boots. That also decides which resources main asks for, the
    // window's title and whether the final state line is printed.
    std::string scene;
    // Width and height are both 0 (not given) or both from 1 to 8192, since ParseSize lets nothing
    // else through. That is why main tests only the width before it sets the screen size.
    int width = 0;
    int height = 0;
    /// Frame number (from 1) -> PNG file.
    std::map<int, std::filesystem::path> pngs;
    // Ends the run before a scene is registered or loaded, and needs no resources folder.
    bool dumpPrefs = false;
    bool traceSdk = false;
    // Chooses between RunInWindow and the headless loop at the end of main.
    bool window = false;
    /// Window pixels per screen pixel; 0 fits the desktop.
    float scale = 0.0f;
    // Read only by RunInWindow; the headless loop has a fixed step in any case.
    bool fixedStep = false;
    /// Drawing threads; 0: four at most in a window, one otherwise.
    int threads = 0;
    /// The fake gameplay node's script, when asked for.
    std::optional<FakeGameplayNode::Script> fakeNode;
    /// The scripted taps, by frame.
    TapScript taps;
    /// Frames after which the object tree is printed.
    TreeDump trees;
    /// --server and --remote-config (ServerOptions.h).
    std::string server;
    std::filesystem::path remoteConfig;
    /// --environment: the run environment by name.
    std::string environment;
    /// The screen walk, when asked for (--walk-screens, --walk-config, --walk-only).
    std::optional<screen_walk::WalkOptions> walk;
};

// Goes to stderr, also for --help. After a wrong option main calls it once ParseArguments has
// printed the message that names the mistake. The text is the format string itself, so a percent
// sign added to it has to be doubled.
void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: antgame [--frames N] [--scene NAME] [--size WxH] [--png FRAME:FILE]... [--resources DIR]\n"
                 "               [--data DIR] [--streaming-assets DIR] [--log FILE] [--dump-prefs] [--trace-sdk]\n"
                 "               [--window [--scale S] [--fixed-step]] [--threads N]\n"
                 "               [--fake-node SCRIPT] [--tap PATH@FRAME | X,Y@FRAME]... [--dump-tree FRAME]...\n"
                 "               [--server URL] [--remote-config DIR] [--environment NAME]\n"
                 "  without --scene the game boots (the loading sequence, then the first level or home) and\n"
                 "  prints \"state=<state> scene=<scene>\" at exit\n"
                 "  --window          plays in a desktop window, the mouse as the finger, until it closes (or\n"
                 "                    --frames N); without a display set SDL_VIDEODRIVER=offscreen or use Xvfb\n"
                 "  --scale S         window pixels per screen pixel (by default the largest that fits the desktop)\n"
                 "  --fixed-step      every window frame advances the game by 1/60 s instead of the real time\n"
                 "  --threads N       threads frames are drawn on, 1 to 64 (window: min(4, cores); else 1)\n"
                 "  --png FRAME:FILE  writes the picture of frame FRAME (1 is the first) as PNG; repeatable; the run\n"
                 "                    lasts at least until the last frame asked for\n"
                 "  --size WxH        the screen's size in pixels (720x1280 by default)\n"
                 "  --scene NAME      runs that scene (a template under Scenes/ or a registered one) on its own\n"
                 "  --fake-node SCRIPT  adds a scripted gameplay node to \"AntGameScene\": comma-separated\n"
                 "                    move@N, start@N (a move; the first calls GameStart), win@N, deadlock@N\n"
                 "                    (frames from the node's start) and nostart\n"
                 "  --tap PATH@FRAME  taps the object at PATH (from a root: \"UIManager/UIRootCanvas/Root/...\"; a UI\n"
                 "                    object or a scene object such as a box) in frame FRAME (1 is the first);\n"
                 "                    a step NAME#N is the N-th active sibling of that name; warns when the tap\n"
                 "                    lands on another object; repeatable\n"
                 "  --tap X,Y@FRAME   taps the screen pixel X,Y (origin top left, as in the PNG) in frame FRAME\n"
                 "  --dump-tree FRAME after frame FRAME, prints every active object's path (as --tap reads it) with\n"
                 "                    the screen rectangle it covers (x,y wxh in PNG pixels); repeatable\n"
                 "  --streaming-assets DIR  the folder of the level editor's files (StreamingAssets under the\n"
                 "                    data folder by default)\n"
                 "  --dump-prefs      print every stored key of the data folder as key, type and value\n"
                 "                    (tab-separated, one a line, sorted by key) and exit\n"
                 "  --trace-sdk       on exit, print every call made of the outside-service SDKs, in order, one a\n"
                 "                    line: sdk.call and its arguments as JSON\n"
                 "  --server URL      points every server address the game reads at URL (http://host:port), each\n"
                 "                    keeping its path\n"
                 "  --remote-config DIR  stores the folder's remote configurations (<Type>.json) as a finished\n"
                 "                    pull would, then runs the pull's end once\n"
                 "  --environment NAME  the run environment: production (shipped), test or development; any\n"
                 "                    but production is debug mode, with the developer options overlay\n"
                 "  --walk-screens DIR  opens every screen and dialog, writes one PNG each under DIR and checks\n"
                 "                    them (docs/screens.md); exits 1 on a finding that is not listed\n"
                 "  --walk-config LANG:WxH  walks only this language and size (repeatable; by default every\n"
                 "                    language at 720x1280 and English at 720x1560 and 1080x1920)\n"
                 "  --walk-only NAME  walks only the screen of that name (repeatable)\n"
                 "  --walk-frame-times N  walks the screens (English at 720x1280 unless --walk-config) drawing\n"
                 "                    every frame as the window does, N frames more after each settles, on\n"
                 "                    --threads threads (4 by default); prints each screen's frame times\n");
}

// "720x1280" -> width, height.
bool ParseSize(std::string_view text, int& width, int& height)
{
    // The first x splits the text: in "720x1280" it is at 3, which leaves "720" and "1280".
    const std::size_t x = text.find('x');
    // The test for npos has to come first: without an x, x + 1 would wrap to 0 and the whole text
    // would be read as the height. The width may already be written when the height turns out
    // wrong, so the caller must not use either after false.
    return x != std::string_view::npos && engine::TryParseInt(text.substr(0, x), width) &&
           engine::TryParseInt(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 8192 &&
           height <= 8192;
}

// "3:demo.png" -> 3, "demo.png".
bool ParsePng(std::string_view text, Options& options)
{
    // Only the first colon splits, so the file name may hold more of them: "3:C:/demo.png" gives
    // frame 3 and "C:/demo.png".
    const std::size_t colon = text.find(':');
    int frame = 0;
    // The size test turns down an empty file name: in "3:" the colon is at 1, and 1 + 1 is not
    // below the length 2.
    if (colon == std::string_view::npos || colon + 1 >= text.size() ||
        !engine::TryParseInt(text.substr(0, colon), frame) || frame < 1) {
        return false;
    }
    // The frame is the map's key, so a second --png for the same frame replaces the first file.
    options.pngs[frame] = std::filesystem::path(std::string(text.substr(colon + 1)));
    return true;
}

// Goes through the arguments from left to right and stops at the first wrong one with a message
// and false; options may then be half filled, and main leaves with status 2. An option that takes
// a value reads it with argv[++i], which also moves the loop past it. When a plain option is
// repeated the last one counts, while pictures, taps, tree dumps, walk configurations and walk
// screens add up.
bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Guards each argv[++i] below. With "antgame --scene", argc is 2 and i is 1, so this is
        // false, the --scene branch is passed over and the last branch reports the option as
        // incomplete. A new option with a value must test it as well.
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            int frames = 0;
            // 0 is accepted: a headless run then draws no frame unless a picture, tap or tree dump
            // asks for one, and a window takes it as no limit.
            if (!engine::TryParseInt(argv[++i], frames) || frames < 0) {
                std::fprintf(stderr, "antgame: --frames takes a count of 0 or more\n");
                return false;
            }
            options.frames = frames;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--scale" && hasValue) {
            // The range is written as a negated "within", not as "below or above", so that NaN is
            // turned down too: each comparison with NaN is false, and the negation makes that an
            // error.
            if (!engine::TryParseFloat(argv[++i], options.scale) ||
                !(options.scale >= 0.1f && options.scale <= 16.0f)) {
                std::fprintf(stderr, "antgame: --scale takes a number from 0.1 to 16\n");
                return false;
            }
        } else if (arg == "--fixed-step") {
            options.fixedStep = true;
        } else if (arg == "--threads" && hasValue) {
            // 0 is not accepted, as it stands for "not given" and lets each mode choose its own
            // count.
            if (!engine::TryParseInt(argv[++i], options.threads) || options.threads < 1 || options.threads > 64) {
                std::fprintf(stderr, "antgame: --threads takes a count from 1 to 64\n");
                return false;
            }
        } else if (arg == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options.width, options.height)) {
                std::fprintf(stderr, "antgame: --size takes WIDTHxHEIGHT in pixels, each 1 to 8192\n");
                return false;
            }
        } else if (arg == "--png" && hasValue) {
            if (!ParsePng(argv[++i], options)) {
                std::fprintf(stderr, "antgame: --png takes FRAME:FILE with a frame number of 1 or more\n");
                return false;
            }
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.data = argv[++i];
        } else if (arg == "--streaming-assets" && hasValue) {
            options.streamingAssets = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options.log = argv[++i];
        } else if (arg == "--dump-prefs") {
            options.dumpPrefs = true;
        } else if (arg == "--trace-sdk") {
            options.traceSdk = true;
        } else if (arg == "--fake-node" && hasValue) {
            std::string error;
            options.fakeNode = FakeGameplayNode::ParseScript(argv[++i], &error);
            // An empty result means the script could not be read; error then goes into the
            // message.
            if (!options.fakeNode) {
                std::fprintf(stderr, "antgame: --fake-node: %s\n", error.c_str());
                return false;
            }
        } else if (arg == "--tap" && hasValue) {
            if (!options.taps.Add(argv[++i])) {
                std::fprintf(stderr, "antgame: --tap takes PATH@FRAME or X,Y@FRAME with a frame number of 1 or more\n");
                return false;
            }
        } else if (arg == "--dump-tree" && hasValue) {
            int frame = 0;
            if (!engine::TryParseInt(argv[++i], frame) || frame < 1) {
                std::fprintf(stderr, "antgame: --dump-tree takes a frame number of 1 or more\n");
                return false;
            }
            options.trees.Add(frame);
        } else if (arg == "--server" && hasValue) {
            options.server = argv[++i];
        } else if (arg == "--environment" && hasValue) {
            options.environment = argv[++i];
        } else if (arg == "--remote-config" && hasValue) {
            options.remoteConfig = argv[++i];
        } else if (arg == "--walk-screens" && hasValue) {
            // Each --walk option makes the walk if there is none yet and otherwise keeps what
            // earlier ones set, so their order does not matter: "--walk-only NAME --walk-screens
            // DIR" keeps the screen and adds the folder. Any one of them is enough to make main
            // walk the screens instead of playing.
            options.walk = options.walk.value_or(screen_walk::WalkOptions{});
            options.walk->outDir = argv[++i];
        } else if (arg == "--walk-config" && hasValue) {
            screen_walk::WalkConfiguration configuration;
            if (!screen_walk::ParseConfiguration(argv[++i], configuration)) {
                std::fprintf(stderr, "antgame: --walk-config takes LANG:WIDTHxHEIGHT (en, de, es, fr, in, jp, kr, "
                                     "pt, ru)\n");
                return false;
            }
            options.walk = options.walk.value_or(screen_walk::WalkOptions{});
            options.walk->configurations.push_back(configuration);
        } else if (arg == "--walk-only" && hasValue) {
            options.walk = options.walk.value_or(screen_walk::WalkOptions{});
            options.walk->screens.emplace_back(argv[++i]);
        } else if (arg == "--walk-frame-times" && hasValue) {
            options.walk = options.walk.value_or(screen_walk::WalkOptions{});
            if (!engine::TryParseInt(argv[++i], options.walk->timedFrames) || options.walk->timedFrames < 1 ||
                options.walk->timedFrames > 100000) {
                std::fprintf(stderr, "antgame: --walk-frame-times takes a count of frames from 1 to 100000\n");
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            // Leaves at once with status 0, before the application exists; arguments after --help
            // are not looked at.
            std::exit(0);
        } else {
            std::fprintf(stderr, "antgame: unknown or incomplete option \"%s\"\n", argv[i]);
            return false;
        }
    }
    return true;
}

// A stored text on one line: backslashes, tabs and line breaks written as escapes.
std::string OneLine(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // The backslash is doubled so that the escapes stay unambiguous: a stored line break
        // becomes \n, while a stored backslash followed by the letter n becomes \\n. Other bytes
        // pass unchanged, which keeps UTF-8 text whole, since none of the four characters can
        // occur inside a multi-byte sequence.
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Reads the stored entries and changes none. The application must exist by then, because it is
// what sets the data folder.
void DumpPrefs()
{
    for (const engine::PlayerPrefsEntry& entry : engine::PlayerPrefsEntries()) {
        std::string value;
        switch (entry.type) {
        case engine::PlayerPrefsType::Int: value = std::to_string(entry.intValue); break;
        case engine::PlayerPrefsType::Float: value = engine::ToString(entry.floatValue); break;
        case engine::PlayerPrefsType::String: value = OneLine(entry.stringValue); break;
        }
        // Key and text value both go through OneLine, so a line has exactly two tabs and one line
        // break whatever was stored, and a script can split it by them.
        const std::string line =
            OneLine(entry.key) + "\t" + std::string(engine::EnumName(entry.type)) + "\t" + value + "\n";
        // Written by length, so that a zero byte in a stored text does not cut the line short.
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

// The frames the render driver is to hand to PngWriter's handler. Both come from options.pngs, so
// the handler finds a file for each of them.
std::set<int> PngFrames(const Options& options)
{
    std::set<int> frames;
    for (const auto& [frame, file] : options.pngs) {
        frames.insert(frame);
    }
    return frames;
}

// The handler keeps references to options and written, so both must outlive its last call. written
// starts as true at the caller and is only ever set to false here: one failed file makes the exit
// status 1, even when later ones succeed.
engine::PixelRenderDriver::FrameHandler PngWriter(const Options& options, bool& written)
{
    return [&options, &written](int frame, const engine::Frame& picture) {
        // at() throws for a frame that is not in the map, so the driver must be given PngFrames of
        // these same options.
        const std::filesystem::path& file = options.pngs.at(frame);
        if (picture.WritePng(file)) {
            std::printf("antgame: frame %d written to %s\n", frame, file.string().c_str());
        } else {
            // The run goes on, so that the remaining pictures are still written.
            written = false;
        }
    };
}

// "state=Game scene=AntGameScene": the scene state of the booted game and the active scene.
void PrintFinalState(const engine::Application& app)
{
    const AppMain* main = AppMain::Instance();
    // Without an AppMain instance the state is printed as "none", and the line keeps its form for
    // whoever reads it.
    const std::string state = main != nullptr ? std::string(EnumName(main->CurrentState())) : std::string("none");
    std::printf("state=%s scene=%s\n", state.c_str(), app.ActiveSceneName().c_str());
}

// Called after the last frame, as it prints what the recorder has gathered up to then.
void PrintSdkTrace()
{
    for (const engine::sdk::SdkCall& call : engine::sdk::Sdks::Current().Recorder().Calls()) {
        std::printf("%s\n", call.Text().c_str());
    }
}

// Plays in a desktop window until it closes (or the frames asked for have run).
int RunInWindow(engine::Application& app, const Options& options)
{
    // hardware_concurrency may return 0 when the number is unknown; that counts as one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // 16 cores give 4 threads and 2 cores give 2, while --threads 8 gives 8 on either.
    engine::FrameRenderer::SetThreads(options.threads > 0 ? options.threads : std::min(4, cores));
    engine::DesktopWindow window;
    engine::DesktopWindowOptions windowOptions;
    windowOptions.title = options.scene.empty() ? "antgame" : "antgame - " + options.scene;
    windowOptions.scale = options.scale;
    // Takes the screen's current size, so main has to apply --size before it calls RunInWindow.
    if (!window.Open(windowOptions, engine::Screen::Width(), engine::Screen::Height())) {
        return 1;
    }
    // Declared ahead of the driver and the loop, since the driver's handler refers to it.
    bool written = true;
    auto driver = std::make_shared<engine::WindowRenderDriver>(PngFrames(options), PngWriter(options, written));
    engine::WindowLoopOptions loopOptions;
    loopOptions.fixedStep = options.fixedStep;
    // 0 stands for no limit here, unlike in the headless loop.
    loopOptions.frames = options.frames.value_or(0);
    // Only a limited run is lengthened: --frames 10 with --png 30:a.png runs 30 frames. Without a
    // limit the 0 must stay, or the window would close after the last picture. The map is sorted
    // by frame, so its last key is the highest.
    if (loopOptions.frames > 0 && !options.pngs.empty()) {
        loopOptions.frames = std::max(loopOptions.frames, options.pngs.rbegin()->first);
    }
    engine::WindowLoop loop(app, window, driver, loopOptions);
    engine::Log::Info(engine::Format("antgame: window of {0}x{1} at scale {2} ({3})", engine::Screen::Width(),
                                     engine::Screen::Height(), engine::ToString(window.Scale()), window.VideoDriver()));
    const int ran = loop.Run();
    loop.LogStats();
    engine::Log::Info(engine::Format("antgame: {0} frame(s), data in {1}", ran, app.DataDir().string()));
    if (options.traceSdk) {
        PrintSdkTrace();
    }
    // The state belongs to the booted game; a scene run on its own prints no such line.
    if (options.scene.empty()) {
        PrintFinalState(app);
    }
    return written ? 0 : 1;
}

} // namespace

// The steps build on each other: arguments, resources, the application, server options, scene
// registration, screen size, then the first scene and its frames. Returns 0 when all went well, 1
// when a picture could not be written or the window did not open, and 2 when the run could not
// start because of its arguments, resources, server options or scene name. The screen walk returns
// its own status.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    ShowPlainLogOnTerminal();
    // The second argument is true for a full boot and false for a single scene. --dump-prefs
    // ignores the result, so it works from any folder.
    if (const auto missing = MissingResources(options.resources, options.scene.empty());
        missing && !options.dumpPrefs) {
        std::fprintf(stderr, "antgame: %s; run from the repository root or name the folder with --resources DIR\n",
                     missing->c_str());
        return 2;
    }
    // Returns before this function makes an application. Of the other options only the resources
    // folder and the thread count are handed over, so --data, --size, --tap and the like have no
    // effect on a walk.
    if (options.walk) {
        engine::FrameRenderer::SetPrepareAhead(true); // the walk draws every screen
        options.walk->resources = options.resources;
        options.walk->timedThreads = options.threads > 0 ? options.threads : 4;
        return screen_walk::RunScreenWalk(*options.walk);
    }

    engine::ApplicationOptions appOptions;
    appOptions.resourcesDir = options.resources;
    appOptions.dataDir = options.data;
    appOptions.streamingAssetsDir = options.streamingAssets;
    appOptions.logFile = options.log;
    engine::Application app(appOptions);
    // Comes after the application, which opens the data folder, and before any scene is loaded, so
    // the keys are printed before the game's scenes can change them.
    if (options.dumpPrefs) {
        DumpPrefs();
        return 0;
    }
    // Has to come before the first scene loads, so that the game starts with these settings. It is
    // also called when all three are empty.
    if (!antgame::ApplyServerOptions(options.server, options.remoteConfig, options.environment)) {
        return 2;
    }
    app.SetTargetFrameRate(60);
    if (!options.window) {
        // Headless frames are a fixed step; a fixed seed of the shared random source as well makes one
        // tap script draw the same frames on every run.
        engine::Random::InitState(kHeadlessSeed);
    }
    // Scenes are registered before HasScene and LoadScene look for them by name. AntGameScene
    // comes after the shell's scenes, because it takes the place of one of them.
    RegisterGameComponents();
    RegisterAdvertTestScenes(app);
    RegisterShellScenes(app);
    // The puzzle's own scene in place of the shell's plain one (a fake node brings its own instead).
    AntGameScene::Register(app);
    // Declared outside the if, so that the subscription lasts until main returns; inside, it would
    // end before the first scene loads. Being declared after app, it is also destroyed before it.
    engine::ScopedSubscription fakeNode;
    if (options.fakeNode) {
        fakeNode = FakeGameplayNode::Install(app, *options.fakeNode);
    }
    // Done before the first scene loads and before RunInWindow reads the size for its window.
    if (options.width > 0) {
        engine::Screen::SetSize(options.width, options.height);
    }
    // A run that draws makes its planes now and reads the screens' pictures as they load, not in
    // their first frames.
    engine::FrameRenderer::SetPrepareAhead(options.window || !options.pngs.empty());
    if (!options.scene.empty()) {
        // A mistyped name ends the run here, before a frame has run.
        if (!app.HasScene(options.scene)) {
            std::fprintf(stderr, "antgame: no scene \"%s\"\n", options.scene.c_str());
            return 2;
        }
        app.LoadScene(options.scene);
    } else {
        app.LoadScene(kBootSceneName);
    }

    // Everything below is for headless runs: scripted taps and tree dumps are handled only by the
    // loop there.
    if (options.window) {
        return RunInWindow(app, options);
    }
    engine::FrameRenderer::SetThreads(options.threads > 0 ? options.threads : 1);

    // Drawing only when asked: without --png the headless driver stays.
    bool written = true;
    // The least number of frames; pictures, taps and tree dumps can only raise it. --frames 5 with
    // --png 12:a.png and a tap in frame 20 runs 21.
    int frames = options.frames.value_or(1);
    if (!options.pngs.empty()) {
        frames = std::max(frames, options.pngs.rbegin()->first);
        engine::AttachRenderDriver(
            app, std::make_shared<engine::PixelRenderDriver>(PngFrames(options), PngWriter(options, written)));
    }

    if (!options.taps.Empty()) {
        // One frame more than the last tap's own, so that the run does not end with the frame the
        // tap is queued for.
        frames = std::max(frames, options.taps.LastFrame() + 1);
    }
    // A tree is printed after its frame within the same round, so no extra frame is needed.
    frames = std::max(frames, options.trees.LastFrame());
    // 1/60 s at the rate set above. It is worked out once, so a change of the target rate during
    // the run does not alter the step.
    const float step = 1.0f / static_cast<float>(app.TargetFrameRate());
    int ran = 0;
    // ran counts finished frames from 0, while the options number them from 1, hence ran + 1. Taps
    // are queued before the tick that is to handle them, and the tree is printed after it, so a
    // dump of the same frame shows the state the tick left. A request to quit ends the loop before
    // the next frame.
    for (; ran < frames && !app.QuitRequested(); ++ran) {
        options.taps.QueueFrame(ran + 1);
        app.Tick(step);
        options.trees.AfterFrame(ran + 1);
    }
    // ran can be below frames when the game asked to quit.
    engine::Log::Info(engine::Format("antgame: {0} frame(s), data in {1}", ran, app.DataDir().string()));
    if (options.traceSdk) {
        PrintSdkTrace();
    }
    if (options.scene.empty()) {
        PrintFinalState(app);
    }
    return written ? 0 : 1;
}
