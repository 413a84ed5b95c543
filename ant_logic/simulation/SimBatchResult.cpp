/*
 * Gives a batch's failure rate its error margin through SimStats.
 */
#include "ant_logic/simulation/SimBatchResult.h"

#include "ant_logic/simulation/SimStats.h"

float SimBatchResult::FailureRateCi95Half() const { return SimStats::Wilson95HalfWidth(FailureRate, RunCount); }
