#include "services/HttpUtils.h"

void HttpUtils::ReportRankData() { ++s_ReportRankDataCount; }
