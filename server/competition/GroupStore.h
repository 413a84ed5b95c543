#pragma once
// The groups of the competitions, kept in the store: a sign-up puts a player into a group of one
// event's edition and stage, and asking again (the game repeats sign-ups freely) gives the same group,
// level text and seat, also after a restart. Each group has a seed of its own for its simulated rivals,
// made from the server's seed and the group's key, so the same server seed gives the same groups the
// same rivals. A competition module builds its sign-up and report routes on this.

#include "server/store/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

/// Which competition a group belongs to.
struct GroupKey {
    /// The event ("SailingRace").
    std::string event;
    /// Its edition, as the event names it (an activity id, a period).
    std::string edition;
    /// The stage or phase inside the edition.
    std::int64_t stage = 0;
};

/// How a sign-up forms a new group.
struct GroupShape {
    /// Seats in a group, the player's own included; the rest are simulated rivals.
    std::int64_t size = 5;
    /// Players who share one group (the other seats stay rivals); 1: every player races alone.
    std::int64_t playersPerGroup = 1;
    /// The group's level text, answered with it ("25").
    std::string level;
};

/// A player's place in a group.
struct GroupSeat {
    std::int64_t groupId = 0;
    std::string level;
    /// 0 for the group's first player, counting up by sign-up.
    std::int64_t seat = 0;
    std::int64_t size = 0;
    std::uint64_t seed = 0;
    /// When the group was made (its rivals start then).
    std::int64_t createdMs = 0;
    /// True when this sign-up made the seat, false when it was there already.
    bool isNew = false;
};

/// A player's row in a group.
struct GroupMember {
    std::string player;
    std::int64_t seat = 0;
    std::int64_t progress = 0;
    /// When the row reached its progress (its sign-up while 0).
    std::int64_t reachedMs = 0;
};

class GroupStore {
public:
    /// Makes the tables when the database has none.
    explicit GroupStore(Database& db);

    /// The player's seat for the key: the one taken before, else a seat in the newest group of the key
    /// with room for another player, else a new group of the given shape.
    GroupSeat Join(const GroupKey& key, const std::string& player, const GroupShape& shape, std::int64_t nowMs,
                   std::uint64_t serverSeed);
    /// The seat taken before, when there is one.
    std::optional<GroupSeat> Find(const GroupKey& key, const std::string& player);
    /// The player's seat in a group known by its id (a progress report names only the group).
    std::optional<GroupSeat> Seat(std::int64_t groupId, const std::string& player);
    /// The group's players, by seat.
    std::vector<GroupMember> Members(std::int64_t groupId);
    /// Sets a player's reported progress (its reach time moves only when the progress changes); false
    /// when the player is not in the group.
    bool Report(std::int64_t groupId, const std::string& player, std::int64_t progress, std::int64_t nowMs);

private:
    Database& m_Db;
};

} // namespace gameserver
