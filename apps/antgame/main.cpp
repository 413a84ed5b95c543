// The game executable: boots the engine headless and runs a number of frames at a fixed step.
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Parse.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

struct Options {
    int frames = 1;
    std::filesystem::path resources = "resources";
    std::filesystem::path data;
    std::filesystem::path log;
    bool dumpPrefs = false;
};

void PrintUsage()
{
    std::fprintf(stderr, "usage: antgame [--frames N] [--resources DIR] [--data DIR] [--log FILE] [--dump-prefs]\n"
                         "  --dump-prefs  print every stored key of the data folder as key, type and value\n"
                         "                (tab-separated, one a line, sorted by key) and exit\n");
}

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            if (!engine::TryParseInt(argv[++i], options.frames) || options.frames < 0) {
                std::fprintf(stderr, "antgame: --frames takes a count of 0 or more\n");
                return false;
            }
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.data = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options.log = argv[++i];
        } else if (arg == "--dump-prefs") {
            options.dumpPrefs = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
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

void DumpPrefs()
{
    for (const engine::PlayerPrefsEntry& entry : engine::PlayerPrefsEntries()) {
        std::string value;
        switch (entry.type) {
        case engine::PlayerPrefsType::Int: value = std::to_string(entry.intValue); break;
        case engine::PlayerPrefsType::Float: value = engine::ToString(entry.floatValue); break;
        case engine::PlayerPrefsType::String: value = OneLine(entry.stringValue); break;
        }
        const std::string line =
            OneLine(entry.key) + "\t" + std::string(engine::EnumName(entry.type)) + "\t" + value + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    if (!std::filesystem::is_directory(options.resources)) {
        engine::Log::Warning("Resources folder not found: " + options.resources.string());
    }

    engine::ApplicationOptions appOptions;
    appOptions.resourcesDir = options.resources;
    appOptions.dataDir = options.data;
    appOptions.logFile = options.log;
    engine::Application app(appOptions);
    if (options.dumpPrefs) {
        DumpPrefs();
        return 0;
    }
    app.SetTargetFrameRate(60);

    const float step = 1.0f / static_cast<float>(app.TargetFrameRate());
    int ran = 0;
    for (; ran < options.frames && !app.QuitRequested(); ++ran) {
        app.Tick(step);
    }
    engine::Log::Info(engine::Format("antgame: {0} frame(s), data in {1}", ran, app.DataDir().string()));
    return 0;
}
