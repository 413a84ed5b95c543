#pragma once
// The reporting service's request signing: "accesskey=" + the MD5 of the body followed by the MD5 of
// the signing text (a setting). Nothing in the game signs its requests yet.

#include <string>

namespace CinderwellNetwork::CinderwellNetworkExtensions {

/// The query "accesskey=..." for the body.
std::string Encrpt(const std::string& body);
/// The MD5 of the body followed by the MD5 of the signing text, both hexadecimal.
std::string MD5EncrptWithSand(const std::string& body);

} // namespace CinderwellNetwork::CinderwellNetworkExtensions
