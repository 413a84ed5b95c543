/*
 * Supplies the transport's log writer and the settings asset that request signing and the
 * custom-event operation read.
 */
#include "ads_analytics/reporting/CinderwellAPIBaseHelper.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace CinderwellNetwork {

template <class A>
void JsonFields(A& a, CinderwellNetworkSettings& r)
{
    a("SignSalt", r.SignSalt)("CustomEventHost", r.CustomEventHost);
}

void WriteTransportLog(std::string_view message) { engine::Log::Info(message); }

CinderwellNetworkSettings CinderwellNetworkSettings::Get()
{
    // A missing asset leaves both texts empty without a warning. An unreadable one is logged, and
    // the call still returns normally, so callers get no error to test.
    CinderwellNetworkSettings read;
    if (const std::optional<std::string> text = engine::Resources::TryLoadText(kPath)) {
        std::string error;
        if (!engine::FromJsonText(*text, read, &error)) {
            engine::Log::Warning(std::string("[Reporting] ") + kPath + " is unreadable: " + error);
        }
    }
    return read;
}

} // namespace CinderwellNetwork
