#pragma once

#include <cstdint>
#include <string>

// One proposed swap of two boxes, each named by its column and its depth (index among that column's
// boxes in record order, 0 = first). The colours and ant counts are kept for the description only.
struct BoxMutation {
    std::int32_t ColA = 0;
    std::int32_t DepthA = 0;
    std::int32_t ColB = 0;
    std::int32_t DepthB = 0;
    std::int32_t ColorA = 0;
    std::int32_t AntCountA = 0;
    std::int32_t ColorB = 0;
    std::int32_t AntCountB = 0;

    // "col0 第1盒(色1·3蚁) ↔ col1 第1盒(色3·2蚁)": depths counted from 1.
    std::string Describe() const;
};
