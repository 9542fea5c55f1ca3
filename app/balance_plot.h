#pragma once
// The balance lab's picture: win rate by rank per policy with 95 % intervals,
// a histogram of match lengths per policy with the 1 to 3 minute band, match
// length by rank, and the progression curves when careers were played (else
// the nukes per match by rank); with a B variant, two more panels of B minus
// A per cell with paired intervals, the significant cells ringed.
#include <string>

#include "platform/headless/balance_summary.h"
#include "platform/sdl/chart.h"

namespace app {

ba::sdl::ChartPage BalanceChart(const ba::BalanceOptions& options, const ba::LabResults& results);

// The lab's plot writer: the problem, or empty when file was written.
bool WriteBalancePlot(const ba::BalanceOptions& options, const ba::LabResults& results, const std::string& file,
                      std::string& problem);

}  // namespace app
