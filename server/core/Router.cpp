/*
 * Finds the handler for a request's path and method and turns its outcome into a reply. Dispatch
 * asks Find for the path's entry and then looks the method up in it, so an unknown path and a
 * wrong method fail differently. Find tries the exact table before the trees, and the path as sent
 * before the path without its extra prefix. Add and AddTree fill the two tables without a lock, so
 * they must not run alongside Dispatch.
 */
#include "server/core/Router.h"

#include <algorithm>
#include <exception>

namespace gameserver {

namespace {

constexpr std::string_view kExtraPrefix = "/q7v";

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The path less one extra leading "/q7v" ("/q7v/v2/x" -> "/v2/x"), or nothing.
std::optional<std::string_view> LessExtraPrefix(std::string_view path)
{
    // The slash check leaves "/q7vx" and a bare "/q7v" as they are. At most one prefix goes:
    // "/q7v/q7v/a" gives "/q7v/a".
    if (StartsWith(path, kExtraPrefix) && path.size() > kExtraPrefix.size() && path[kExtraPrefix.size()] == '/') {
        return path.substr(kExtraPrefix.size());
    }
    return std::nullopt;
}

} // namespace

void Router::Add(const std::string& method, const std::string& path, RouteHandler handler)
{
    // Methods of one path share an entry; adding the same method and path again replaces the
    // earlier handler.
    m_Exact[path].byMethod[method] = std::move(handler);
}

void Router::AddTree(const std::string& method, const std::string& prefix, RouteHandler handler)
{
    Entry& entry = m_Trees[prefix];
    entry.tree = true;
    entry.byMethod[method] = std::move(handler);
}

const Router::Entry* Router::Find(std::string_view path, std::string* key) const
{
    const auto lookup = [this, key](std::string_view candidate) -> const Entry* {
        if (const auto exact = m_Exact.find(candidate); exact != m_Exact.end()) {
            *key = exact->first;
            return &exact->second;
        }
        // The longest prefix that holds the path wins.
        const Entry* best = nullptr;
        // Starting at 0 with a strict comparison means an empty prefix never matches. With "/a/"
        // and "/a/b/" registered, "/a/b/c" raises the length to 3, then 5, so "/a/b/" wins.
        std::size_t bestLength = 0;
        for (const auto& [prefix, entry] : m_Trees) {
            if (StartsWith(candidate, prefix) && prefix.size() > bestLength) {
                best = &entry;
                bestLength = prefix.size();
                *key = prefix;
            }
        }
        return best;
    };
    if (const Entry* entry = lookup(path)) {
        return entry;
    }
    // Reached only when the full path matched neither table, so a tree holding the full path beats
    // an exact entry for the shortened one.
    if (const std::optional<std::string_view> shorter = LessExtraPrefix(path)) {
        return lookup(*shorter);
    }
    return nullptr;
}

std::optional<std::string> Router::Resolve(std::string_view path) const
{
    std::string key;
    if (Find(path, &key) == nullptr) {
        return std::nullopt;
    }
    return key;
}

std::vector<std::string> Router::Paths() const
{
    std::vector<std::string> paths;
    for (const auto& [path, entry] : m_Exact) {
        paths.push_back(path);
    }
    for (const auto& [prefix, entry] : m_Trees) {
        paths.push_back(prefix);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string Router::RouteRest(std::string_view path, std::string_view prefix)
{
    if (StartsWith(path, prefix)) {
        return std::string(path.substr(prefix.size()));
    }
    // Same order as in Find. An empty result also comes from a path equal to the prefix, so it
    // does not prove a mismatch.
    if (const std::optional<std::string_view> shorter = LessExtraPrefix(path);
        shorter && StartsWith(*shorter, prefix)) {
        return std::string(shorter->substr(prefix.size()));
    }
    return {};
}

ServerReply Router::Dispatch(const ServerRequest& request) const
{
    std::string key;
    const Entry* entry = Find(request.path, &key);
    if (entry == nullptr) {
        return ServerReply::Error(404, "unknown route " + request.path);
    }
    const auto handler = entry->byMethod.find(request.method);
    if (handler == entry->byMethod.end()) {
        std::string methods;
        for (const auto& [method, ignored] : entry->byMethod) {
            methods += (methods.empty() ? "" : ", ") + method;
        }
        return ServerReply::Error(405, "the route " + key + " answers " + methods + ", not " + request.method);
    }
    // BadRequest is itself a std::exception, so it must be caught first; otherwise a refusal would
    // lose its own status and become a 500.
    try {
        return handler->second(request);
    } catch (const BadRequest& refused) {
        return ServerReply::Error(refused.Status(), refused.what());
    } catch (const std::exception& failure) {
        return ServerReply::Error(500, std::string("internal error: ") + failure.what());
    } catch (...) {
        return ServerReply::Error(500, "internal error");
    }
}

} // namespace gameserver
