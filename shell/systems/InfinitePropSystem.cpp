/*
 * Tracks timed items by two measures, a countdown of seconds and a wall-clock expiry, and the
 * smaller one counts when loading or querying. Ticks from the counter system drive the countdown,
 * and grants add to it. The list holds at most one entry per id as long as the saved text does,
 * because a grant extends an existing entry.
 */
#include "shell/systems/InfinitePropSystem.h"

#include "engine/core/Clock.h"
#include "engine/text/Parse.h"
#include "foundation/tools/StringTools.h"
#include "services/EncryptSet.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

#include <algorithm>
#include <string>

namespace {

std::int64_t SecondsUntil(std::int64_t expire) { return expire - engine::Clock::UnixSeconds(); }

} // namespace

void InfinitePropSystem::OnInit()
{
    LoadProps();
    AppArchitecture& architecture = AppArchitecture::Interface();
    m_Tick = architecture.RegisterEvent<EvtGlobalRealtimeUpdate>(
        [this](const EvtGlobalRealtimeUpdate& e) { OnRealtimeUpdate(e); });
    m_Get = architecture.RegisterEvent<EvtInfinitePropGet>([this](const EvtInfinitePropGet& e) { OnPropGet(e); });
}

void InfinitePropSystem::LoadProps()
{
    mProps.clear();
    const std::string saved = EncryptSet::GetString(kSaveKey, "");
    if (saved.empty()) {
        return;
    }
    for (const std::string& entry : StringTools::getListFromString<std::string>(saved, '|')) {
        const auto parts = StringTools::getListFromString<std::string>(entry, '#');
        if (parts.size() != 3) {
            continue;
        }
        std::int32_t id = 0;
        std::int32_t seconds = 0;
        std::int64_t expire = 0;
        // A part that is no number becomes 0, which drops the entry: id 0 is refused below, 0
        // seconds leaves nothing, and expiry 0 lies in the past.
        if (!engine::TryParseInt(parts[0], id)) {
            id = 0;
        }
        if (!engine::TryParseInt(parts[1], seconds)) {
            seconds = 0;
        }
        if (!engine::TryParseInt64(parts[2], expire)) {
            expire = 0;
        }
        if (id <= 0) {
            continue;
        }
        // Time spent while the app was closed counts; nothing comes back with more than was saved.
        const std::int64_t remaining = SecondsUntil(expire);
        // With 600 seconds saved, an expiry 200 seconds ahead loads 200; one 900 seconds ahead, as
        // after the clock was set back, loads 600.
        const std::int64_t left = remaining < 1 ? 0 : std::min<std::int64_t>(remaining, seconds);
        if (left > 0) {
            mProps.push_back({id, static_cast<std::int32_t>(left), expire});
        }
    }
}

void InfinitePropSystem::SaveProps() const
{
    std::string text;
    for (const InfinitePropInfo& info : mProps) {
        if (!text.empty()) {
            text += '|';
        }
        text += std::to_string(info.Id) + "#" + std::to_string(info.Second) + "#" + std::to_string(info.Expire);
    }
    EncryptSet::SetString(kSaveKey, text);
}

void InfinitePropSystem::OnPropGet(const EvtInfinitePropGet& e)
{
    const std::int64_t now = engine::Clock::UnixSeconds();
    auto found =
        std::find_if(mProps.begin(), mProps.end(), [&](const InfinitePropInfo& p) { return p.Id == e.PropID; });
    if (found != mProps.end()) {
        found->Second += e.Seconds;
        // The expiry is rebuilt from the new total, so both measures agree again: 120 seconds left
        // plus a grant of 300 gives 420 and an expiry 420 seconds from now.
        found->Expire = now + found->Second;
    } else {
        mProps.push_back({e.PropID, e.Seconds, now + e.Seconds});
    }
    // Saved now too: a kill before the next whole second would otherwise lose the grant.
    SaveProps();
}

void InfinitePropSystem::OnRealtimeUpdate(const EvtGlobalRealtimeUpdate& e)
{
    // Time is not gathered while there is nothing to count down.
    if (mProps.empty()) {
        return;
    }
    mElapsed += e.DeltaTime;
    if (mElapsed < 1.0f) {
        return;
    }
    const auto whole = static_cast<std::int32_t>(mElapsed);
    // Only whole seconds are taken and the rest is carried over: 2.3 counts down 2 and keeps 0.3,
    // so no time is lost between steps.
    mElapsed -= static_cast<float>(whole);
    const std::int64_t now = engine::Clock::UnixSeconds();
    AppArchitecture& architecture = AppArchitecture::Interface();
    // Runs backwards because of the removal below: the last entry, moved into the gap, has already
    // been handled in this pass, so none is counted twice or skipped.
    for (std::size_t i = mProps.size(); i-- > 0;) {
        InfinitePropInfo& info = mProps[i];
        // The clock can end an item early, whatever the countdown still holds.
        if (now >= info.Expire) {
            info.Second = 0;
        } else {
            info.Second -= whole;
        }
        // Sent before the removal, so listeners also get a final refresh with 0 for an item that
        // has run out.
        architecture.SendEvent(EvtInfinitePropRefresh{info.Id, std::max(info.Second, 0)});
        if (info.Second <= 0) {
            // Order is not kept: the last entry takes the removed one's place.
            mProps[i] = mProps.back();
            mProps.pop_back();
        }
    }
    SaveProps();
    // Clears the carried fraction, so that the next first grant does not lose part of its first
    // second.
    if (mProps.empty()) {
        mElapsed = 0.0f;
    }
}

std::int32_t InfinitePropSystem::QueryProp(std::int32_t propId) const
{
    auto found = std::find_if(mProps.begin(), mProps.end(), [&](const InfinitePropInfo& p) { return p.Id == propId; });
    if (found == mProps.end()) {
        return 0;
    }
    const std::int64_t remaining = SecondsUntil(found->Expire);
    // The countdown moves in whole steps, so the clock may be ahead of it: 40 seconds to the
    // expiry with 41 counted answers 40.
    return remaining <= 0 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(remaining, found->Second));
}
