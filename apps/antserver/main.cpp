// The local game server: every route the game calls, its state in SQLite under the data folder, the
// remote configurations of a folder, a log line per request. Runs until SIGINT or SIGTERM.
#include "server/GameServer.h"
#include "server/config/RemoteConfigFolder.h"
#include "server/http/HttpHost.h"
#include "server/http/RequestJournal.h"

#include "engine/text/Parse.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>

namespace {

// Holds the command line's choices. The defaults give a run with no arguments, and a path left
// empty means the option was not given, which is what `main` and `ParseArguments` test for.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8888;
    std::filesystem::path data = "antserver-data";
    std::filesystem::path config = "resources/Configs/Remote";
    std::filesystem::path bundles;
    std::filesystem::path certificate;
    std::filesystem::path key;
    std::filesystem::path record;
    int seasonDays = gameserver::kDefaultSeasonDays;
    std::uint64_t seed = 1;
};

// Writes to stderr, so stdout carries just the server's own lines. It serves both `--help`, which
// exits with 0, and a refused command line, which exits with 2.
void PrintUsage()
{
    std::fprintf(stderr, "usage: antserver [--port N] [--host ADDR] [--data DIR] [--config DIR] [--bundles DIR]\n"
                         "                 [--cert FILE [--key FILE]] [--record FILE] [--season-days N] [--seed N]\n"
                         "  --port N          port to listen on (8888; 0 takes any free port)\n"
                         "  --host ADDR       address to listen on (127.0.0.1)\n"
                         "  --data DIR        the server's state: antserver.db and the data recovery records in\n"
                         "                    DIR/recovery/<user id or device id>.json (antserver-data)\n"
                         "  --config DIR      the remote configurations, one <Type>.json each, and the level-map\n"
                         "                    records in DIR/MapLevels/ (resources/Configs/Remote)\n"
                         "  --bundles DIR     the decoration bundle set to serve (none by default)\n"
                         "  --cert FILE       https with this PEM certificate; --key FILE its key (the same file by\n"
                         "                    default)\n"
                         "  --record FILE     also write every request as a JSON line to FILE\n"
                         "  --season-days N   length of a configuration season (28)\n"
                         "  --seed N          seed of the simulated rivals (1)\n"
                         "  prints \"antserver: serving <url>\" once it listens, then one line per request\n");
}

// Reads the arguments from left to right into `options`, so a repeated option keeps its last
// value. On false the reason is already printed and `options` may be partly filled, so the caller
// must not go on with it.
bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but stands last fails its own branch and falls through to
        // the final `else`. With `antserver --port`, `argc` is 2 and `i` is 1, so 2 < 2 is false
        // and the option is reported as incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else if (arg == "--port" && hasValue) {
            // `++i` consumes the value, and the loop's own step then moves to the next option. The
            // range tests run after a successful parse: 65536 parses but is refused, while 0 is
            // allowed.
            if (!engine::TryParseInt(argv[++i], options.port) || options.port < 0 || options.port > 65535) {
                std::fprintf(stderr, "antserver: --port takes a port from 0 to 65535\n");
                return false;
            }
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.data = argv[++i];
        } else if (arg == "--config" && hasValue) {
            options.config = argv[++i];
        } else if (arg == "--bundles" && hasValue) {
            options.bundles = argv[++i];
        } else if (arg == "--cert" && hasValue) {
            options.certificate = argv[++i];
        } else if (arg == "--key" && hasValue) {
            options.key = argv[++i];
        } else if (arg == "--record" && hasValue) {
            options.record = argv[++i];
        } else if (arg == "--season-days" && hasValue) {
            if (!engine::TryParseInt(argv[++i], options.seasonDays) || options.seasonDays < 1 ||
                options.seasonDays > 3660) {
                std::fprintf(stderr, "antserver: --season-days takes a count of days from 1 to 3660\n");
                return false;
            }
        } else if (arg == "--seed" && hasValue) {
            // Parsed as signed so that a negative seed is refused here; cast straight to unsigned,
            // -1 would become a huge valid number.
            std::int64_t seed = 0;
            if (!engine::TryParseInt64(argv[++i], seed) || seed < 0) {
                std::fprintf(stderr, "antserver: --seed takes a whole number of 0 or more\n");
                return false;
            }
            options.seed = static_cast<std::uint64_t>(seed);
        } else {
            std::fprintf(stderr, "antserver: unknown or incomplete option \"%s\"\n", argv[i]);
            return false;
        }
    }
    // Checked after the loop, so `--key` may come before `--cert` on the command line.
    if (!options.key.empty() && options.certificate.empty()) {
        std::fprintf(stderr, "antserver: --key needs --cert\n");
        return false;
    }
    return true;
}

