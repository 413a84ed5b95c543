/*
 * Reads the balance from the preference store once, then answers from memory, while Store writes
 * each change to both. Adverts are counted under a saved day text, and a count saved on another
 * day reads as 0.
 */
#include "ant_view/game/AntBoostBalance.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "services/EncryptSet.h"

#include <algorithm>
#include <limits>
#include <string>

namespace AntBoostBalance {

namespace {

// The in-memory copy lives as long as the running application.
struct Cache {
    // The lowest int means not read yet, which leaves 0 free as the real balance of a used-up
    // stock.
    int cachedBalance = std::numeric_limits<int>::min();
};

int& Cached()
{
    static Cache detached;
    engine::Application* app = engine::Application::Instance();
    return (app != nullptr ? app->Attachment<Cache>() : detached).cachedBalance;
}

void Store(int balance)
{
    Cached() = balance;
    EncryptSet::SetInt(KeyBalance, balance);
}

std::string TodayText() { return engine::Clock::Now().ToString("yyyy-MM-dd"); }

} // namespace

int Balance()
{
    int& cached = Cached();
    if (cached != std::numeric_limits<int>::min()) {
        return cached;
    }
    if (EncryptSet::HasKey(KeyBalance)) {
        cached = EncryptSet::GetInt(KeyBalance, 0);
    } else {
        Store(NewUserGiftSeconds);
    }
    return cached;
}

void AddSeconds(int seconds) { Store(Balance() + seconds); }

void Consume(int usedSeconds)
{
    if (usedSeconds <= 0) {
        return;
    }
    Store(std::max(0, Balance() - usedSeconds));
}

int AdWatchedToday()
{
    if (EncryptSet::GetString(KeyAdDay, "") != TodayText()) {
        return 0;
    }
    return EncryptSet::GetInt(KeyAdCount, 0);
}

bool CanWatchAdToday() { return AdWatchedToday() < MaxAdPerDay; }

// The old count is read before today's date is written. With 2 saved yesterday, the read gives 0
// and 1 is stored; with the date written first it would give 2 and store 3.
void RecordAdWatched()
{
    const int n = AdWatchedToday();
    EncryptSet::SetString(KeyAdDay, TodayText());
    EncryptSet::SetInt(KeyAdCount, n + 1);
}

} // namespace AntBoostBalance
