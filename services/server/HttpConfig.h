#pragma once
// The route-table client's configuration asset "App/HttpConfig": one base address (scheme and host)
// per run environment and the time-out of every request.

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

/// The configuration asset's record.
struct HttpConfig {
    std::string productionEnvironment = "http://127.0.0.1:8888";
    std::string testEnvironment = "http://127.0.0.1:8888";
    std::string developmentEnvironment = "http://127.0.0.1:8888";
    /// Seconds.
    std::int32_t requestTimeOut = 10;
    /// Kept with the asset; the certificate check does not read it.
    std::string certificateName = "MyCertificate.crt";
};

template <class A>
void JsonFields(A& a, HttpConfig& c)
{
    a("productionEnvironment", c.productionEnvironment)("testEnvironment", c.testEnvironment)(
        "developmentEnvironment", c.developmentEnvironment)("requestTimeOut", c.requestTimeOut)("certificateName",
                                                                                                c.certificateName);
}
