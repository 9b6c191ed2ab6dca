#include "publish/render.h"

#include <algorithm>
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

// The lines of the board's bulletins: the game's own titles over each part, each part as
// the game shows it, one fight a line.
struct Section {
  std::vector<Line> title;
  std::vector<Line> body;
};

Line rankLine(int rank, const PLAYERTYPE& hero) {
  Line line;
  for (const RANKPART& part : RANKPARTS(rank, hero)) {
    add(line, penOf(part.COLOUR), part.TEXT);
  }
  return line;
}

std::vector<Line> rankLines(const std::vector<PLAYERTYPE>& heroes) {
  std::vector<Line> lines;
  for (std::size_t n = 0; n < heroes.size(); ++n) {
    lines.push_back(rankLine(static_cast<int>(n + 1), heroes[n]));
  }
  return lines;
}

// The league's rankings: each entry as the board's own, with its board's name after it.
std::vector<Line> leagueLines(const std::vector<LEAGUERANK>& ranks) {
  std::vector<Line> lines;
  for (std::size_t n = 0; n < ranks.size(); ++n) {
    lines.push_back(rankLine(static_cast<int>(n + 1), ranks[n].HERO));
    add(lines.back(), penOf(2), "  " + ranks[n].BOARD);
  }
  return lines;
}

