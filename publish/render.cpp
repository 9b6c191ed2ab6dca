#include "publish/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ranks.h"
#include "kit/cp437.h"
#include "kit/crt.h"
#include "kit/display.h"
#include "kit/text.h"

namespace {
// A board's file viewer shows a line of 80 columns and then wraps on its own: one less
// keeps every line to a line.
constexpr std::size_t kColumns = 79;
// A board's viewer may not page: a terminal bulletin fits a screen of 24 lines with one to
// spare for the board's own pause prompt under it.
constexpr std::size_t kScreenLines = 23;
// The news the game writes has four lines; a hand-edited file's further lines are left to
// the web page.
constexpr std::size_t kMostNewsLines = 6;

struct Pen {
  int fore = 7;
  int back = 0;
  bool operator==(const Pen&) const = default;
};

// Text in one pair of colours, as the game holds it.
struct Run {
  Pen pen;
  std::string text;
};
using Line = std::vector<Run>;

Pen penOf(int ansic) {
  const std::optional<ColourPair> pair = ANSICOLOURS(ansic);
  return pair ? Pen{pair->fore, pair->back} : Pen{};
}

void add(Line& line, Pen pen, std::string_view text) {
  if (!line.empty() && line.back().pen == pen) {
    line.back().text += text;
  } else {
    line.push_back({pen, std::string(text)});
  }
}

Line plainLine(int ansic, std::string_view text) {
  Line line;
  add(line, penOf(ansic), text);
  return line;
}

// A text with the game's colour codes as the text display shows it: from light grey on
// black, or the colour `ansic`, with the bright mode carried from one line to the next.
Line codedLine(std::string_view text, int ansic, bool& bright) {
  Line line;
  Pen pen = penOf(ansic);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!ISCOLOURCODE(text[i])) {
      add(line, pen, text.substr(i, 1));
      continue;
    }
    if (i + 1 < text.size()) {
      const ColourCode code = COLOURCODE(text[i], text[i + 1]);
      switch (code.kind) {
        case ColourCode::kAnsic:
          pen = penOf(code.value);
          break;
        case ColourCode::kFore:
          pen.fore = code.value + (bright ? 8 : 0);
          break;
        case ColourCode::kBright:
          bright = true;
          break;
        case ColourCode::kNormal:
          bright = false;
          pen = Pen{};
          break;
        case ColourCode::kBackground:
          pen.back = code.value;
          break;
        case ColourCode::kCtrlA:
          add(line, pen, "\x01");
          break;
        case ColourCode::kNothing:
          break;
      }
    }
    ++i;
  }
  return line;
}

std::vector<Line> codedLines(const std::vector<std::string>& texts, int ansic) {
  std::vector<Line> lines;
  bool bright = false;
  for (const std::string& text : texts) {
    lines.push_back(codedLine(text, ansic, bright));
  }
  return lines;
}

// The text of a line without its colours.
std::string textOf(const Line& line) {
  std::string text;
  for (const Run& run : line) {
    text += run.text;
  }
  return text;
}

Line rankLine(int rank, const PLAYERTYPE& hero) {
  Line line;
  for (const RANKPART& part : RANKPARTS(rank, hero)) {
    add(line, penOf(part.COLOUR), part.TEXT);
  }
  return line;
}

// A league's entry: the board's own, with its board's name after it.
Line leagueLine(int rank, const LEAGUERANK& entry) {
  Line line = rankLine(rank, entry.HERO);
  add(line, penOf(2), "  " + entry.BOARD);
  return line;
}