// Used for the folder checks in `main` and also handed to the game server as its `warn` callback.
void Warn(const std::string& line) { std::fprintf(stderr, "antserver: warning: %s\n", line.c_str()); }

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    // SIGINT and SIGTERM are taken by the main thread alone, which then stops the server in order.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the signal mask of the thread that creates them, so this must come before
    // any thread is started. A stop signal that arrives during startup stays pending, and
    // `sigwait` takes it as soon as it is reached.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a connection the client has closed could end the whole process;
    // ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    std::error_code ec;
    if (!std::filesystem::is_directory(options.config, ec)) {
        Warn("no configuration folder " + options.config.string() + ": the pull answers no configuration");
    } else {
        // This read is used for its problems and its file count alone; the server gets the
        // folder's path, not these files.
        const gameserver::RemoteConfigFolderRead read = gameserver::ReadRemoteConfigFolder(options.config);
        for (const std::string& problem : read.problems) {
            Warn(problem);
        }
        std::printf("antserver: %zu remote configuration(s) in %s\n", read.files.size(),
                    options.config.string().c_str());
    }
    // A missing folder is worth a warning but does not stop the start.
    if (!options.bundles.empty() && !std::filesystem::is_directory(options.bundles, ec)) {
        Warn("no bundle folder " + options.bundles.string());
    }

    gameserver::GameServerOptions serverOptions;
    serverOptions.dataDir = options.data;
    serverOptions.configDir = options.config;
    serverOptions.bundlesDir = options.bundles;
    serverOptions.seasonDays = options.seasonDays;
    serverOptions.seed = options.seed;
    serverOptions.warn = Warn;
    // Declared before the journal and the host, whose callbacks refer to it. Locals are destroyed
    // in reverse order, so the server outlives both.
    std::unique_ptr<gameserver::GameServer> server;
    try {
        server = std::make_unique<gameserver::GameServer>(serverOptions);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "antserver: %s\n", failure.what());
        return 1;
    }

    // Takes the time from the server's clock, so the journal follows the same clock as the game
    // state.
    gameserver::RequestJournal journal(stdout, [&server] { return server->Clock().NowMilliseconds(); });
    if (!options.record.empty() && !journal.Record(options.record)) {
        std::fprintf(stderr, "antserver: cannot write the record file %s\n", options.record.string().c_str());
        return 1;
    }
    gameserver::HostOptions hostOptions;
    hostOptions.host = options.host;
    hostOptions.port = options.port;
    hostOptions.certificateFile = options.certificate;
    // One PEM file may hold both certificate and key. Without `--cert` both paths stay empty.
    hostOptions.keyFile = options.key.empty() ? options.certificate : options.key;
    gameserver::HttpHost host(
        hostOptions, [&server](const gameserver::ServerRequest& request) { return server->Handle(request); },
        [&journal](const gameserver::ServerRequest& request, const gameserver::ServerReply& reply,
                   std::chrono::microseconds elapsed) { journal.Write(request, reply, elapsed); });
    std::string error;
    if (!host.Start(&error)) {
        std::fprintf(stderr, "antserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("antserver: serving %s (data %s)\n", host.BaseUrl().c_str(), options.data.string().c_str());
    // Stdout is usually fully buffered when it goes to a pipe or file, so without the flush a
    // program waiting for this line might not see it.
    std::fflush(stdout);

    int received = 0;
    // Blocks the main thread until one of the two signals is pending, then stores its number in
    // `received`. It relies on both having been blocked above.
    sigwait(&stopSignals, &received);
    // Stopped explicitly while the journal and the server still exist, and before the closing line
    // is printed.
    host.Stop();
    std::printf("antserver: stopped (signal %d)\n", received);
    return 0;
}
