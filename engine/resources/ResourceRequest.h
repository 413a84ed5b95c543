#pragma once
// An asynchronous load of a resource or object template by path: the load is queued and completes on
// the next frame (step 1 of the frame) through an AsyncOperation, which routines can co_await. Main
// thread only.

#include "engine/core/AsyncOperation.h"
#include "engine/json/Json.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

/// One queued load; copies share the same result.
class ResourceRequest {
public:
    explicit ResourceRequest(std::string path);

    /// Done on a later frame; Succeeded when the resource exists.
    AsyncOperation operation;

    const std::string& Path() const;
    /// The resource's text once loaded; nothing while loading or when missing.
    const std::optional<std::string>& Text() const;
    /// True once loaded when the text is an object template (a JSON object).
    bool IsTemplate() const;
    /// The parsed template, when IsTemplate.
    const std::optional<Json>& Asset() const;

private:
    friend ResourceRequest LoadResourceAsync(std::string path);
    struct State {
        std::string path;
        std::optional<std::string> text;
        std::optional<Json> asset;
    };
    std::shared_ptr<State> m_State;
};

/// Loads the resource at path (as Resources::TryLoadText names it) on the next frame. A missing
/// resource completes with failure and a warning.
ResourceRequest LoadResourceAsync(std::string path);

} // namespace engine
