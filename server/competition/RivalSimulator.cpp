/*
 * Replays a rival's steps from the start up to the asked moment instead of storing them. Every
 * rival has its own generator, seeded from the group seed and its index, so its course does not
 * depend on how many others there are. The constructor first brings the pace into a usable range,
 * which the loop in At relies on.
 */
#include "server/competition/RivalSimulator.h"

#include "server/competition/SeededRandom.h"

#include <algorithm>
#include <array>

namespace gameserver {

namespace {

constexpr std::array<const char*, 24> kNames = {"Ava",   "Ben",   "Chloe", "Diego", "Emma", "Felix", "Grace", "Hugo",
                                                "Iris",  "Jonas", "Kira",  "Leo",   "Maya", "Noah",  "Olive", "Pablo",
                                                "Quinn", "Rosa",  "Sami",  "Theo",  "Uma",  "Vera",  "Wade",  "Yuki"};

} // namespace

RivalSimulator::RivalSimulator(std::uint64_t seed, RivalPace pace) : m_Seed(seed), m_Pace(pace)
{
    // The minimum is corrected first because the maximum is raised to it: 0 and -5 become 1 and 1.
    m_Pace.minStepSeconds = std::max<std::int64_t>(1, m_Pace.minStepSeconds);
    m_Pace.maxStepSeconds = std::max(m_Pace.minStepSeconds, m_Pace.maxStepSeconds);
    m_Pace.cap = std::clamp<std::int64_t>(m_Pace.cap, 0, kMaxSteps);
}

RivalState RivalSimulator::At(int index, std::int64_t startMs, std::int64_t nowMs) const
{
    SeededRandom random(SeededRandom::Mix(m_Seed, static_cast<std::uint64_t>(index) + 1));
    RivalState rival;
    rival.index = index;
    rival.id = "rival-" + std::to_string(m_Seed % 1000000007ull) + "-" + std::to_string(index);
    // The order of draws (name, head, pace, steps) is part of the result. A draw added in between
    // would change every rival.
    rival.nickName = kNames[static_cast<std::size_t>(random.Between(0, kNames.size() - 1))];
    rival.headId = random.Between(1, 12);
    // A pace between 60 % and 160 % of the average rival's.
    const std::int64_t pacePercent = random.Between(60, 160);
    // At pace 150, a range of 240 to 1200 seconds becomes 360 to 1800.
    const std::int64_t low = m_Pace.minStepSeconds * pacePercent / 100;
    const std::int64_t high = m_Pace.maxStepSeconds * pacePercent / 100;
    rival.reachedMs = startMs;
    std::int64_t at = startMs;
    while (rival.progress < m_Pace.cap) {
        // Integer division can bring the low end to 0 (1 * 60 / 100), so a step is held to at
        // least one second.
        const std::int64_t next = at + std::max<std::int64_t>(1, random.Between(low, high)) * 1000;
        // A later moment replays the same steps and may add more, so progress cannot fall.
        if (next > nowMs) {
            break;
        }
        at = next;
        ++rival.progress;
        rival.reachedMs = at;
    }
    return rival;
}

std::vector<RivalState> RivalSimulator::All(int count, std::int64_t startMs, std::int64_t nowMs) const
{
    std::vector<RivalState> rivals;
    for (int i = 0; i < count; ++i) {
        rivals.push_back(At(i, startMs, nowMs));
    }
    return rivals;
}

} // namespace gameserver
