/*
 * Boots the game in a test driver, opens its screens one after another and reports either what
 * looks wrong on them or how long their frames take. RunScreenWalk picks the mode; both modes go
 * through WalkConfigurationScreens, which launches the game twice on one data folder, first for
 * the level's screens and then for home's. WalkScene opens, settles, checks or times, and closes
 * each wanted screen. WalkOne then compares the findings with the list of known failures in both
 * directions, so a new finding and an outdated row both fail the walk.
 */
#include "apps/antgame/ScreenWalk.h"

#include "apps/antgame/WalkScreens.h"

#include "ant_view/game/AntGameScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Frame.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PixelRenderDriver.h"
#include "engine/render/RenderCounters.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Driver.h"
#include "engine/testing/ScreenChecks.h"
#include "engine/text/Parse.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/window/WindowRenderDriver.h"
#include "foundation/ui_base/DialogBase.h"
#include "home/I18n.h"
#include "home/MainUIPanel.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "shell/AppMain.h"
#include "shell/GameState.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/scenes/ShellScenes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

namespace screen_walk {

namespace {

namespace Checks = engine::testing::ScreenChecks;

// The trailing slash lets Relative cut the prefix in one piece; the code that looks up the root
// object itself drops that last character.
constexpr std::string_view kUiRoot = "UIManager/UIRootCanvas/Root/";

// The codes also name the language tables' files and appear in configuration names, so changing
// one affects the files read, the output folders and the patterns of the known failures.
const std::vector<std::pair<std::string, LanguageType>>& Languages()
{
    static const std::vector<std::pair<std::string, LanguageType>> languages = {
        {"en", LanguageType::EN}, {"de", LanguageType::DE}, {"es", LanguageType::ES},
        {"fr", LanguageType::FR}, {"in", LanguageType::IN}, {"jp", LanguageType::JP},
        {"kr", LanguageType::KR}, {"pt", LanguageType::PT}, {"ru", LanguageType::RU}};
    return languages;
}

std::optional<LanguageType> LanguageOf(const std::string& code)
{
    for (const auto& [name, type] : Languages()) {
        if (name == code) {
            return type;
        }
    }
    return std::nullopt;
}

// Matches identifies a finding by check, screen and key. The detail is for the reader alone, so
// measured values that may vary belong there and not in the key.
struct Finding {
    Check check;
    std::string screen;
    std::string key;
    std::string detail;
};

/// A frame's time at 60 frames a second.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

/// One screen's timed frames, in milliseconds.
struct FrameTimes {
    std::string screen;
    /// From the end of one render step to the end of the next: the whole frame but the present.
    std::vector<double> frameMs;
    // A frame the window did not draw is recorded as 0, which keeps the lists the same length but
    // lowers the mean.
    std::vector<double> drawMs;
    /// What of the frame went to reading pictures or waiting for them.
    std::vector<double> pictureMs;
    /// The game thread's processor time in the frame (its tick and the draw's recording): what the
    /// frame asks of it, apart from the machine's other load.
    std::vector<double> cpuMs;
};

/// The calling thread's processor time so far.
double ThreadCpuMilliseconds()
{
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    // 2 seconds and 500,000,000 nanoseconds give 2000 + 500 = 2500 milliseconds.
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

/// While a screen is timed, draws every frame as the window does and records its times; draws nothing
/// otherwise.
class FrameTimer : public engine::RenderDriver {
public:
    using Clock = std::chrono::steady_clock;

    // Takes the starting values that the first frame is measured against. WalkScene calls it
    // before opening the screen, so the first frame includes the cost of opening. The times are
    // kept by pointer and must stay where they are until End; the vector that holds them grows
    // again only after that.
    void Begin(FrameTimes& times)
    {
        m_Times = &times;
        m_PictureMs = engine::TextureCache::Get().ReadMilliseconds();
        m_CpuMs = ThreadCpuMilliseconds();
        m_Last = Clock::now();
    }
    void End() { m_Times = nullptr; }

    // The picture and processor clocks are running totals, so each frame stores the difference
    // from the last reading and then moves the reading on. The end time is taken right after the
    // draw, which means the bookkeeping below it counts towards the next frame.
    void RenderFrame(engine::Application& app) override
    {
        if (m_Times == nullptr) {
            return;
        }
        m_Window.RenderFrame(app);
        const Clock::time_point now = Clock::now();
        m_Times->frameMs.push_back(std::chrono::duration<double, std::milli>(now - m_Last).count());
        m_Times->drawMs.push_back(m_Window.DrewLastFrame() ? m_Window.LastDrawMilliseconds() : 0.0);
        const double pictureMs = engine::TextureCache::Get().ReadMilliseconds();
        m_Times->pictureMs.push_back(pictureMs - m_PictureMs);
        m_PictureMs = pictureMs;
        const double cpuMs = ThreadCpuMilliseconds();
        m_Times->cpuMs.push_back(cpuMs - m_CpuMs);
        m_CpuMs = cpuMs;
        m_Last = now;
    }

private:
    engine::WindowRenderDriver m_Window;
    FrameTimes* m_Times = nullptr;
    double m_PictureMs = 0.0;
    double m_CpuMs = 0.0;
    Clock::time_point m_Last;
};

/// The timed walk's state: the timer of the booted game and what it measured.
struct Timing {
    // The frames stepped after a screen has settled. The frames of its opening and settling are
    // timed as well, so a screen's row shows more than this number.
    int frames = 0;
    int threads = 4;
    std::shared_ptr<FrameTimer> timer;
    std::vector<FrameTimes> screens;
};

// "UIManager/UIRootCanvas/Root/Shop/Title" becomes "Shop/Title"; a path that does not start at the
// UI root comes back whole.
std::string Relative(const std::string& path)
{
    return path.rfind(kUiRoot, 0) == 0 ? path.substr(kUiRoot.size()) : path;
}

/// The values of a language table ("Configs/Language/<code>.json").
std::set<std::string> TableTexts(const std::filesystem::path& resources, const std::string& code)
{
    std::set<std::string> texts;
    std::ifstream stream(resources / "Configs" / "Language" / (code + ".json"));
    // Parsing without exceptions turns a missing or broken file into a value that is no object,
    // and so into an empty set. With an empty English set CheckScreen reports no missing texts.
    const nlohmann::json table = nlohmann::json::parse(stream, nullptr, false);
    if (table.is_object()) {
        for (const auto& [key, value] : table.items()) {
            if (value.is_string()) {
                texts.insert(value.get<std::string>());
            }
        }
    }
    return texts;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // Text of blanks alone has no first position, and the test for it keeps the subtraction from
    // running on npos. For "  a b " first is 2 and last is 4, which gives the 3 characters "a b".
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

/// The game as antgame sets it up: its components and its scenes.
void Prepare(engine::Application& app)
{
    app.SetTargetFrameRate(60);
    RegisterGameComponents();
    RegisterShellScenes(app);
    AntGameScene::Register(app);
}

/// Boots the game on a data folder and runs until it reaches the state it enters (the first level on
/// a first launch, home afterwards).
std::unique_ptr<engine::testing::Driver> Boot(const WalkOptions& options, const WalkConfiguration& configuration,
                                              const std::filesystem::path& data, SceneState until)
{
    engine::testing::DriverOptions driverOptions;
    driverOptions.resourcesDir = options.resources;
    driverOptions.dataDir = data;
    auto driver = std::make_unique<engine::testing::Driver>(driverOptions);
    Prepare(driver->App());
    driver->SetScreenSize(configuration.width, configuration.height);
    // The components and scenes are registered and the screen has its size before the first scene
    // loads, so the boot already runs at the configuration's size.
    driver->App().LoadScene(kBootSceneName);
    const bool reached = driver->StepUntil(
        [until] { return AppMain::Instance() != nullptr && AppMain::Instance()->CurrentState() == until; }, 1200);
    // A state that was not reached is only a warning; the driver is returned all the same and the
    // caller walks whatever is loaded.
    if (!reached) {
        engine::Log::Warning("walk: the game did not reach " + std::string(EnumName(until)));
    }
    return driver;
}

/// The labels a screen checks: active, drawn with some alpha, with text, on the screen (clipped by the
/// masks above them).
struct ShownLabel {
    // Points into the live scene, so the list has to be used up before the screen is closed.
    const engine::TextGraphic* label;
    std::string path;
    engine::raster::PixelRect area;
    float alpha;
};

// Starts at the parent, so a mask on the object itself does not count, and shrinks the area by
// each enabled mask up to the top. A label 100 pixels wide of which a mask shows 30 comes back 30
// wide; none means that nothing of it can be seen.
std::optional<engine::raster::PixelRect> ClippedByMasks(const engine::GameObject& object,
                                                        engine::raster::PixelRect area)
{
    for (const engine::GameObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
        const bool masks =
            (o->GetComponent<engine::RectMask2D>() != nullptr && o->GetComponent<engine::RectMask2D>()->Enabled()) ||
            (o->GetComponent<engine::Mask>() != nullptr && o->GetComponent<engine::Mask>()->Enabled());
        const engine::RectTransform* rect = engine::RectTransform::Of(*o);
        if (!masks || rect == nullptr) {
            continue;
        }
        const std::optional<engine::raster::PixelRect> clip = Checks::ScreenArea(*rect);
        // A mask without an area on the screen hides everything below it, so the empty rectangle
        // ends the search.
        area = clip ? area.Intersect(*clip) : engine::raster::PixelRect{};
        if (area.Empty()) {
            return std::nullopt;
        }
    }
    return area;
}

std::vector<ShownLabel> ShownLabels(engine::testing::Driver& driver, const std::vector<std::string>& roots)
{
    std::vector<ShownLabel> shown;
    for (const std::string& rootPath : roots) {
        engine::GameObject* root = driver.Find(rootPath);
        if (root == nullptr || !root->ActiveInHierarchy()) {
            continue;
        }
        for (const engine::TextGraphic* label : root->GetComponentsInChildren<engine::TextGraphic>()) {
            const engine::RectTransform* rect = label->GetRectTransform();
            if (!label->Enabled() || rect == nullptr || Trimmed(label->VisibleText()).empty()) {
                continue;
            }
            // The three factors multiply: a colour alpha of 0.5 in a group at 0.2 with a renderer
            // alpha of 0.1 gives 0.01, which is below the limit and is skipped.
            const float alpha = label->GetColor().a * engine::FadeGroup::CombinedAlpha(label->GetGameObject()) *
                                label->CanvasRendererAlpha();
            if (alpha < 0.02f) {
                continue; // draws nothing
            }
            const std::optional<engine::raster::PixelRect> area = Checks::ScreenArea(*rect);
            const std::optional<engine::raster::PixelRect> clipped =
                area ? ClippedByMasks(label->GetGameObject(), *area) : std::nullopt;
            if (clipped) {
                shown.push_back({label, Relative(label->GetGameObject().Path()), *clipped, alpha});
            }
        }
    }
    return shown;
}

// An exemption applies to paths that contain its text, up to its highest alpha, with a small slack
// for rounding. A caller that passes no alpha counts as fully opaque, so an exemption meant for
// faded labels does not cover it.
bool Exempt(Check check, const std::string& path, float alpha = 1.0f)
{
    return std::any_of(Exemptions().begin(), Exemptions().end(), [&](const Exemption& exemption) {
        return exemption.check == check && path.find(exemption.pathPart) != std::string::npos &&
               alpha <= exemption.maxAlpha + 1e-4f;
    });
}

std::string Ratio(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

struct Tables {
    std::set<std::string> english;
    std::set<std::string> current;
};

// Draws the screen twice: once as the player sees it, for the picture file and the missing
// sprites, and once without labels, to learn what colour lies behind each text. The label checks
// cover the given roots, while the button check covers the whole UI.
std::vector<Finding> CheckScreen(engine::testing::Driver& driver, const WalkScreen& screen,
                                 const std::vector<std::string>& roots, const WalkConfiguration& configuration,
                                 const Tables& tables, const std::filesystem::path& png)
{
    std::vector<Finding> findings;
    engine::Canvas::ForceUpdateCanvases();
    // The counters are cleared right before the draw, so that the missing pictures read below
    // belong to this screen and not to an earlier one.
    engine::RenderCounters::Reset();
    const engine::Frame frame = driver.Render();
    if (!png.empty()) {
        frame.WritePng(png);
    }
    std::set<std::string> sprites;
    for (const auto& [sprite, object] : engine::RenderCounters::MissingPictures()) {
        // One finding per sprite, with the first object that lacks it, however many objects use
        // it.
        if (sprites.insert(sprite).second) {
            findings.push_back({Check::Picture, screen.name, sprite, Relative(object)});
        }
    }
    engine::RenderCounters::SetLabelsHidden(true);
    const engine::Frame under = driver.Render();
    // Labels have to be shown again at once, because the switch is global and later draws would
    // lack their text.
    engine::RenderCounters::SetLabelsHidden(false);

    const bool english = configuration.language == "en";
    for (const ShownLabel& shown : ShownLabels(driver, roots)) {
        const engine::TextGraphic& label = *shown.label;
        const std::string text = Trimmed(label.VisibleText());
        // English is left out because both tables are then the same one.
        if (!english) {
            // A label that still shows its template was not translated. Otherwise, a text found in
            // the English table but not in the current one was left in English; a word that both
            // tables share, such as a common "OK", is not reported. The second test is not tried
            // when the first holds, even if the path is exempt.
            if (!label.TemplateText().empty() && label.Text() == label.TemplateText() && Checks::HoldsALetter(text)) {
                if (!Exempt(Check::Untranslated, shown.path)) {
                    findings.push_back({Check::Untranslated, screen.name, label.TemplateText(), shown.path});
                }
            } else if (tables.english.count(text) > 0 && tables.current.count(text) == 0 &&
                       !Exempt(Check::MissingText, shown.path)) {
                findings.push_back({Check::MissingText, screen.name, text, shown.path});
            }
        }
        if (const std::optional<std::string> overflow = Checks::TextOverflow(label, 1.0f)) {
            findings.push_back({Check::Overflow, screen.name, shown.path, "\"" + text + "\" runs " + *overflow});
        }
        if (label.Layout().wordsBroken > 0) {
            findings.push_back({Check::BrokenWord, screen.name, shown.path, "\"" + text + "\" breaks inside a word"});
        }
        if (!Exempt(Check::Contrast, shown.path, shown.alpha)) {
            // The median keeps a few odd pixels, such as an edge or a sparkle, from deciding the
            // background colour.
            if (const std::optional<engine::Color> background = Checks::MedianPixel(under, shown.area)) {
                const Checks::TextContrast contrast = Checks::LabelContrast(label, *background);
                // The small slack lets a ratio that equals the requirement pass in spite of
                // rounding.
                if (contrast.ratio + 1e-6 < contrast.required) {
                    findings.push_back({Check::Contrast, screen.name, shown.path,
                                        Ratio(contrast.ratio) + ":1 below " + Ratio(contrast.required) + ":1"});
                }
            }
        }
    }

    std::vector<const engine::Selectable*> buttons;
    // Buttons are gathered from the whole UI root, so an overlap between this screen and one that
    // lies beneath it is considered too.
    if (engine::GameObject* uiRoot = driver.Find(std::string(kUiRoot.substr(0, kUiRoot.size() - 1)))) {
        for (const engine::Button* button : uiRoot->GetComponentsInChildren<engine::Button>()) {
            buttons.push_back(button);
        }
    }
    for (const Checks::ButtonOverlap& overlap : Checks::OverlappingButtons(buttons)) {
        std::string a = Relative(overlap.first->Path());
        std::string b = Relative(overlap.second->Path());
        // Sorting the two paths gives a pair the same key whichever button comes first; the known
        // failures are matched by the exact key.
        if (b < a) {
            std::swap(a, b);
        }
        if (Exempt(Check::Overlap, a) || Exempt(Check::Overlap, b)) {
            continue;
        }
        findings.push_back({Check::Overlap, screen.name, a + " & " + b, "tappable and overlapping"});
    }
    return findings;
}

bool Wanted(const WalkOptions& options, const WalkScreen& screen)
{
    return options.screens.empty() ||
           std::find(options.screens.begin(), options.screens.end(), screen.name) != options.screens.end();
}

/// A screen's close button: the first active button whose name says close.
engine::Button* CloseButtonOf(const engine::GameObject& screen)
{
    for (engine::Button* button : screen.GetComponentsInChildren<engine::Button>()) {
        std::string name = button->GetGameObject().Name();
        // The cast to unsigned char is needed because tolower is undefined for negative values.
        // "BtnClose" becomes "btnclose" and matches.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find("close") != std::string::npos) {
            return button;
        }
    }
    return nullptr;
}

/// The screens under the UI root now.
std::vector<engine::GameObject*> UiScreens(engine::testing::Driver& driver)
{
    std::vector<engine::GameObject*> screens;
    if (engine::GameObject* root = driver.Find(kUiRoot.substr(0, kUiRoot.size() - 1))) {
        for (engine::GameObject* child : root->Children()) {
            // An object already marked for destruction can still hang under the root and must not
            // count as an open screen.
            if (!child->IsDestroying()) {
                screens.push_back(child);
            }
        }
    }
    return screens;
}

/// The walk runs with no server: a download that cannot connect is what it expects to see.
bool OfflineByDesign(const std::string& message)
{
    // The test goes by the message's wording, so a download that fails in another way and logs an
    // error is still a finding.
    return message.find("Couldn't connect to server") != std::string::npos;
}

/// Walks one scene's screens; each is opened, settled, checked and closed again.
void WalkScene(engine::testing::Driver& driver, WalkScene scene, const WalkOptions& options,
               const WalkConfiguration& configuration, const Tables& tables, int& index, std::vector<Finding>& findings,
               Timing* timing)
{
    for (const WalkScreen& screen : WalkScreens()) {
        if (screen.scene != scene) {
            continue;
        }
        // Counted before the filter, and carried from the level's screens on to home's, so a
        // screen keeps its picture number when just a few screens are walked.
        ++index;
        if (!Wanted(options, screen)) {
            continue;
        }
        // Taken before the screen opens: the difference from this list tells what the screen
        // added, both for finding its roots and for clearing up after it.
        const std::vector<engine::GameObject*> before = UiScreens(driver);
        if (timing != nullptr) {
            timing->screens.push_back({screen.name, {}, {}, {}, {}});
            timing->timer->Begin(timing->screens.back());
        }
        // The capture lasts until the end of this round, but its entries are read once, after
        // settling, so an error logged while closing gives no finding.
        engine::ScopedLogCapture log(false);
        screen.open(driver);
        driver.StepSeconds(screen.settleSeconds);
        for (const engine::LogEntry& entry : log.Entries()) {
            if (entry.level == engine::LogLevel::Error && !OfflineByDesign(entry.message)) {
                findings.push_back({Check::LoggedError, screen.name, entry.message, "logged as it opened and settled"});
            }
        }
        // A screen without roots of its own is what it added under the UI root.
        std::vector<std::string> roots = screen.roots;
        if (roots.empty()) {
            for (engine::GameObject* object : UiScreens(driver)) {
                if (std::find(before.begin(), before.end(), object) == before.end()) {
                    roots.push_back(object->Path());
                }
            }
            if (roots.empty()) {
                // Without this finding a screen that failed to open would have no labels to check
                // and would pass unnoticed.
                findings.push_back({Check::Picture, screen.name, "-", "the screen did not open"});
            }
        }
        if (timing != nullptr) {
            driver.Step(timing->frames);
            // Timing stops before the screen is closed, so the closing is not charged to it.
            timing->timer->End();
        }
        std::filesystem::path png;
        if (!options.outDir.empty() && timing == nullptr) {
            char prefix[8];
            std::snprintf(prefix, sizeof(prefix), "%02d_", index);
            // A screen called Shop, seventh in the walk, goes to en_720x1280/07_Shop.png under the
            // output folder.
            png = options.outDir / configuration.Name() / (prefix + screen.name + ".png");
            std::filesystem::create_directories(png.parent_path());
        }
        // A timed walk makes no visual checks, so its findings here are logged errors and screens
        // that did not open.
        if (timing == nullptr) {
            for (Finding& finding : CheckScreen(driver, screen, roots, configuration, tables, png)) {
                findings.push_back(std::move(finding));
            }
        }
        // A screen's own close step replaces the general clearing up below, so it has to leave the
        // UI ready for the next screen itself.
        if (screen.close) {
            screen.close(driver);
        } else {
            // Dialogs close as their close button closes them (what they undo on closing, such as a raised
            // top bar, is undone); anything left is destroyed.
            for (const std::string& path : roots) {
                // The objects are looked up by path again in both passes, because a close may
                // already have destroyed them and an old pointer would dangle.
                if (engine::GameObject* object = driver.Find(path)) {
                    if (engine::Button* close = CloseButtonOf(*object)) {
                        close->OnClick().Invoke();
                    } else if (DialogBase* dialog = object->GetComponent<DialogBase>()) {
                        dialog->Close();
                    }
                }
            }
            // Gives the closing animations and whatever they trigger time to run before the
            // leftovers are destroyed.
            driver.StepSeconds(0.5f);
            for (const std::string& path : roots) {
                if (engine::GameObject* object = driver.Find(path)) {
                    engine::Destroy(*object);
                }
            }
            // A close may lead on to another screen (a lost level's close opens the fail panel).
            for (engine::GameObject* object : UiScreens(driver)) {
                if (std::find(before.begin(), before.end(), object) == before.end()) {
                    engine::Destroy(*object);
                }
            }
        }
        if (scene == WalkScene::Level) {
            GameRuntimeManager::Instance().SetIsGameRun(true); // the dialogs of a level stop its run
        }
        driver.Step(2);
    }
}

// create_directory returns false for a name that exists, so a folder in use is not taken over;
// another random name is tried instead. After 100 failures the path is empty, which the caller
// must test for.
std::filesystem::path FreshFolder()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("antgame-walk-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            return folder;
        }
    }
    return {};
}

/// Timing, draws the booted game's frames with the timer on the walk's threads.
void StartTiming(engine::testing::Driver& driver, Timing* timing)
{
    // Does nothing in a checking walk. Both launches get a timer of their own, as each has its own
    // application, while the measured times gather in timing->screens and outlive the first game.
    if (timing != nullptr) {
        timing->timer = std::make_shared<FrameTimer>();
        engine::AttachRenderDriver(driver.App(), timing->timer);
        engine::FrameRenderer::SetThreads(timing->threads);
    }
}

// The launches must come in this order: the empty data folder leads the first one into a level,
// and what it saves there leads the second one home. The screen index and the findings run on
// across both.
std::vector<Finding> WalkConfigurationScreens(const WalkOptions& options, const WalkConfiguration& configuration,
                                              Timing* timing = nullptr)
{
    std::vector<Finding> findings;
    const std::optional<LanguageType> language = LanguageOf(configuration.language);
    const std::filesystem::path data = FreshFolder();
    if (!language || data.empty()) {
        // A walk that could not start is reported as a finding, so that it fails instead of
        // passing with nothing checked.
        findings.push_back({Check::Picture, "-", "-", "no such language or no temporary folder"});
        return findings;
    }
    Tables tables{TableTexts(options.resources, "en"), TableTexts(options.resources, configuration.language)};
    int index = 0;
    {
        // A first launch enters the first level.
        auto driver = Boot(options, configuration, data, SceneState::Game);
        StartTiming(*driver, timing);
        // The second launch does not set the language again, so home appears in the language that
        // carries over from here.
        I18n::SetLanguage(*language);
        driver->StepSeconds(2.0f);
        WalkScene(*driver, WalkScene::Level, options, configuration, tables, index, findings, timing);
        // Home is seen at level 21, where every feature button has opened, after its one-time decoration
        // guide (which dims the whole screen but the decorate button).
        UserData::SetLevelPass(20);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        // The values have to be on disk before this launch ends, since the next one boots on the
        // same folder.
        engine::PlayerPrefs::Save();
    }
    // Runs after the first driver has been destroyed at the end of its block, and before the
    // second one boots.
    ResetGameState(); // a second launch is a new process
    {
        auto driver = Boot(options, configuration, data, SceneState::Home);
        StartTiming(*driver, timing);
        driver->StepSeconds(3.0f);
        WalkScene(*driver, WalkScene::Home, options, configuration, tables, index, findings, timing);
    }
    std::error_code ignored;
    // A folder that cannot be removed is left behind without failing the walk.
    std::filesystem::remove_all(data, ignored);
    return findings;
}

// For German at 720x1280, "*", "!en", "de" and "de_720x1280" all apply; "de_1080x1920" does not.
bool AppliesTo(const std::string& pattern, const WalkConfiguration& configuration)
{
    if (pattern == "*") {
        return true;
    }
    if (pattern == "!en") {
        return configuration.language != "en";
    }
    return pattern == configuration.language || pattern == configuration.Name();
}

// The detail is not compared, so a known contrast failure still matches when its measured ratio
// changes.
bool Matches(const KnownFailure& known, const Finding& finding, const WalkConfiguration& configuration)
{
    return known.check == finding.check && AppliesTo(known.configurations, configuration) &&
           (known.screen == "*" || known.screen == finding.screen) && known.key == finding.key;
}

} // namespace

// Serves as the picture folder's name, as the label of printed lines and as a pattern in the known
// failures, for example "en_720x1280".
std::string WalkConfiguration::Name() const
{
    return language + "_" + std::to_string(width) + "x" + std::to_string(height);
}

// The nine languages at one size and two more sizes in English make eleven configurations.
std::vector<WalkConfiguration> DefaultConfigurations()
{
    std::vector<WalkConfiguration> configurations;
    for (const auto& [code, type] : Languages()) {
        configurations.push_back({code, 720, 1280});
    }
    configurations.push_back({"en", 720, 1560});
    configurations.push_back({"en", 1080, 1920});
    return configurations;
}

bool ParseConfiguration(const std::string& text, WalkConfiguration& out)
{
    const std::size_t colon = text.find(':');
    // The search for the x starts at the colon, so a letter in the language code cannot be
    // mistaken for it. In "de:720x1280" the colon is at 2 and the x at 6, which leaves 6 - 2 - 1 =
    // 3 characters for the width.
    const std::size_t x = text.find('x', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || x == std::string::npos) {
        return false;
    }
    WalkConfiguration configuration;
    configuration.language = text.substr(0, colon);
    if (!LanguageOf(configuration.language) ||
        !engine::TryParseInt(std::string_view(text).substr(colon + 1, x - colon - 1), configuration.width) ||
        !engine::TryParseInt(std::string_view(text).substr(x + 1), configuration.height) || configuration.width < 100 ||
        configuration.height < 100 || configuration.width > 4096 || configuration.height > 4096) {
        return false;
    }
    // Written only after every test has passed, so the caller's value is untouched on failure.
    // Both sides must lie between 100 and 4096.
    out = configuration;
    return true;
}

namespace {

/// What one configuration's walk counted.
struct Tally {
    int known = 0;
    int unexpected = 0;
    int stale = 0;
    int screens = 0;
};

/// Walks one configuration, prints its unexpected findings and its stale rows, and counts.
Tally WalkOne(const WalkOptions& options, const WalkConfiguration& configuration)
{
    Tally tally;
    const std::vector<Finding> findings = WalkConfigurationScreens(options, configuration);
    // Runs parallel to the known failures by index and marks the rows this walk has confirmed.
    std::vector<bool> seen(KnownFailures().size(), false);
    for (const Finding& finding : findings) {
        bool listed = false;
        // The loop does not stop at the first match: a finding may fit a general row and a
        // specific one, and both must be marked or one would be called stale. The finding itself
        // still counts once.
        for (std::size_t i = 0; i < KnownFailures().size(); ++i) {
            if (Matches(KnownFailures()[i], finding, configuration)) {
                seen[i] = true;
                listed = true;
            }
        }
        (listed ? tally.known : tally.unexpected) += 1;
        if (!listed) {
            std::printf("walk %s %s: %s: %s (%s)\n", configuration.Name().c_str(), finding.screen.c_str(),
                        CheckName(finding.check), finding.key.c_str(), finding.detail.c_str());
        }
    }
    for (std::size_t i = 0; i < KnownFailures().size(); ++i) {
        const KnownFailure& entry = KnownFailures()[i];
        // A row can be stale only if its screen was walked. A row for "*" names no single screen,
        // so a walk limited to certain screens does not judge it.
        const bool screenWalked = options.screens.empty() || std::find(options.screens.begin(), options.screens.end(),
                                                                       entry.screen) != options.screens.end();
        if (!seen[i] && screenWalked && AppliesTo(entry.configurations, configuration)) {
            ++tally.stale;
            std::printf("walk %s: listed but no longer found, take it off the list: %s %s %s\n",
                        configuration.Name().c_str(), CheckName(entry.check), entry.screen.c_str(), entry.key.c_str());
        }
    }
    for (const WalkScreen& screen : WalkScreens()) {
        // Counts the screens asked for, whether or not they opened.
        tally.screens += Wanted(options, screen) ? 1 : 0;
    }
    // Needed when this runs in a child: _Exit does not flush, and the printed lines would be lost.
    std::fflush(stdout);
    return tally;
}

/// Runs work in a process of its own, so that each configuration starts from a fresh game (the game keeps
/// state in statics that one run leaves behind for the next); its result comes back through a pipe.
/// Nothing when the process stopped before its end.
template <class Result, class Work>
std::optional<Result> InChild(const Work& work)
{
    // The result crosses the pipe as raw bytes, so a string or vector added to Tally would stop
    // this from compiling.
    static_assert(std::is_trivially_copyable_v<Result>);
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    int channel[2];
    if (::pipe(channel) != 0) {
        // Without a pipe the work runs in this process, as it does below when the fork fails, so a
        // result is still produced.
        return work();
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return work();
    }
    if (child == 0) {
        ::close(channel[0]);
        const Result result = work();
        const ssize_t written = ::write(channel[1], &result, sizeof(result));
        ::close(channel[1]);
        // Leaves without running destructors of statics or exit handlers, which were set up in the
        // parent. The code is 0 only if the whole result was written.
        std::_Exit(written == static_cast<ssize_t>(sizeof(result)) ? 0 : 1);
    }
    ::close(channel[1]);
    Result result{};
    // Waits until the child writes or ends. The parent closed its own writing end above; with that
    // still open, a child that died early would leave this read waiting forever.
    const ssize_t got = ::read(channel[0], &result, sizeof(result));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The result counts only if it arrived whole and the child ended normally with code 0; a crash
    // after the write discards it as well.
    if (got != static_cast<ssize_t>(sizeof(result)) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return result;
}

/// Walks a configuration in a process of its own.
Tally WalkInChild(const WalkOptions& options, const WalkConfiguration& configuration)
{
    if (const std::optional<Tally> tally = InChild<Tally>([&] { return WalkOne(options, configuration); })) {
        return *tally;
    }
    std::printf("walk %s: the walk stopped before its end\n", configuration.Name().c_str());
    Tally tally;
    // A walk that died counts as one unexpected finding, so the whole run fails.
    tally.unexpected = 1;
    return tally;
}

double MeanOf(const std::vector<double>& values)
{
    double sum = 0.0;
    for (const double value : values) {
        sum += value;
    }
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

double WorstOf(const std::vector<double>& values)
{
    // The empty case comes first because the largest element of an empty list cannot be
    // dereferenced.
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

/// Walks one configuration timing its frames and prints one row per screen; false when a screen did
/// not open.
bool TimeOne(const WalkOptions& options, const WalkConfiguration& configuration)
{
    Timing timing;
    timing.frames = options.timedFrames;
    timing.threads = options.timedThreads;
    const std::vector<Finding> findings = WalkConfigurationScreens(options, configuration, &timing);
    std::printf("frame times %s on %d thread(s), budget %.1f ms a frame (tick and draw, not the present)\n",
                configuration.Name().c_str(), timing.threads, kFrameBudgetMs);
    std::printf("%-26s %6s %8s %8s %8s %6s %9s %10s %10s %9s\n", "screen", "frames", "mean_ms", "worst_ms", "worst_at",
                "over", "draw_mean", "draw_worst", "pict_worst", "cpu_worst");
    int overAtWorst = 0;
    int overOnMean = 0;
    for (const FrameTimes& screen : timing.screens) {
        const auto over =
            std::count_if(screen.frameMs.begin(), screen.frameMs.end(), [](double ms) { return ms > kFrameBudgetMs; });
        const double mean = MeanOf(screen.frameMs);
        // With 60 frames of 10 ms and one of 50 ms the mean is about 10.7 ms, so the screen counts
        // here but not as over on average.
        overAtWorst += over > 0 ? 1 : 0;
        overOnMean += mean > kFrameBudgetMs ? 1 : 0;
        // The frame the worst came in, from 1: the opening's frame is the first.
        const auto worstAt =
            std::max_element(screen.frameMs.begin(), screen.frameMs.end()) - screen.frameMs.begin() + 1;
        // For a screen without frames worstAt would be 1, so 0 is printed in its place.
        std::printf("%-26s %6zu %8.2f %8.2f %8td %6td %9.2f %10.2f %10.2f %9.2f\n", screen.screen.c_str(),
                    screen.frameMs.size(), mean, WorstOf(screen.frameMs), screen.frameMs.empty() ? 0 : worstAt, over,
                    MeanOf(screen.drawMs), WorstOf(screen.drawMs), WorstOf(screen.pictureMs), WorstOf(screen.cpuMs));
    }
    for (const Finding& finding : findings) {
        std::printf("walk %s %s: %s\n", configuration.Name().c_str(), finding.screen.c_str(), finding.detail.c_str());
    }
    std::printf("frame times %s: %zu screen(s), %d with a frame over %.1f ms, %d over it on average; %.1f MB of "
                "decoded pictures resident\n",
                configuration.Name().c_str(), timing.screens.size(), overAtWorst, kFrameBudgetMs, overOnMean,
                static_cast<double>(engine::TextureCache::Get().ResidentBytes()) / 1e6);
    std::fflush(stdout);
    // A logged error makes this false too, as it is a finding like a screen that did not open.
    return findings.empty();
}

} // namespace

// A positive number of timed frames selects timing, otherwise the screens are checked. The return
// value is the process's exit status, 0 for success.
int RunScreenWalk(const WalkOptions& options)
{
    if (options.timedFrames > 0) {
        // One configuration at a time in this process; the phone's size by default.
        const std::vector<WalkConfiguration> configurations =
            options.configurations.empty() ? std::vector<WalkConfiguration>{{"en", 720, 1280}} : options.configurations;
        bool opened = true;
        for (const WalkConfiguration& configuration : configurations) {
            const auto time = [&] { return TimeOne(options, configuration); };
            // The walk stands before "&& opened", so the remaining configurations are still timed
            // after one has failed. A child that stopped early counts as failed.
            opened = (configurations.size() == 1 ? time() : InChild<bool>(time).value_or(false)) && opened;
        }
        return opened ? 0 : 1;
    }
    const std::vector<WalkConfiguration> configurations =
        options.configurations.empty() ? DefaultConfigurations() : options.configurations;
    Tally total;
    for (const WalkConfiguration& configuration : configurations) {
        // A single configuration needs no child, as no other walk in this process could inherit
        // its state.
        const Tally tally =
            configurations.size() == 1 ? WalkOne(options, configuration) : WalkInChild(options, configuration);
        total.known += tally.known;
        total.unexpected += tally.unexpected;
        total.stale += tally.stale;
        total.screens += tally.screens;
    }
    std::printf("walk: %zu configuration(s), %d screen(s): %d known finding(s), %d unexpected, %d listed that no "
                "longer occur\n",
                configurations.size(), total.screens, total.known, total.unexpected, total.stale);
    // Known findings do not fail the run, but a stale row does, which keeps the list in step with
    // the game.
    return total.unexpected == 0 && total.stale == 0 ? 0 : 1;
}

} // namespace screen_walk
