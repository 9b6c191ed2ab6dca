#pragma once
// The program's version for bug reports, shared by every installed command.

#include <string>
#include <string_view>

// "PROGRAM VERSION", and " (revision ABCDEF)" when built from a git checkout.
std::string VERSIONLINE(std::string_view program);

// Writes the version line of `program` on standard output; the exit status for --version.
int SHOWVERSION(std::string_view program);