// A line cut into lines of kColumns at most, at the last blank of a line where that gives
// back less than half of it, as the game's word wrap does. NUL shows nothing and takes no
// column.
std::vector<Line> wrapped(const Line& line) {
  std::size_t columns = 0;
  for (const Run& run : line) {
    columns += run.text.size();
  }
  if (columns <= kColumns) {
    return {line};
  }
  struct Cell {
    Pen pen;
    char ch;
  };
  std::vector<Cell> cells;
  for (const Run& run : line) {
    for (char ch : run.text) {
      if (ch != '\0') {
        cells.push_back({run.pen, ch});
      }
    }
  }
  std::vector<Line> lines;
  std::size_t start = 0;
  do {
    std::size_t end = std::min(cells.size(), start + kColumns);
    if (end < cells.size()) {
      std::size_t blank = end;
      while (blank > start + kColumns / 2 && cells[blank - 1].ch != ' ') {
        --blank;
      }
      end = cells[blank - 1].ch == ' ' ? blank : end;
    }
    Line piece;
    for (std::size_t i = start; i < end; ++i) {
      add(piece, cells[i].pen, std::string_view(&cells[i].ch, 1));
    }
    lines.push_back(piece);
    start = end;
  } while (start < cells.size());
  return lines;
}

// A list of a terminal bulletin: its title, its entries (each as many lines as it wraps
// to), how many entries there are in all, listed or not, and what they are.
struct Part {
  std::vector<Line> title;
  std::vector<std::vector<Line>> entries;
  std::size_t total = 0;
  std::string what;
};

Part part(std::vector<Line> title, const std::vector<Line>& entries, std::size_t total,
          std::string what) {
  Part p{std::move(title), {}, std::max(total, entries.size()), std::move(what)};
  for (const Line& entry : entries) {
    p.entries.push_back(wrapped(entry));
  }
  return p;
}

std::size_t linesOf(const Part& p) {
  std::size_t lines = 0;
  for (const std::vector<Line>& entry : p.entries) {
    lines += entry.size();
  }
  return lines;
}

// The lines of a part's entries in ROOM lines at most: all of them, or as many as leave a
// line to tell how many are left out.
std::vector<Line> fitted(const Part& p, std::size_t room) {
  const bool whole = p.total == p.entries.size() && linesOf(p) <= room;
  std::vector<Line> lines;
  std::size_t shown = 0;
  for (const std::vector<Line>& entry : p.entries) {
    if (!whole && lines.size() + entry.size() + 1 > room) {
      break;
    }
    lines.insert(lines.end(), entry.begin(), entry.end());
    ++shown;
  }
  if (!whole && room > 0) {
    lines.push_back(
        plainLine(0, "     ... and " + std::to_string(p.total - shown) + " more " + p.what));
  }
  return lines;
}

