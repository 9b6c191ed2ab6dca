#include "sysop/listing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/cp437.h"
#include "kit/text.h"
#include "publish/render.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/state.h"
#include "sysop/fields.h"

namespace {
using Row = std::vector<std::string>;

// Characters as a terminal counts them: UTF-8 continuation bytes take no column.
std::size_t columns(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Columns as wide as their widest cell; numbers to the right, texts to the left.
void printTable(std::ostream& out, const std::vector<Row>& rows, const std::vector<bool>& right) {
  std::vector<std::size_t> width(rows.front().size(), 0);
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      width[c] = std::max(width[c], columns(row[c]));
    }
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string pad(width[c] - columns(row[c]), ' ');
      const bool last = c + 1 == row.size();
      line += right[c] ? pad + row[c] : row[c] + (last ? "" : pad);
      line += last ? "" : "  ";
    }
    out << line << "\n";
  }
}

std::string valueOf(const PLAYERTYPE& hero, std::string_view name) {
  return HEROFIELDTEXT(*std::find_if(HEROFIELDS.begin(), HEROFIELDS.end(),
                                     [&](const HEROFIELD& f) { return f.name == name; }),
                       hero);
}

constexpr std::string_view kListed[] = {"R",    "EXPERIENCE", "GOLD",   "BANK",
                                        "WINS", "LOSES",      "FLIGHTS"};
constexpr const char* kListedJson[] = {"level", "experience", "steel", "bank",
                                       "wins",  "losses",     "visits"};

void listTable(std::ostream& out) {
  std::vector<Row> rows = {{"place", "shown name", "user name", "level", "experience", "Steel",
                            "bank", "wins", "losses", "visits", "state", "in a visit"}};
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    const PLAYERTYPE& hero = PLAYER[i];
    Row row = {std::to_string(i), UTF8TEXT(hero.PSEUDO), UTF8TEXT(hero.NAME)};
    for (std::string_view name : kListed) {
      row.push_back(valueOf(hero, name));
    }
    row.push_back(hero.STATUS == 1 ? "slain" : "alive");
    row.push_back(HEROHELD(hero.NAME) ? "yes" : "no");
    rows.push_back(row);
  }
  printTable(out, rows,
             {true, false, false, true, true, true, true, true, true, true, false, false});
  out << NUMBER_OF_PLAYERS << " of " << MAXPLAYERS << " places taken\n";
}

void listJson(std::ostream& out) {
  out << "[";
  for (int i = 1; i <= NUMBER_OF_PLAYERS; ++i) {
    const PLAYERTYPE& hero = PLAYER[i];
    out << (i == 1 ? "\n" : ",\n") << "  {\"place\": " << i
        << ", \"shown\": " << JSONTEXT(hero.PSEUDO) << ", \"name\": " << JSONTEXT(hero.NAME);
    for (std::size_t k = 0; k < std::size(kListed); ++k) {
      out << ", \"" << kListedJson[k] << "\": " << valueOf(hero, kListed[k]);
    }
    out << ", \"slain\": " << (hero.STATUS == 1 ? "true" : "false")
        << ", \"in_visit\": " << (HEROHELD(hero.NAME) ? "true" : "false") << "}";
  }
  out << (NUMBER_OF_PLAYERS > 0 ? "\n]\n" : "]\n");
}

// KILLER is only on file, and only meaningful, while the hero is slain.
bool onFile(const SYSOPFIELD& f, const PLAYERTYPE& hero) {
  return f.field->text != &PLAYERTYPE::KILLER || hero.STATUS == 1;
}

std::string itemName(const HEROFIELD& field, const PLAYERTYPE& hero) {
  const double PLAYERTYPE::*item = field.real;
  if (item != &PLAYERTYPE::WEAPON && item != &PLAYERTYPE::VEHICLE) {
    return "";
  }
  const std::string& name = (item == &PLAYERTYPE::WEAPON ? WNAME : SNAME)[ROUNDED(hero.*item)];
  return name.empty() ? "" : " (" + UTF8TEXT(name) + ")";
}

void showTable(int i, std::ostream& out) {
  const PLAYERTYPE& hero = PLAYER[i];
  out << UTF8TEXT(hero.PSEUDO) << ": place " << i << " of " << NUMBER_OF_PLAYERS
      << (HEROHELD(hero.NAME) ? ", in a visit now" : ", not in a visit") << "\n\n";
  std::vector<Row> rows = {{"field", "value", "meaning"}};
  for (const SYSOPFIELD& f : SYSOPFIELDS()) {
    const std::string name =
        std::string(f.field->name) + (f.alias.empty() ? "" : " (" + std::string(f.alias) + ")");
    const std::string value =
        onFile(f, hero) ? UTF8TEXT(HEROFIELDTEXT(*f.field, hero)) + itemName(*f.field, hero)
                        : "(none)";
    rows.push_back({name, value, std::string(f.meaning)});
  }
  printTable(out, rows, {false, false, false});
}

void showJson(int i, std::ostream& out) {
  const PLAYERTYPE& hero = PLAYER[i];
  out << "{\"place\": " << i << ", \"in_visit\": " << (HEROHELD(hero.NAME) ? "true" : "false");
  for (const SYSOPFIELD& f : SYSOPFIELDS()) {
    out << ", \"" << f.field->name << "\": ";
    if (!onFile(f, hero)) {
      out << "null";
    } else if (f.field->form == HEROFORM::kText) {
      out << JSONTEXT(HEROFIELDTEXT(*f.field, hero));
    } else {
      out << HEROFIELDTEXT(*f.field, hero);
    }
  }
  out << "}\n";
}
}  // namespace

void LISTHEROES(std::ostream& OUT, bool JSON) {
  if (JSON) {
    listJson(OUT);
  } else {
    listTable(OUT);
  }
}

void SHOWHERO(int I, std::ostream& OUT, bool JSON) {
  if (JSON) {
    showJson(I, OUT);
  } else {
    showTable(I, OUT);
  }
}
