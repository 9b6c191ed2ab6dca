#pragma once
// The keys in the bytes a caller's terminal sends: Enter as 13 whatever the terminal sends
// for it, its backspace key as 8, and keys without a character as 0 and a second code, as
// on a PC keyboard.

#include <deque>
#include <string>

class KeyDecoder {
 public:
  // Moves the keys at the start of `bytes` to the end of `keys`. An escape sequence cut
  // short stays in `bytes` for the rest to arrive, unless `complete` says nothing more is
  // coming: then its ESC is a key of its own and what follows it other keys.
  void decode(std::string& bytes, std::deque<unsigned char>& keys, bool complete);

 private:
  // A line feed or NUL right after a carriage return is part of the same Enter.
  bool afterReturn_ = false;
};
