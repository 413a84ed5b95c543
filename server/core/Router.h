#pragma once
// The route table of the game server: a handler per method and path (or per folder of paths, for file
// trees). The game's route-table client may sit on a base address that already ends in "/q7v", so
// every path is found as it is registered and with one extra leading "/q7v" as well.
//
// Dispatch never throws: a route's BadRequest becomes its clear error reply, any other failure a 500,
// an unknown path a 404 and a known path asked with another method a 405, each naming the fault.
// Routes are added before the server answers; the table is read-only while it does.

#include "server/core/ServerRequest.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

/// A route's work.
using RouteHandler = std::function<ServerReply(const ServerRequest&)>;

class Router {
public:
    /// The handler of method on path ("/q7v/v2/getTimestamp").
    void Add(const std::string& method, const std::string& path, RouteHandler handler);
    /// The handler of method on every path below prefix (which ends in "/"); the handler reads the
    /// rest of the path from RouteRest.
    void AddTree(const std::string& method, const std::string& prefix, RouteHandler handler);

    /// The registered path or prefix a request path reaches: itself, or itself less one extra leading
    /// "/q7v"; nothing for an unknown path.
    std::optional<std::string> Resolve(std::string_view path) const;
    /// True when Resolve finds the path.
    bool Knows(std::string_view path) const { return Resolve(path).has_value(); }
    /// Every registered path and prefix, sorted.
    std::vector<std::string> Paths() const;

    /// Answers the request (see the header comment).
    ServerReply Dispatch(const ServerRequest& request) const;

    /// The part of a request path below a tree's prefix ("a/b" for "/CDN/x/a/b" below "/CDN/x/"),
    /// taking the extra "/q7v" into account; "" when the path is not below it.
    static std::string RouteRest(std::string_view path, std::string_view prefix);

private:
    struct Entry {
        bool tree = false;
        std::map<std::string, RouteHandler> byMethod;
    };

    const Entry* Find(std::string_view path, std::string* key) const;

    std::map<std::string, Entry, std::less<>> m_Exact;
    std::map<std::string, Entry, std::less<>> m_Trees;
};

} // namespace gameserver
