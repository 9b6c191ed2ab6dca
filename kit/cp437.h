#pragma once
// The PC character set that screen files are drawn in, and how its characters reach the
// caller's terminal in each character set the sysop may choose.

#include <optional>
#include <string>
#include <string_view>

// The glyph of a byte: box drawing, blocks and letters for 128 to 255, the PC's
// pictures for the control codes 1 to 31 and 127, the byte itself otherwise.
char32_t CP437(unsigned char byte);

// How the PC characters go out on the line.
enum class Charset {
  kCp437,  // the bytes as they are, for PC-character terminals
  kUtf8,   // the Unicode character each byte stands for
  kAscii,  // nothing above 127: readable stand-ins
};

// The character set called `name` ("cp437", "utf8" or "ascii"); none for any other name.
std::optional<Charset> CHARSETNAMED(std::string_view name);

// What the terminal is sent for a byte of text: in cp437 the byte itself, in utf8 its
// glyph, in ascii a stand-in (a letter without its accent, + - | = # for lines and
// blocks). A control code never goes out raw: its picture in utf8, otherwise a question
// mark. 0 stays 0: nothing is shown for it.
char32_t SHOWNAS(unsigned char byte, Charset set);

// Appends the UTF-8 bytes of a character.
void APPENDUTF8(std::string& out, char32_t c);
