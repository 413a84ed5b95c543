// The game executable: boots the engine headless and runs a number of frames at a fixed step.
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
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
};

void PrintUsage()
{
    std::fprintf(stderr, "usage: antgame [--frames N] [--resources DIR] [--data DIR] [--log FILE]\n");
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
    app.SetTargetFrameRate(60);

    const float step = 1.0f / static_cast<float>(app.TargetFrameRate());
    int ran = 0;
    for (; ran < options.frames && !app.QuitRequested(); ++ran) {
        app.Tick(step);
    }
    engine::Log::Info(engine::Format("antgame: {0} frame(s), data in {1}", ran, app.DataDir().string()));
    return 0;
}
