#pragma once
// The hero's fields as the sysop's tools name and explain them: each field of the hero
// file by its own name, with a friendlier alias and its meaning.

#include <string_view>
#include <vector>

#include "store/herofile.h"

struct SYSOPFIELD {
  const HEROFIELD* field;
  std::string_view alias;    // lower case; empty when none
  std::string_view meaning;  // for a sysop
  bool settable;
};

// Every field of the hero file, in its order.
const std::vector<SYSOPFIELD>& SYSOPFIELDS();
// The field called FIELD, by its own name or its alias, in any case; none when unknown.
const SYSOPFIELD* SYSOPFIELDNAMED(std::string_view FIELD);
