#pragma once
// The server's clock. Routes read time only from here, so tests set it and the simulated rivals, the
// configuration dates and the server time reply follow.

#include <atomic>
#include <cstdint>

namespace gameserver {

class ServerClock {
public:
    virtual ~ServerClock() = default;
    /// Milliseconds since 1970 (UTC).
    virtual std::int64_t NowMilliseconds() const = 0;
    /// Whole seconds since 1970 (UTC).
    std::int64_t NowSeconds() const { return NowMilliseconds() / 1000; }
};

/// The machine's clock.
class SystemClock final : public ServerClock {
public:
    std::int64_t NowMilliseconds() const override;
};

/// A clock that moves only when told (tests); safe to read from the server's threads.
class ManualClock final : public ServerClock {
public:
    explicit ManualClock(std::int64_t unixMilliseconds) : m_Now(unixMilliseconds) {}
    std::int64_t NowMilliseconds() const override { return m_Now.load(); }
    void Set(std::int64_t unixMilliseconds) { m_Now.store(unixMilliseconds); }
    void AdvanceSeconds(std::int64_t seconds) { m_Now.fetch_add(seconds * 1000); }

private:
    std::atomic<std::int64_t> m_Now;
};

} // namespace gameserver