void append(std::vector<Line>& lines, const std::vector<Line>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// A terminal bulletin's lines, wrapped, on one screen: the game's own titles over each
// part, each part as the game shows it. The news always shows; the board's best heroes
// fill the room left (in a league, about half of it, the league's best the rest); the
// day's fights take what is left after them.
std::vector<Line> screenLines(const SCOREBOARD& board, std::string_view madeAt) {
  Line head = plainLine(4, "Stormhallow");
  add(head, Pen{}, "  made " + std::string(madeAt) + ", game day " + board.DAY);
  std::vector<Line> lines = wrapped(head);
  lines.emplace_back();

  std::vector<Line> heroes;
  for (std::size_t n = 0; n < board.HEROES.size(); ++n) {
    heroes.push_back(rankLine(static_cast<int>(n + 1), board.HEROES[n]));
  }
  const Part own = part({plainLine(5, "Hero Rankings:"), plainLine(0, "!!!!!!!!!!!!!!")}, heroes,
                        heroes.size(), "heroes");
  // Blank lines at the news's end show nothing and would only take the heroes' room.
  std::vector<Line> newsLines = codedLines(board.NEWS, 0);
  while (!newsLines.empty() &&
         textOf(newsLines.back()).find_first_not_of(' ') == std::string::npos) {
    newsLines.pop_back();
  }
  const std::size_t newsCount = newsLines.size();
  newsLines.resize(std::min(newsCount, kMostNewsLines));
  const Part news =
      part({{}, plainLine(0, "News Bulletin:")}, newsLines, newsCount, "lines of news");
  const Part fights = part({{},
                            plainLine(4, "Heroes That Have Been Defeated"),
                            plainLine(5, "+++++++++++++++++++++++++++++++")},
                           codedLines(board.FIGHTS, 3), board.FIGHTS.size(), "fights");
  std::optional<Part> league;
  if (!board.LEAGUERANKS.empty()) {
    const std::string title = "League Rankings: " + board.LEAGUE;
    std::vector<Line> entries;
    for (std::size_t n = 0; n < board.LEAGUERANKS.size(); ++n) {
      entries.push_back(leagueLine(static_cast<int>(n + 1), board.LEAGUERANKS[n]));
    }
    league = part({{}, plainLine(5, title), plainLine(0, std::string(title.size(), '!'))}, entries,
                  board.LEAGUEHEROCOUNT, "heroes in the league");
  }

  const std::vector<Line> newsShown = fitted(news, kMostNewsLines);
  // A day file edited into a long line makes the head take more than its one line.
  const std::size_t fixed = lines.size() + own.title.size() + news.title.size() + newsShown.size() +
                            (league ? league->title.size() : 0);
  std::size_t room = kScreenLines - std::min(kScreenLines, fixed);
  const std::size_t ownRoom =
      league ? std::max((room + 1) / 2, room - std::min(room, linesOf(*league))) : room;
  const std::vector<Line> ownLines = fitted(own, ownRoom);
  room -= ownLines.size();
  append(lines, own.title);
  append(lines, ownLines);
  if (league) {
    const std::vector<Line> leagueLines = fitted(*league, room);
    room -= leagueLines.size();
    append(lines, league->title);
    append(lines, leagueLines);
  }
  append(lines, news.title);
  append(lines, newsShown);
  // The fights under a title of their own, if one of them and the line that tells of the
  // rest fit, or the only one.
  const std::size_t left = room - std::min(room, fights.title.size());
  if (!fights.entries.empty() && (left >= 2 || (left == 1 && linesOf(fights) == 1))) {
    append(lines, fights.title);
    append(lines, fitted(fights, left));
  }
  return lines;
}

// Text for a board's terminal: PC characters as they are, or their ASCII stand-ins. A
// control byte never reaches the file: it shows as a question mark, as the game shows it.
std::string terminalText(std::string_view text, Charset set) {
  std::string out;
  for (char ch : text) {
    const char32_t shown = SHOWNAS(static_cast<unsigned char>(ch), set);
    if (shown != 0) {
      out += static_cast<char>(shown);
    }
  }
  return out;
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A board reads codes of its own in every file it shows, and would show a caller's text
// as a colour, a cursor move, a pause or the reader's own name. Where one starts: "|"
// (WWIV, Mystic, ENiGMA, Synchronet), "@" (Synchronet), "%" and a letter (ENiGMA), "`["
// and "ú[" (older Synchronet). The game's own texts hold none of these; in the callers'
// and the other boards' texts each becomes a look-alike that no board reads, one
// character for one, so that the rankings keep their columns.
void boardSafe(std::string& shown, Charset set) {
  const bool pc = set == Charset::kCp437;
  // From the end, so that what follows a character is what the board will read.
  for (std::size_t i = shown.size(); i-- > 0;) {
    const char next = i + 1 < shown.size() ? shown[i + 1] : '\0';
    char& c = shown[i];
    if (c == '|') {
      c = pc ? '\xB3' : '!';
    } else if (c == '@') {
      c = pc ? '\xA6' : 'a';
    } else if (c == '`') {
      c = '\'';
    } else if (c == '%' && isLetter(next)) {
      c = pc ? '\xF6' : '/';
    } else if (c == '\xA3' && pc && next == '[') {
      c = 'u';
    }
  }
}

// PC colour numbers to ANSI ones.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string sgr(Pen pen) {
  return "\x1b[0;" + std::string(pen.fore >= 8 ? "1;" : "") + "3" +
         std::to_string(kAnsiColour[pen.fore & 7]) + ";4" +
         std::to_string(kAnsiColour[pen.back & 7]) + "m";
}

std::string renderTerminal(const SCOREBOARD& board, std::string_view madeAt, bool colours) {
  const Charset set = colours ? Charset::kCp437 : Charset::kAscii;
  std::string out = colours ? "\x1b[0m" : "";
  for (const Line& line : screenLines(board, madeAt)) {
    // Made safe as the board reads it: the whole line, with the colours aside.
    std::vector<std::size_t> sizes;
    std::string shown;
    for (const Run& run : line) {
      const std::string text = terminalText(run.text, set);
      sizes.push_back(text.size());
      shown += text;
    }
    boardSafe(shown, set);
    Pen current;
    std::size_t at = 0;
    for (std::size_t r = 0; r < line.size(); ++r) {
      if (colours && !(line[r].pen == current)) {
        out += sgr(line[r].pen);
        current = line[r].pen;
      }
      out += shown.substr(at, sizes[r]);
      at += sizes[r];
    }
    if (colours && !(current == Pen{})) {
      out += "\x1b[0m";
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

// Control bytes show as the PC's pictures, as a UTF-8 caller sees them; NUL as nothing.
std::string HTMLTEXT(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const char32_t c = SHOWNAS(static_cast<unsigned char>(ch), Charset::kUtf8);
    switch (c) {
      case 0:
        break;
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      case U'\'':
        out += "&#39;";
        break;
      default:
        APPENDUTF8(out, c);
    }
  }
  return out;
}

namespace {
// The PC's sixteen colours as a page draws them. The dark ones as text are lightened to
// stay readable on the page's black (4.5 to 1 at least, as WCAG asks); as backgrounds
// they are the PC's own.
constexpr unsigned kTextColour[16] = {0x000000, 0x4a7dff, 0x00aa00, 0x00aaaa, 0xe04b4b, 0xd055d0,
                                      0xc87a28, 0xaaaaaa, 0x8a8a8a, 0x8c8cff, 0x55ff55, 0x55ffff,
                                      0xff5555, 0xff55ff, 0xffff55, 0xffffff};
constexpr unsigned kBackColour[8] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa,
                                     0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa};
// Rows of the tables alternate with this background.
constexpr unsigned kStripe = 0x111111;

double luminance(unsigned rgb) {
  double sum = 0;
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  for (int c = 0; c < 3; ++c) {
    const double v = ((rgb >> (16 - 8 * c)) & 0xff) / 255.0;
    sum += weight[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double contrast(unsigned a, unsigned b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string cssColour(unsigned rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffff);
  return text;
}

// The colours of a run as the page draws them. A pair the game draws but no one could
// read (black on black, yellow on light grey) gets the page's grey, white or black
// instead, whichever reads.
std::string colourClass(Pen pen) {
  const unsigned back = kBackColour[pen.back & 7];
  const int readable[] = {pen.fore & 15, 7, 15, 0};
  int fore = 0;
  for (int candidate : readable) {
    fore = candidate;
    if (contrast(kTextColour[fore], back) >= 4.5 &&
        (pen.back != 0 || contrast(kTextColour[fore], kStripe) >= 4.5)) {
      break;
    }
  }
  std::string name = "f";
  name += std::to_string(fore);
  if (pen.back != 0) {
    name += " b";
    name += std::to_string(pen.back & 7);
  }
  return name;
}

std::string htmlLine(const Line& line) {
  std::string out;
  for (const Run& run : line) {
    out += "<span class=\"" + colourClass(run.pen) + "\">" + HTMLTEXT(run.text) + "</span>";
  }
  return out;
}

// Every column of the tables shows on a phone of 360 pixels or more: names wrap where they
// must, the headings shorten, and news lines wrap.
std::string styleSheet() {
  std::string css =
      "body{background:#000;color:#aaa;font-family:\"DejaVu Sans Mono\",Consolas,monospace;"
      "margin:1em auto;max-width:60em;padding:0 .5em;line-height:1.35}\n"
      "h1{color:#ffff55;font-size:1.5em;margin:.2em 0}h2{font-size:1.15em;margin:1.2em 0 .4em}"
      "h3{color:#fff;font-size:1em;margin:1em 0 .3em}p{margin:.3em 0}\n"
      "table{border-collapse:collapse}th,td{padding:.15em .6em;text-align:left;"
      "vertical-align:top}th{color:#fff;border-bottom:1px solid #555;font-weight:bold}\n"
      "td.n,th.n{text-align:right;white-space:nowrap}.name{overflow-wrap:anywhere}"
      "tbody tr:nth-child(even){background:" +
      cssColour(kStripe) +
      "}\n"
      "tr.slain td{font-style:italic}tr.slain .name{text-decoration:line-through}\n"
      "abbr{text-decoration:none}.narrow{display:none}\n"
      "pre{margin:0;font:inherit;white-space:pre-wrap;overflow-wrap:anywhere}"
      "ol{padding-left:2.5em}li{overflow-wrap:anywhere}\n"
      "@media (max-width:40em){body{font-size:13px;padding:0 .25em}th,td{padding:.15em .25em}"
      ".wide{display:none}.narrow{display:inline}ol{padding-left:1.8em}}\n";
  for (int c = 0; c < 16; ++c) {
    css += ".f" + std::to_string(c) + "{color:" + cssColour(kTextColour[c]) + "}";
  }
  css += "\n";
  for (int c = 1; c < 8; ++c) {
    css += ".b" + std::to_string(c) + "{background:" + cssColour(kBackColour[c]) + "}";
  }
  return css + "\n";
}

std::string cell(int ansic, const std::string& text, const char* kind = "") {
  const std::string kinds = *kind == '\0' ? "" : std::string(" ") + kind;
  return "<td class=\"" + colourClass(penOf(ansic)) + kinds + "\">" + HTMLTEXT(text) + "</td>";
}

// A column heading, in full where there is room and short on a phone.
std::string heading(const char* full, const char* shortly, bool number) {
  const std::string cls = number ? " class=\"n\"" : "";
  if (std::string_view(full) == shortly) {
    return "<th scope=\"col\"" + cls + ">" + full + "</th>";
  }
  return "<th scope=\"col\"" + cls + "><span class=\"wide\">" + full +
         "</span><abbr class=\"narrow\" title=\"" + full + "\">" + shortly + "</abbr></th>";
}

// A rankings table, best first; with BOARDS (a league's), a column of each hero's board.
std::string htmlRankings(const std::vector<PLAYERTYPE>& heroes,
                         const std::vector<std::string>& boards = {}) {
  std::string out =
      "<table>\n<thead><tr>" + heading("Rank", "#", true) + heading("Hero", "Hero", false) +
      heading("Level", "Lv", true) + heading("Experience", "Exp", true) +
      heading("Wins", "W", true) + heading("Losses", "L", true) + heading("State", "State", false) +
      (boards.empty() ? "" : heading("Board", "Board", false)) + "</tr></thead>\n<tbody>\n";
  for (std::size_t n = 0; n < heroes.size(); ++n) {
    const PLAYERTYPE& hero = heroes[n];
    const bool slain = hero.STATUS == 1;
    const auto [rank, name, figures] = RANKPARTS(static_cast<int>(n + 1), hero);
    out += std::string(slain ? "<tr class=\"slain\">" : "<tr>") +
           cell(rank.COLOUR, std::to_string(n + 1), "n") + cell(name.COLOUR, hero.PSEUDO, "name") +
           cell(figures.COLOUR, WHOLE(hero.R), "n") +
           cell(figures.COLOUR, WHOLE(hero.EXPERIENCE), "n") +
           cell(figures.COLOUR, WHOLE(hero.WINS), "n") +
           cell(figures.COLOUR, WHOLE(hero.LOSES), "n") +
           cell(figures.COLOUR, slain ? "SLAIN" : "ALIVE") +
           (boards.empty() ? "" : cell(figures.COLOUR, boards[n], "name")) + "</tr>\n";
  }
  return out + "</tbody>\n</table>\n";
}

std::string htmlLeagueTable(const std::vector<LEAGUERANK>& ranks) {
  std::vector<PLAYERTYPE> heroes;
  std::vector<std::string> boards;
  for (const LEAGUERANK& r : ranks) {
    heroes.push_back(r.HERO);
    boards.push_back(r.BOARD);
  }
  return htmlRankings(heroes, boards);
}

std::string htmlLeague(const SCOREBOARD& board) {
  if (board.LEAGUERANKS.empty()) {
    return "";
  }
  const std::string boards = std::to_string(board.LEAGUEBOARDS.size());
  const std::string all = std::to_string(board.LEAGUEHEROCOUNT);
  const std::string which =
      board.LEAGUERANKS.size() < board.LEAGUEHEROCOUNT
          ? "The best " + std::to_string(board.LEAGUERANKS.size()) + " of the league's " + all
          : "All the league's " + all;
  return "<section><h2 class=\"" + colourClass(penOf(5)) +
         "\">League Rankings: " + HTMLTEXT(board.LEAGUE) + "</h2>\n<p>" + which + " heroes on " +
         boards + " boards.</p>\n" + htmlLeagueTable(board.LEAGUERANKS) +
         "<h3>Each Board's Best Hero</h3>\n" + htmlLeagueTable(board.LEAGUEBOARDS) + "</section>\n";
}

constexpr const char* kMonths[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
std::string renderHtml(const SCOREBOARD& board, std::string_view madeAt) {
  const std::string where = board.BOARD.empty() ? "" : " on " + HTMLTEXT(board.BOARD);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"dcterms.modified\" content=\"" +
      HTMLTEXT(madeAt) + "\">\n<title>Stormhallow" + where + ": Hero Rankings</title>\n<style>\n" +
      styleSheet() + "</style>\n</head>\n<body>\n<header><h1>Stormhallow" + where +
      "</h1>\n<p>Made " + HTMLTIME(madeAt) + ", game day " + HTMLTEXT(board.DAY) +
      "</p></header>\n<main>\n<section><h2 class=\"" + colourClass(penOf(5)) +
      "\">Hero Rankings</h2>\n" + htmlRankings(board.HEROES) + "</section>\n" + htmlLeague(board) +
      "<section><h2>News Bulletin</h2>\n<pre>";
  for (const Line& line : codedLines(board.NEWS, 0)) {
    out += htmlLine(line) + "\n";
  }
  out += "</pre></section>\n<section><h2 class=\"" + colourClass(penOf(4)) +
         "\">Heroes That Have Been Defeated Today</h2>\n";
  if (board.FIGHTS.empty()) {
    out += "<p>No hero has been defeated today.</p>\n";
  } else {
    out += "<ol>\n";
    for (const Line& line : codedLines(board.FIGHTS, 3)) {
      out += "<li>" + htmlLine(line) + "</li>\n";
    }
    out += "</ol>\n";
  }
  return out + "</section>\n</main>\n</body>\n</html>\n";
}

std::string jsonTexts(const std::vector<std::string>& texts, int ansic) {
  std::string out = "[";
  const char* comma = "";
  for (const Line& line : codedLines(texts, ansic)) {
    out += comma;
    out += "\n    " + JSONTEXT(textOf(line));
    comma = ",";
  }
  return out + (texts.empty() ? "]" : "\n  ]");
}

// One hero of the rankings; with its board's name in a league's.
std::string jsonHero(std::size_t rank, const PLAYERTYPE& hero, const std::string* board) {
  return "{\"rank\": " + std::to_string(rank) + ", \"name\": " + JSONTEXT(hero.PSEUDO) +
         (board == nullptr ? "" : ", \"board\": " + JSONTEXT(*board)) +
         ", \"level\": " + WHOLE(hero.R) + ", \"experience\": " + WHOLE(hero.EXPERIENCE) +
         ", \"wins\": " + WHOLE(hero.WINS) + ", \"losses\": " + WHOLE(hero.LOSES) +
         ", \"slain\": " + (hero.STATUS == 1 ? "true" : "false") + "}";
}

std::string jsonLeagueHeroes(const std::vector<LEAGUERANK>& ranks) {
  std::string out = "[";
  const char* comma = "";
  for (std::size_t n = 0; n < ranks.size(); ++n) {
    out += comma;
    out += "\n    " + jsonHero(n + 1, ranks[n].HERO, &ranks[n].BOARD);
    comma = ",";
  }
  return out + "\n  ]";
}

// The league's best heroes, and each board's best with its place among the boards.
std::string jsonLeague(const SCOREBOARD& board) {
  if (board.LEAGUERANKS.empty()) {
    return "";
  }
  return ",\n  \"league\": {\"name\": " + JSONTEXT(board.LEAGUE) +
         ", \"hero_count\": " + std::to_string(board.LEAGUEHEROCOUNT) +
         ", \"board_count\": " + std::to_string(board.LEAGUEBOARDS.size()) +
         ", \"heroes\": " + jsonLeagueHeroes(board.LEAGUERANKS) +
         ", \"best_of_each_board\": " + jsonLeagueHeroes(board.LEAGUEBOARDS) + "}";
}

std::string renderJson(const SCOREBOARD& board, std::string_view madeAt) {
  std::string out = "{\n  \"game\": \"Stormhallow\",\n  \"made_at\": " + JSONTEXT(madeAt) +
                    ",\n  \"game_day\": " + JSONTEXT(board.DAY) +
                    ",\n  \"board\": " + (board.BOARD.empty() ? "null" : JSONTEXT(board.BOARD)) +
                    ",\n  \"heroes\": [";
  const char* comma = "";
  for (std::size_t n = 0; n < board.HEROES.size(); ++n) {
    out += comma;
    out += "\n    " + jsonHero(n + 1, board.HEROES[n], nullptr);
    comma = ",";
  }
  out += board.HEROES.empty() ? "]" : "\n  ]";
  return out + jsonLeague(board) + ",\n  \"news\": " + jsonTexts(board.NEWS, 0) +
         ",\n  \"fights\": " + jsonTexts(board.FIGHTS, 3) + "\n}\n";
}
}  // namespace

std::optional<BulletinFormat> BULLETINFORMATNAMED(std::string_view name) {
  for (BulletinFormat format : kBulletinFormats) {
    if (BULLETINFILE(format) == "scores." + std::string(name)) {
      return format;
    }
  }
  return std::nullopt;
}

std::string BULLETINFILE(BulletinFormat format) {
  switch (format) {
    case BulletinFormat::kAns:
      return "scores.ans";
    case BulletinFormat::kAsc:
      return "scores.asc";
    case BulletinFormat::kHtml:
      return "scores.html";
    case BulletinFormat::kJson:
      break;
  }
  return "scores.json";
}

std::string RENDERBULLETIN(const SCOREBOARD& board, BulletinFormat format,
                           std::string_view MADEAT) {
  switch (format) {
    case BulletinFormat::kAns:
      return renderTerminal(board, MADEAT, true);
    case BulletinFormat::kAsc:
      return renderTerminal(board, MADEAT, false);
    case BulletinFormat::kHtml:
      return renderHtml(board, MADEAT);
    case BulletinFormat::kJson:
      break;
  }
  return renderJson(board, MADEAT);
}

std::string JSONTEXT(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 32 || byte == 127 || byte == '<' || byte == '>' || byte == '&') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      APPENDUTF8(out, CP437(byte));
    }
  }
  return out + "\"";
}

std::string READABLETIME(std::string_view MADEAT) {
  const std::string stamp(MADEAT);
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  char sign = 0;
  int hours = 0;
  int minutes = 0;
  if (std::sscanf(stamp.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &year, &month, &day, &hour,
                  &minute, &second, &sign, &hours, &minutes) != 9 ||
      month < 1 || month > 12) {
    return stamp;
  }
  char text[96];
  std::snprintf(text, sizeof text, "%d %s %d, %02d:%02d (UTC%c%02d:%02d)", day, kMonths[month - 1],
                year, hour, minute, sign, hours, minutes);
  return text;
}

std::string HTMLTIME(std::string_view MADEAT) {
  return "<time datetime=\"" + HTMLTEXT(MADEAT) + "\">" + HTMLTEXT(READABLETIME(MADEAT)) +
         "</time>";
}
