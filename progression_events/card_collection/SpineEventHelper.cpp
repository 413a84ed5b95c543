/*
 * Connects one skeleton's animation state to handlers stored by string key. Start subscribes three
 * listeners, for named events, animation starts and animation ends, and all of them lead into
 * Invoke, which looks up the key and calls its handlers. Starts and ends use reserved keys in the
 * same map, so a skeleton event with one of those names would reach the same handlers. Destruction
 * removes the subscriptions and then empties the map.
 */
#include "progression_events/card_collection/SpineEventHelper.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"

// The listener ids are not copied, so destroying the copy does not remove the subscriptions of the
// original.
SpineEventHelper::SpineEventHelper(const SpineEventHelper& other) : engine::Component(other), handlers(other.handlers)
{}

void SpineEventHelper::Start()
{
    engine::SkeletonGraphic* graphic = GetGameObject().GetComponent<engine::SkeletonGraphic>();
    // Without a skeleton or an animation state nothing is subscribed and the listed handlers are
    // not taken over; handlers added by code stay in the map.
    if (graphic == nullptr || graphic->GetAnimationState() == nullptr) {
        return;
    }
    skeletonGraphic = graphic;
    engine::AnimationState& state = *graphic->GetAnimationState();
    engine::Ref<SpineEventHelper> self(this);
    // The ids are kept because RemoveListener needs them later. Each listener tests its Ref and
    // does nothing when it is empty.
    m_Listeners.push_back(state.AddEventListener([self](engine::TrackEntry&, const engine::AnimationEvent& event) {
        if (self) {
            self->HandleEvent(event.name);
        }
    }));
    m_Listeners.push_back(state.AddStartListener([self](engine::TrackEntry&) {
        if (self) {
            self->Invoke(START_EVENT);
        }
    }));
    m_Listeners.push_back(state.AddEndListener([self](engine::TrackEntry&) {
        if (self) {
            self->Invoke(END_EVENT);
        }
    }));
    for (const SpineFrameKey& entry : handlers) {
        // Assignment instead of push_back: when two listed entries share a key, the later one
        // wins. Handlers added under that key before Start are dropped too, while those added
        // afterwards join the list.
        keyFrameEventDict[entry.key] = {Handler{m_NextId++, entry.handler}};
    }
}

void SpineEventHelper::OnDestroy()
{
    Unsubscribe();
    Clear();
}

void SpineEventHelper::Unsubscribe()
{
    // The graphic may be gone by now or may never have been found, so the state is looked up
    // again; the ids are forgotten in either case.
    if (engine::SkeletonGraphic* graphic = skeletonGraphic.Get(); graphic != nullptr && graphic->GetAnimationState()) {
        for (const std::uint64_t id : m_Listeners) {
            graphic->GetAnimationState()->RemoveListener(id);
        }
    }
    m_Listeners.clear();
}

SpineEventHelper::HandlerId SpineEventHelper::AddCustomEventHandler(const std::string& key,
                                                                    std::function<void()> handler)
{
    // One counter serves all keys: a handler for "a" may get id 1 and the next, for "b", id 2.
    // Removal searches only the given key, so id 2 under "a" removes nothing.
    const HandlerId id = m_NextId++;
    keyFrameEventDict[key].push_back(Handler{id, std::move(handler)});
    return id;
}

void SpineEventHelper::RemoveCustomEventHandler(const std::string& key, std::optional<HandlerId> handler)
{
    const auto it = keyFrameEventDict.find(key);
    if (it == keyFrameEventDict.end()) {
        return;
    }
    if (!handler) {
        it->second.clear();
        return;
    }
    std::erase_if(it->second, [&](const Handler& entry) { return entry.id == *handler; });
}

SpineEventHelper::HandlerId SpineEventHelper::AddStartEventHandler(std::function<void()> handler)
{
    return AddCustomEventHandler(START_EVENT, std::move(handler));
}

void SpineEventHelper::RemoveStartEventHandler(HandlerId handler) { RemoveCustomEventHandler(START_EVENT, handler); }

SpineEventHelper::HandlerId SpineEventHelper::AddEndEventHandler(std::function<void()> handler)
{
    return AddCustomEventHandler(END_EVENT, std::move(handler));
}

void SpineEventHelper::RemoveEndEventHandler(HandlerId handler) { RemoveCustomEventHandler(END_EVENT, handler); }

void SpineEventHelper::HandleEvent(const std::string& eventName) { Invoke(eventName); }

void SpineEventHelper::Invoke(const std::string& key)
{
    // Uses find because operator[] would add an empty list for each event name that has no
    // handlers.
    const auto it = keyFrameEventDict.find(key);
    if (it == keyFrameEventDict.end()) {
        return;
    }
    // A handler may add or remove handlers: the walk runs over the list as it was.
    const std::vector<Handler> snapshot = it->second;
    // A handler removed during this walk is still called this once, and one added during it waits
    // for the next event. An empty function is skipped, since calling it would throw.
    for (const Handler& entry : snapshot) {
        if (entry.call) {
            entry.call();
        }
    }
}
