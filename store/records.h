#pragma once
// The day's fight records.

#include <string>
#include <string_view>
#include <vector>

// The day's fight records as the file has them, the oldest first.
std::vector<std::string> READRECORDS();
// The same into RESULT and NUMBER.
void READLA();
void RECORDA();
void ADDRECORD(std::string_view TEXT);
void LISTPLAYERS();
