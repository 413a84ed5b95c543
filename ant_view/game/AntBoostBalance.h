#pragma once

#include <cstdint>

// The player's stock of double-speed seconds and the day's count of adverts watched for more, kept in
// the profile's preference store. A new player starts with 600 seconds.
namespace AntBoostBalance {

constexpr const char* KeyBalance = "AntBoostBalanceSec";
constexpr const char* KeyAdDay = "AntBoostAdDay";
constexpr const char* KeyAdCount = "AntBoostAdCount";
constexpr int NewUserGiftSeconds = 600;
constexpr int PurchasePackSeconds = 480;
constexpr int PurchaseCoinCost = 1000;
constexpr int MaxAdPerDay = 2;

// Read once per run (the gift is saved on the first read of a fresh profile); later reads are cached.
int Balance();
void AddSeconds(int seconds);
// Takes the used seconds from the stock (never below 0); nothing for 0 or less.
void Consume(int usedSeconds);
// Adverts counted on today's local date.
int AdWatchedToday();
bool CanWatchAdToday();
void RecordAdWatched();

} // namespace AntBoostBalance
