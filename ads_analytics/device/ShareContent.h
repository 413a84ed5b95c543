#pragma once
// The record of a share request.

#include <string>

/// What a share sends.
struct ShareContent {
    std::string imageUrl;
    std::string linkUrl;
    std::string title;
    std::string content;
    std::string quote;
    std::string referenceTxt;
};
