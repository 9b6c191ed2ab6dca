#include "sysop/balance_report.h"

#include "kit/cp437.h"
#include "kit/text.h"
#include "publish/render.h"
#include "store/state.h"

namespace {
std::string perVisit(double total, long visits) {
  return ROUNDTEXT(visits == 0 ? 0 : total / static_cast<double>(visits));
}

void writeTable(const BALANCETABLE& table, std::ostream& out) {
  auto row = [&](const std::vector<std::string>& cells) {
    for (const std::string& c : cells) {
      out << "| " << c << " ";
    }
    out << "|\n";
  };
  out << table.title << "\n\n";
  row(table.header);
  for (std::size_t c = 0; c < table.header.size(); ++c) {
    out << "|---";
  }
  out << "|\n";
  for (const auto& cells : table.rows) {
    row(cells);
  }
}
}  // namespace

std::array<std::string, 2> BALANCEABOUT(const BALANCE& BAL) {
  return {"Game folder " + BAL.folder,
          "careers " + std::to_string(BAL.careers) + ", seed " + std::to_string(BAL.seed)};
}

int MEDIANDAY(const std::vector<int>& DAYS) {
  return DAYS[DAYS.size() / 2];
}

double SHARE(long PART, const BANDTALLY& T) {
  const long fights = T.won + T.fled + T.lost;
  return fights == 0 ? 0 : 100.0 * static_cast<double>(PART) / static_cast<double>(fights);
}

BALANCETABLE LEVELTABLE(const BALANCE& BAL) {
  BALANCETABLE table{"Days of play (" + std::to_string(kBalanceVisitsPerDay) +
                         " visits a day) to reach a level, median of " +
                         std::to_string(BAL.careers) + " heroes:",
                     {"level", "median day", "reached by"},
                     {}};
  for (const auto& [level, days] : BAL.daysToLevel) {
    table.rows.push_back({std::to_string(level), std::to_string(MEDIANDAY(days)),
                          std::to_string(days.size()) + " of " + std::to_string(BAL.careers)});
  }
  return table;
}

BALANCETABLE FIGHTTABLE(const BALANCE& BAL) {
  BALANCETABLE table{
      "Fights by level band and area (" + std::to_string(kBalanceBandVisits) +
          " visits of 11 encounters each, healed when half the hit points are "
          "gone, fleeing below a third of them):",
      {"level", "weapon/armour", "area", "won %", "fled %", "lost %", "exp/visit", "Steel/visit"},
      {}};
  for (const BANDTALLY& t : BAL.bands) {
    table.rows.push_back({std::to_string(t.level),
                          std::to_string(t.weapon) + "/" + std::to_string(t.armour),
                          std::to_string(t.area), ROUNDTEXT(SHARE(t.won, t)),
                          ROUNDTEXT(SHARE(t.fled, t)), ROUNDTEXT(SHARE(t.lost, t)),
                          perVisit(t.experience, t.visits), perVisit(t.steel, t.visits)});
  }
  return table;
}

std::vector<std::string> BALANCEWARNINGS(const BALANCE& BAL) {
  std::vector<std::string> warnings;
  for (int area = 1; area <= kBalanceAreas; ++area) {
    long won = 0;
    for (const BANDTALLY& t : BAL.bands) {
      won += t.area == area ? t.won : 0;
    }
    if (won == 0) {
      warnings.push_back("area " + std::to_string(area) +
                         ": no hero wins a fight there, at any level band");
    }
  }
  for (int level = 1; level <= MAXLEVELS; ++level) {
    if (BAL.daysToLevel.count(level) == 0) {
      warnings.push_back("level " + std::to_string(level) +
                         (level < MAXLEVELS ? " and above" : "") + ": reached by none of the " +
                         std::to_string(BAL.careers) + " heroes in " +
                         std::to_string(kBalanceDays) + " days of play");
      break;
    }
  }
  return warnings;
}

void WRITEBALANCE(const BALANCE& BAL, std::ostream& OUT) {
  const auto [folder, play] = BALANCEABOUT(BAL);
  OUT << UTF8TEXT(folder) << ", " << play << ", made " << READABLETIME(BAL.madeAt) << ".\n\n";
  writeTable(LEVELTABLE(BAL), OUT);
  OUT << "\n";
  writeTable(FIGHTTABLE(BAL), OUT);
  const std::vector<std::string> warnings = BALANCEWARNINGS(BAL);
  if (!warnings.empty()) {
    OUT << "\nWarnings: the game is not playable as these data stand.\n\n";
    for (const std::string& w : warnings) {
      OUT << "- " << w << "\n";
    }
  }
}