std::vector<Line> boardLines(const SCOREBOARD& board, std::string_view madeAt) {
  Line head = plainLine(4, "Stormhallow");
  add(head, Pen{}, "  made " + std::string(madeAt) + ", game day " + board.DAY);
  std::vector<Section> sections = {
      {{plainLine(5, "Hero Rankings:"), plainLine(0, "!!!!!!!!!!!!!!"), {}},
       rankLines(board.HEROES)},
      {{plainLine(0, "News Bulletin:"), {}}, codedLines(board.NEWS, 0)},
      {{plainLine(4, "Heroes That Have Been Defeated"),
        plainLine(5, "+++++++++++++++++++++++++++++++")},
       codedLines(board.FIGHTS, 3)},
  };
  // In a league, every board's heroes under the board's own.
  if (!board.LEAGUERANKS.empty()) {
    const std::string title = "League Rankings: " + board.LEAGUE;
    sections.insert(sections.begin() + 1,
                    {{plainLine(5, title), plainLine(0, std::string(title.size(), '!')), {}},
                     leagueLines(board.LEAGUERANKS)});
  }
  std::vector<Line> lines{head};
  for (const Section& section : sections) {
    lines.emplace_back();
    lines.insert(lines.end(), section.title.begin(), section.title.end());
    lines.insert(lines.end(), section.body.begin(), section.body.end());
  }
  return lines;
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
  for (const Line& whole : boardLines(board, madeAt)) {
    for (const Line& line : wrapped(whole)) {
      Pen current;
      for (const Run& run : line) {
        if (colours && !(run.pen == current)) {
          out += sgr(run.pen);
          current = run.pen;
        }
        out += terminalText(run.text, set);
      }
      if (colours && !(current == Pen{})) {
        out += "\x1b[0m";
      }
      out += "\r\n";
    }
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
std::string colourClass(Pen pen) {
  std::string name = "f";
  name += std::to_string(pen.fore);
  if (pen.back != 0) {
    name += " b";
    name += std::to_string(pen.back);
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

// The PC's sixteen colours.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

std::string styleSheet() {
  std::string css =
      "body{background:#000;color:#aaa;font-family:\"DejaVu Sans Mono\",Consolas,monospace;"
      "margin:1em auto;max-width:60em;padding:0 .5em}\n"
      "h1{color:#ffff55;font-size:1.5em;margin:.2em 0}h2{font-size:1.15em;margin:1.2em 0 .4em}\n"
      ".scroll{overflow-x:auto}table{border-collapse:collapse;white-space:nowrap}\n"
      "th,td{padding:.15em .7em;text-align:left}th{color:#fff;border-bottom:1px solid #555}\n"
      "td.n,th.n{text-align:right}tbody tr:nth-child(even){background:#111}\n"
      "pre{margin:0;overflow-x:auto;font:inherit}ol{padding-left:2.5em}\n";
  for (int c = 0; c < 16; ++c) {
    css += ".f" + std::to_string(c) + "{color:" + kPalette[c] + "}";
  }
  css += "\n";
  for (int c = 0; c < 8; ++c) {
    css += ".b" + std::to_string(c) + "{background:" + kPalette[c] + "}";
  }
  return css + "\n";
}

std::string cell(int ansic, const std::string& text, bool number = false) {
  return "<td class=\"" + colourClass(penOf(ansic)) + (number ? " n" : "") + "\">" +
         HTMLTEXT(text) + "</td>";
}

// The rankings' table; with BOARDS (a league's), a column of each hero's board.
std::string htmlRankings(const std::vector<PLAYERTYPE>& heroes,
                         const std::vector<std::string>& boards = {}) {
  std::string out =
      "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\" class=\"n\">Rank</th>"
      "<th scope=\"col\">Hero</th><th scope=\"col\" class=\"n\">Level</th><th scope=\"col\" "
      "class=\"n\">Wins</th><th scope=\"col\" class=\"n\">Losses</th><th scope=\"col\">State"
      "</th>" +
      std::string(boards.empty() ? "" : "<th scope=\"col\">Board</th>") +
      "</tr></thead>\n<tbody>\n";
  for (std::size_t n = 0; n < heroes.size(); ++n) {
    const PLAYERTYPE& hero = heroes[n];
    const auto [rank, name, figures] = RANKPARTS(static_cast<int>(n + 1), hero);
    out += "<tr>" + cell(rank.COLOUR, std::to_string(n + 1), true) +
           cell(name.COLOUR, hero.PSEUDO) + cell(figures.COLOUR, WHOLE(hero.R), true) +
           cell(figures.COLOUR, WHOLE(hero.WINS), true) +
           cell(figures.COLOUR, WHOLE(hero.LOSES), true) +
           cell(figures.COLOUR, hero.STATUS == 1 ? "SLAIN" : "ALIVE") +
           (boards.empty() ? "" : cell(figures.COLOUR, boards[n])) + "</tr>\n";
  }
  return out + "</tbody>\n</table></div>\n";
}

std::string htmlLeague(const SCOREBOARD& board) {
  if (board.LEAGUERANKS.empty()) {
    return "";
  }
  std::vector<PLAYERTYPE> heroes;
  std::vector<std::string> boards;
  for (const LEAGUERANK& r : board.LEAGUERANKS) {
    heroes.push_back(r.HERO);
    boards.push_back(r.BOARD);
  }
  return "<section><h2 class=\"" + colourClass(penOf(5)) +
         "\">League Rankings: " + HTMLTEXT(board.LEAGUE) + "</h2>\n" +
         htmlRankings(heroes, boards) + "</section>\n";
}

std::string renderHtml(const SCOREBOARD& board, std::string_view madeAt) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Stormhallow: Hero Rankings</title>\n<style>\n" +
      styleSheet() + "</style>\n</head>\n<body>\n<header><h1>Stormhallow</h1>\n<p>Made <time>" +
      HTMLTEXT(madeAt) + "</time>, game day " + HTMLTEXT(board.DAY) + "</p></header>\n<main>\n" +
      "<section><h2 class=\"" + colourClass(penOf(5)) + "\">Hero Rankings</h2>\n" +
      htmlRankings(board.HEROES) + "</section>\n" + htmlLeague(board) +
      "<section><h2>News Bulletin</h2>\n<pre>";
  for (const Line& line : codedLines(board.NEWS, 0)) {
    out += htmlLine(line) + "\n";
  }
  out += "</pre></section>\n<section><h2 class=\"" + colourClass(penOf(4)) +
         "\">Heroes That Have Been Defeated</h2>\n<ol>\n";
  for (const Line& line : codedLines(board.FIGHTS, 3)) {
    out += "<li>" + htmlLine(line) + "</li>\n";
  }
  return out + "</ol></section>\n</main>\n</body>\n</html>\n";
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
         ", \"level\": " + WHOLE(hero.R) + ", \"wins\": " + WHOLE(hero.WINS) +
         ", \"losses\": " + WHOLE(hero.LOSES) +
         ", \"slain\": " + (hero.STATUS == 1 ? "true" : "false") + "}";
}

std::string jsonLeague(const SCOREBOARD& board) {
  if (board.LEAGUERANKS.empty()) {
    return "";
  }
  std::string out = ",\n  \"league\": {\"name\": " + JSONTEXT(board.LEAGUE) + ", \"heroes\": [";
  const char* comma = "";
  for (std::size_t n = 0; n < board.LEAGUERANKS.size(); ++n) {
    out += comma;
    out += "\n    " + jsonHero(n + 1, board.LEAGUERANKS[n].HERO, &board.LEAGUERANKS[n].BOARD);
    comma = ",";
  }
  return out + "\n  ]}";
}

std::string renderJson(const SCOREBOARD& board, std::string_view madeAt) {
  std::string out = "{\n  \"game\": \"Stormhallow\",\n  \"made_at\": " + JSONTEXT(madeAt) +
                    ",\n  \"game_day\": " + JSONTEXT(board.DAY) + ",\n  \"heroes\": [";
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
