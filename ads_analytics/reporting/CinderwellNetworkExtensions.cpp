/*
 * Builds the accesskey query for a request body from two MD5 digests joined as text, 64
 * hexadecimal digits of which the first 32 depend on the body. The settings are loaded anew on
 * each call.
 */
#include "ads_analytics/reporting/CinderwellNetworkExtensions.h"

#include "ads_analytics/reporting/CinderwellAPIBaseHelper.h"
#include "ads_analytics/reporting/CinderwellRequest.h"

#include "engine/crypto/Crypto.h"

namespace CinderwellNetwork {

std::string Md5SumText(const std::string& text) { return engine::Crypto::Md5Hex(text); }

namespace CinderwellNetworkExtensions {

std::string MD5EncrptWithSand(const std::string& body)
{
    return Md5SumText(body) + Md5SumText(CinderwellNetworkSettings::Get().SignSalt);
}

std::string Encrpt(const std::string& body) { return "accesskey=" + MD5EncrptWithSand(body); }

} // namespace CinderwellNetworkExtensions

} // namespace CinderwellNetwork
