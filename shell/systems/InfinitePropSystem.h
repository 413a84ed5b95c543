#pragma once
// The second system: items granted as a span of time (20111-20113, 22222). Each entry holds the
// seconds of use left and an absolute expiry; the global tick counts them down a whole second at a
// time, drops what ran out and saves the list as "InfinitePropSystem" ("id#sec#expire|...", through
// EncryptSet). A grant is saved at once as well, so that a kill before the next whole second keeps it.

#include "engine/arch/Architecture.h"
#include "engine/arch/Event.h"

#include <cstdint>
#include <vector>

struct EvtGlobalRealtimeUpdate;
struct EvtInfinitePropGet;

/// One timed item.
struct InfinitePropInfo {
    std::int32_t Id = 0;
    std::int32_t Second = 0;
    /// Unix seconds (UTC) at which the span ends.
    std::int64_t Expire = 0;
};

/// What other code asks of the timed items.
class IInfinitePropSystem : public engine::ISystem {
public:
    /// Seconds of use left for the item; 0 without one.
    virtual std::int32_t QueryProp(std::int32_t propId) const = 0;
};

class InfinitePropSystem : public IInfinitePropSystem {
public:
    static constexpr const char* kSaveKey = "InfinitePropSystem";

    void Init() override { OnInit(); }
    /// Loads the list, then listens to the tick and to grants.
    void OnInit();
    std::int32_t QueryProp(std::int32_t propId) const override;

    const std::vector<InfinitePropInfo>& Props() const { return mProps; }

private:
    void LoadProps();
    void SaveProps() const;
    void OnPropGet(const EvtInfinitePropGet& e);
    void OnRealtimeUpdate(const EvtGlobalRealtimeUpdate& e);

    std::vector<InfinitePropInfo> mProps;
    float mElapsed = 0.0f;
    engine::ScopedSubscription m_Tick;
    engine::ScopedSubscription m_Get;
};
