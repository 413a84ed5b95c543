/*
 * Plays the store's side of a purchase against a list of orders that are paid but not finished.
 * Purchase adds an order and answers through an event after the configured frames, Finish takes
 * the order off, and RestoreUnfinished delivers again what is still listed. The list lives in a
 * file in the application's data directory, or in m_Unfinished when there is none. A change reads
 * the whole list, edits that copy and hands it to KeepUnfinished.
 */
#include "engine/sdk/Store.h"

#include "engine/core/Application.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/sdk/FrameDelay.h"
#include "engine/sdk/SdkRecorder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::sdk {

Store::Store(SdkRecorder* recorder, StoreSettings settings) : m_Recorder(recorder), m_Settings(std::move(settings)) {}

void Store::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("store", call, std::move(args));
    }
}

std::string Store::NewOrderId()
{
    // Random, so that no two runs of the program hand out the same order.
    return "SI." + ToHex(Crypto::RandomBytes(12));
}

std::filesystem::path Store::UnfinishedPath() const
{
    // An empty path tells both Unfinished and KeepUnfinished to use the list in memory, which
    // lasts only as long as this object.
    const Application* app = Application::Instance();
    if (app == nullptr || app->DataDir().empty()) {
        return {};
    }
    return app->DataDir() / kUnfinishedFile;
}

std::vector<UnfinishedPurchase> Store::Unfinished() const
{
    const std::filesystem::path path = UnfinishedPath();
    if (path.empty()) {
        return m_Unfinished;
    }
    // Read each time: the file is the store's side, which another run of the game may have changed.
    std::ifstream in(path, std::ios::binary);
    // A file that does not open counts as an empty list, as before the first purchase.
    if (!in) {
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<Json> parsed = TryParseJson(text.str());
    std::vector<UnfinishedPurchase> purchases;
    if (!parsed || !parsed->is_array()) {
        Log::Warning(std::string("[Sdk] ") + kUnfinishedFile + " does not read; no purchase is unfinished");
        return purchases;
    }
    for (const Json& entry : *parsed) {
        // The object test comes first because value() throws on other JSON types. An entry lacking
        // text under either key is skipped alone, and the next KeepUnfinished writes the list
        // without it.
        if (entry.is_object() && entry.value("productId", Json()).is_string() &&
            entry.value("orderId", Json()).is_string()) {
            purchases.push_back({entry["productId"].get<std::string>(), entry["orderId"].get<std::string>()});
        }
    }
    return purchases;
}

// Takes the complete new list, not an addition: whatever the caller leaves out is gone from the
// store.
void Store::KeepUnfinished(std::vector<UnfinishedPurchase> purchases)
{
    const std::filesystem::path path = UnfinishedPath();
    if (path.empty()) {
        m_Unfinished = std::move(purchases);
        return;
    }
    Json list = Json::array();
    for (const UnfinishedPurchase& purchase : purchases) {
        list.push_back(Json{{"productId", purchase.productId}, {"orderId", purchase.orderId}});
    }
    // Written whole beside the file and moved over it, so that a kill leaves the old list or the new.
    std::filesystem::path written = path;
    written += ".new";
    {
        // The inner block ends the stream's life, so the file is closed before the rename moves
        // it.
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << DumpJson(list);
        if (!out) {
            Log::Error(std::string("[Sdk] ") + kUnfinishedFile + " could not be written");
            return;
        }
    }
    // With an error code, a failed rename is reported here instead of thrown, and the list on disk
    // stays as it was.
    std::error_code ec;
    std::filesystem::rename(written, path, ec);
    if (ec) {
        Log::Error(std::string("[Sdk] ") + kUnfinishedFile + " could not be replaced: " + ec.message());
    }
}

bool Store::IsUnfinished(const std::string& orderId) const
{
    const std::vector<UnfinishedPurchase> purchases = Unfinished();
    return std::any_of(purchases.begin(), purchases.end(),
                       [&orderId](const UnfinishedPurchase& p) { return p.orderId == orderId; });
}

void Store::Purchase(const std::string& productId)
{
    Record("Purchase", {{"productId", productId}});
    // Captured by value below, so the answer matches what was booked here even if the settings
    // change in between.
    const StoreResult result = m_Settings.result;
    std::string orderId;
    if (result == StoreResult::Complete) {
        // The store charges at once; its answer reaches the game later, or on its next start.
        orderId = NewOrderId();
        // The order is listed before its answer is scheduled, so a Completed handler that calls
        // Finish with the id finds it there, even when frames is 0.
        std::vector<UnfinishedPurchase> purchases = Unfinished();
        purchases.push_back({productId, orderId});
        KeepUnfinished(std::move(purchases));
    }
    // Only a completion carries an order id, since the other results book nothing. With None the
    // call is recorded and no event follows.
    AfterFrames(m_Alive, m_Settings.frames, [this, productId, orderId, result] {
        switch (result) {
        case StoreResult::Complete: m_Events.Completed.Invoke(productId, orderId); break;
        case StoreResult::Cancel: m_Events.Cancelled.Invoke(productId); break;
        case StoreResult::Fail: m_Events.Failed.Invoke(productId, "Purchase failed (stand-in)"); break;
        case StoreResult::None: break;
        }
    });
}

void Store::Finish(const std::string& orderId)
{
    Record("Finish", {{"orderId", orderId}});
    std::vector<UnfinishedPurchase> purchases = Unfinished();
    const auto kept = std::remove_if(purchases.begin(), purchases.end(),
                                     [&orderId](const UnfinishedPurchase& p) { return p.orderId == orderId; });
    // Nothing matched: the order is unknown or was already finished. The stored list is left
    // alone, so finishing twice is harmless apart from a second record.
    if (kept == purchases.end()) {
        return;
    }
    purchases.erase(kept, purchases.end());
    KeepUnfinished(std::move(purchases));
}

void Store::RestoreUnfinished()
{
    const std::vector<UnfinishedPurchase> purchases = Unfinished();
    Record("RestoreUnfinished", {{"count", purchases.size()}});
    if (purchases.empty()) {
        return;
    }
    AfterFrames(m_Alive, m_Settings.frames, [this, purchases] {
        // The loop walks the copy taken when the restore was requested, so a handler may call
        // Finish without disturbing it. With orders A and B listed and A finished before the
        // frames pass, only B is delivered. An order its handler does not finish stays listed for
        // the next restore.
        for (const UnfinishedPurchase& purchase : purchases) {
            // One finished meanwhile (its first answer arrived) is not delivered again.
            if (IsUnfinished(purchase.orderId)) {
                m_Events.Completed.Invoke(purchase.productId, purchase.orderId);
            }
        }
    });
}

} // namespace engine::sdk
