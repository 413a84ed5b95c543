/*
 * Holds the out-of-line members of the profile and ranking records: saving through EncryptSet and
 * reading the sign-in times from text.
 */
#include "services/ProfileRecords.h"

#include "services/EncryptSet.h"
#include "services/RankRecords.h"

#include "engine/math/Random.h"
#include "engine/text/Parse.h"

namespace {

std::optional<std::int64_t> Seconds(const std::string& text)
{
    std::int64_t value = 0;
    // An optional keeps a real 0 apart from unreadable text, which gives nothing.
    return engine::TryParseInt64(text, value) ? std::optional<std::int64_t>(value) : std::nullopt;
}

} // namespace

void DiscountGiftLocData::Save() const { EncryptSet::SetData("DiscountGiftDic", *this); }

std::optional<std::int64_t> SignModel::lStartTime() const { return Seconds(startTime); }

std::optional<std::int64_t> SignModel::lEndTime() const { return Seconds(endTime); }

std::int32_t RandomFreeHeadId() { return engine::Random::Range(0, 15); }

void RankPullDataClass::Save() const { EncryptSet::SetData("RankData", *this); }
