#pragma once
// SpineEventHelper: passes the named events of the UI skeleton on its own object, and the starts and
// ends of its animations, on to handlers kept by key. The card flip shows the card face on "E_front".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SkeletonGraphic;
} // namespace engine

/// One key and what it calls, as a template or the code lists it before binding.
struct SpineFrameKey {
    std::string key;
    std::function<void()> handler;
};

class SpineEventHelper : public engine::Component {
public:
    static constexpr const char* START_EVENT = "START_EVENT";
    static constexpr const char* END_EVENT = "END_EVENT";

    /// A handler's id, for removing that one handler again.
    using HandlerId = std::uint64_t;

    SpineEventHelper() = default;
    /// A copy starts with its own empty map; the listed handlers are the original's.
    SpineEventHelper(const SpineEventHelper& other);

    HandlerId AddCustomEventHandler(const std::string& key, std::function<void()> handler);
    /// Removes one handler of key; with none, every handler of key; an unknown key is ignored.
    void RemoveCustomEventHandler(const std::string& key, std::optional<HandlerId> handler = std::nullopt);
    HandlerId AddStartEventHandler(std::function<void()> handler);
    void RemoveStartEventHandler(HandlerId handler);
    HandlerId AddEndEventHandler(std::function<void()> handler);
    void RemoveEndEventHandler(HandlerId handler);
    /// Forgets every handler.
    void Clear() { keyFrameEventDict.clear(); }

    /// Calls the handlers stored under the event's name, when any.
    void HandleEvent(const std::string& eventName);

    /// Listed before binding; each replaces what its key held when the helper binds.
    std::vector<SpineFrameKey> handlers;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Handler {
        HandlerId id = 0;
        std::function<void()> call;
    };
    void Invoke(const std::string& key);
    void Unsubscribe();

    std::map<std::string, std::vector<Handler>> keyFrameEventDict;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::vector<std::uint64_t> m_Listeners;
    HandlerId m_NextId = 1;
};
