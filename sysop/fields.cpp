#include "sysop/fields.h"

#include <algorithm>
#include <limits>
#include <string>

#include "kit/text.h"

namespace {
constexpr double kNoEnd = std::numeric_limits<double>::infinity();
// Trading characteristics never takes one below this.
constexpr double kLeastCharacteristic = 6;
// A new day gives every hero this many visits; nothing gives more.
constexpr double kMostVisits = 3;

struct Explained {
  std::string_view name;
  std::string_view alias;
  std::string_view meaning;
  double least = -kNoEnd;
  double most = kNoEnd;
};

constexpr Explained kExplained[] = {
    {"NAME", "", "the user name the board hands over: the login key, never changed"},
    {"PSEUDO", "shown", "the name others see: rankings, fights, fight records, spying"},
    {"GASPD", "cry", "the battle cry: the hero's last words when another hero slays it"},
    {"STATUS", "", "1: slain by another hero since the last new day; 0: nothing to report", 0, 1},
    {"KILLER", "slayer",
     "the user name of the hero who last slew this one (kept while STATUS is 1)"},
    {"STRENGTH", "", "a characteristic: the hero's blows land and hurt more", kLeastCharacteristic},
    {"INTELLIGENCE", "", "a characteristic (no fight reads it)", kLeastCharacteristic},
    {"LUCK", "", "a characteristic: blows against the hero land and hurt less",
     kLeastCharacteristic},
    {"DEXTERITY", "", "a characteristic: who strikes first, whose blows land, fleeing",
     kLeastCharacteristic},
    {"CONSTITUTION", "", "a characteristic: hit points won at each new level",
     kLeastCharacteristic},
    {"CHARISMA", "", "a characteristic: what the shop pays for the hero's items",
     kLeastCharacteristic},
    {"EXPERIENCE", "exp", "experience points: the rankings go by them, the level follows them", 0},
    {"R", "level", "the level, raised one at a time as the experience passes the table", 1,
     MAXLEVELS},
    {"SHIELD", "hp", "the most hit points; wounds last one visit", 1},
    {"WEAPON", "", "the number of the weapon held, 1 to 25 (data/weapons.hlw)", 1, MAXITEMS},
    {"VEHICLE", "armour", "the number of the armour worn, 1 to 25 (data/armor.hlw)", 1, MAXITEMS},
    {"GOLD", "steel", "Steel in hand", 0},
    {"FLIGHTS", "visits", "visits left today: 3 after each new day; below 1 the hero cannot fight",
     SHORTMIN, kMostVisits},
    {"BANK", "", "Steel in the bank", 0},
    {"WINS", "", "hero fights won", 0},
    {"LOSES", "losses", "hero fights lost: above 4 x (wins + 1) the Evil Wizard re-rolls the hero",
     0},
    {"PLUS", "", "a whole number that belongs to the weapon held and goes with it", SHORTMIN,
     SHORTMAX},
};

std::vector<SYSOPFIELD> explainEach() {
  std::vector<SYSOPFIELD> fields;
  for (const HEROFIELD& field : HEROFIELDS) {
    const auto* e = std::find_if(std::begin(kExplained), std::end(kExplained),
                                 [&](const Explained& x) { return x.name == field.name; });
    // A field the file gains without a word here is still shown and set, by its name.
    const bool known = e != std::end(kExplained);
    fields.push_back({&field, known ? e->alias : "", known ? e->meaning : "",
                      field.text != &PLAYERTYPE::NAME, known ? e->least : -kNoEnd,
                      known ? e->most : kNoEnd});
  }
  return fields;
}
}  // namespace

const std::vector<SYSOPFIELD>& SYSOPFIELDS() {
  static const std::vector<SYSOPFIELD> fields = explainEach();
  return fields;
}

std::string SYSOPRANGE(const SYSOPFIELD& FIELD) {
  if (FIELD.most == kNoEnd) {
    return WHOLE(FIELD.least) + " or more";
  }
  if (FIELD.most == FIELD.least + 1) {
    return WHOLE(FIELD.least) + " or " + WHOLE(FIELD.most);
  }
  return "from " + WHOLE(FIELD.least) + " to " + WHOLE(FIELD.most);
}

const SYSOPFIELD* SYSOPFIELDNAMED(std::string_view FIELD) {
  for (const SYSOPFIELD& f : SYSOPFIELDS()) {
    if (SAMEINANYCASE(FIELD, f.field->name) ||
        (!f.alias.empty() && SAMEINANYCASE(FIELD, f.alias))) {
      return &f;
    }
  }
  return nullptr;
}
