#pragma once
// The balance lab's results as text: the tables for the terminal, the JSON
// report (every cell and every match) and the CSV table (one row per match).
// None of them holds a time of day or a speed, so a run gives the same bytes
// on any machine and with any number of workers.
#include <string>

#include "platform/headless/balance_summary.h"

namespace ba {

// Per (rank, policy) of one variant: win rate with its 95 % interval, draws,
// match lengths, nukes, units spawned and lost per side.
std::string CellTable(const BalanceOptions& options, const LabResults& results, int variant);
// Matches needed to reach each rank from a fresh profile; empty without careers.
std::string ProgressionTable(const BalanceOptions& options, const LabResults& results);
// B minus A per cell, significant differences marked; empty without B.
std::string ComparisonTable(const BalanceOptions& options, const LabResults& results);
// "10000 matches in 61.2 s on 15 workers: 163.4 matches/s, real-time factor 21400x"
std::string SpeedLine(int matches, double gameSeconds, double wallSeconds, int workers);

std::string LabReportJson(const BalanceOptions& options, const LabResults& results);
std::string LabReportCsv(const LabResults& results);

// "A" or "B".
const char* VariantName(int variant);

}  // namespace ba
