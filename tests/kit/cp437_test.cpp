// Screen files drawn in the PC character set: the glyph of every byte, what each
// character set sends for it, and the width word wrap gives it.
#include "kit/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>

#include <cctype>
#include <string>

#include "kit/display.h"
#include "tests/support/world.h"

namespace {
// The system's own table of the code page, to hold ours against.
char32_t systemGlyph(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(Cp437Test, EveryHighByteIsItsGlyphInTheCodePage) {
  for (int byte = 128; byte <= 255; ++byte) {
    EXPECT_EQ(CP437(static_cast<unsigned char>(byte)),
              systemGlyph(static_cast<unsigned char>(byte)))
        << "byte " << byte;
  }
}

TEST(Cp437Test, ControlCodesArePicturesAndTextStaysText) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {{1, U'☺'}, {3, U'♥'},   {27, U'←'},  {31, U'▼'}, {127, U'⌂'},
               {0, 0},    {' ', U' '}, {'A', U'A'}, {'~', U'~'}};
  for (const Case& c : cases) {
    EXPECT_EQ(CP437(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

bool isControl(int byte) {
  return (byte >= 1 && byte <= 31) || byte == 127;
}

// The system's plain-ASCII spelling of a character, as a UTF-8 locale spells it.
std::string systemAscii(char32_t glyph) {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  locale_t previous = uselocale(utf8);
  iconv_t cd = iconv_open("ASCII//TRANSLIT", "UTF-32LE");
  char32_t in[1] = {glyph};
  char out[16] = {};
  char* inp = reinterpret_cast<char*>(in);
  char* outp = out;
  std::size_t inLeft = sizeof in;
  std::size_t outLeft = sizeof out;
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  uselocale(previous);
  freelocale(utf8);
  return std::string(out, outp);
}

TEST(CharsetTest, KnowsItsThreeNamesAndNoOther) {
  EXPECT_EQ(CHARSETNAMED("cp437"), Charset::kCp437);
  EXPECT_EQ(CHARSETNAMED("utf8"), Charset::kUtf8);
  EXPECT_EQ(CHARSETNAMED("ascii"), Charset::kAscii);
  for (const char* name : {"", "CP437", "utf-8", "ebcdic", "ascii "}) {
    EXPECT_EQ(CHARSETNAMED(name), std::nullopt) << name;
  }
}

// Every byte in each character set. No control code ever goes out raw, and 0 shows nothing.
TEST(CharsetTest, Cp437SendsEveryByteAsItIs) {
  for (int byte = 0; byte <= 255; ++byte) {
    const char32_t expected = isControl(byte) ? U'?' : static_cast<char32_t>(byte);
    EXPECT_EQ(SHOWNAS(static_cast<unsigned char>(byte), Charset::kCp437), expected)
        << "byte " << byte;
  }
}

TEST(CharsetTest, Utf8SendsEveryByteAsItsGlyph) {
  for (int byte = 0; byte <= 255; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    const char32_t expected = byte >= 128 ? systemGlyph(b) : isControl(byte) ? CP437(b) : b;
    EXPECT_EQ(SHOWNAS(b, Charset::kUtf8), expected) << "byte " << byte;
  }
}

// Letters as the system spells them without accents, lines as + - | =, blocks as #.
TEST(CharsetTest, AsciiSendsNothingAbove127AndStandInsThatRead) {
  for (int byte = 0; byte <= 255; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    const char32_t shown = SHOWNAS(b, Charset::kAscii);
    const char32_t glyph = CP437(b);
    const std::string system = systemAscii(glyph);
    if (byte == 0) {
      EXPECT_EQ(shown, 0u);
    } else if (isControl(byte)) {
      EXPECT_EQ(shown, U'?') << "byte " << byte;
    } else if (byte < 128) {
      EXPECT_EQ(shown, glyph) << "byte " << byte;
    } else if (glyph == U'─' || glyph == U'═' || glyph == U'│' || glyph == U'║') {
      EXPECT_EQ(shown, glyph == U'─' ? U'-' : glyph == U'═' ? U'=' : U'|') << "byte " << byte;
    } else if (glyph >= 0x2500 && glyph <= 0x257F) {
      EXPECT_EQ(shown, U'+') << "byte " << byte;
    } else if ((glyph >= 0x2580 && glyph <= 0x259F) || glyph == U'■') {
      EXPECT_EQ(shown, U'#') << "byte " << byte;
    } else if (system.size() == 1 && std::isalnum(static_cast<unsigned char>(system[0]))) {
      EXPECT_EQ(shown, static_cast<char32_t>(system[0])) << "byte " << byte;
    } else {
      EXPECT_TRUE(shown >= 32 && shown <= 126) << "byte " << byte;
    }
  }
}

class Cp437WrapTest : public WorldTest {};

TEST_F(Cp437WrapTest, ABoxLineOfTheFullWidthTakesOneRow) {
  // 78 columns of double-line box from column 1: one glyph a column, no wrap.
  const std::string top = "\xC9" + std::string(76, '\xCD') + "\xBB";
  writeFile("text/box.hlw", top + "\n\xBA Hi\n");
  PRINTFILE("text/box.hlw");
  EXPECT_EQ(screen.row(0), top);
  EXPECT_EQ(screen.row(1), "\xBA Hi");
}
}  // namespace
