/*
 * Loads a resource in a callback posted to the main thread and publishes the text, then any parsed
 * object, in a state shared by the request's copies, completing the operation last so that the
 * results are in place by then.
 */
#include "engine/resources/ResourceRequest.h"

#include "engine/core/MainThread.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

ResourceRequest::ResourceRequest(std::string path) : m_State(std::make_shared<State>())
{
    m_State->path = std::move(path);
}

const std::string& ResourceRequest::Path() const { return m_State->path; }

const std::optional<std::string>& ResourceRequest::Text() const { return m_State->text; }

bool ResourceRequest::IsTemplate() const { return m_State->asset.has_value(); }

const std::optional<Json>& ResourceRequest::Asset() const { return m_State->asset; }

ResourceRequest LoadResourceAsync(std::string path)
{
    ResourceRequest request(std::move(path));
    // The callback shares ownership of the state, so the load can finish even if the caller drops
    // the request.
    std::shared_ptr<ResourceRequest::State> state = request.m_State;
    AsyncOperation operation = request.operation;
    // Queued, so that even a resource at hand arrives on a later frame, as callers expect.
    MainThread::Post([state, operation] {
        state->text = Resources::TryLoadText(state->path);
        if (!state->text) {
            Log::Warning("Resources: no resource \"" + state->path + "\" to load");
            operation.Complete(false);
            return;
        }
        // Text that is not a JSON object, such as an array, still counts as a successful load;
        // only asset stays empty.
        if (std::optional<Json> json = TryParseJson(*state->text); json && json->is_object()) {
            state->asset = std::move(json);
        }
        operation.SetProgress(1.0f);
        operation.Complete(true);
    });
    return request;
}

} // namespace engine
