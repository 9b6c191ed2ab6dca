#pragma once
// The hero's fields as the sysop's tools name and explain them: each field of the hero
// file by its own name, with a friendlier alias and its meaning.

#include <string>
#include <string_view>
#include <vector>

#include "store/herofile.h"

struct SYSOPFIELD {
  const HEROFIELD* field;
  std::string_view alias;    // lower case; empty when none
  std::string_view meaning;  // for a sysop
  bool settable;
  // The numbers the game's own rules make of a number field, as the hero file holds it.
  double least;
  double most;
};

// Every field of the hero file, in its order.
const std::vector<SYSOPFIELD>& SYSOPFIELDS();
// The range of a number field as a sysop reads it: "from 1 to 28", "0 or 1", "0 or more".
std::string SYSOPRANGE(const SYSOPFIELD& FIELD);
// The field called FIELD, by its own name or its alias, in any case; none when unknown.
const SYSOPFIELD* SYSOPFIELDNAMED(std::string_view FIELD);
