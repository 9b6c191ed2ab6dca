#pragma once
// The score bulletins in the four formats that boards, browsers and programs read, made
// from one scoreboard. Every text in it is as the game holds it (PC characters, colour
// codes in the news and the fight records) and may have been typed by a caller: each
// format makes it safe.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/state.h"
#include "store/state.h"

// The most heroes of a league the bulletins list: a league of a thousand boards has thirty
// thousand, and every import rewrites the bulletins.
constexpr std::size_t LEAGUEBEST = 100;

// The game as the bulletins show it.
struct SCOREBOARD {
  std::string DAY;                  // the game day as the day file holds it
  std::vector<PLAYERTYPE> HEROES;   // the rankings, best first
  std::vector<std::string> NEWS;    // the news bulletin's lines
  std::vector<std::string> FIGHTS;  // the day's hero fights
  std::string BOARD;                // the board's name where the game knows it, or nothing
  // In a league of boards, once another board has told it of itself: its name, its best
  // heroes (LEAGUEBEST at most), each board's best hero, both best first, and how many
  // heroes it has in all.
  std::string LEAGUE;
  std::vector<LEAGUERANK> LEAGUERANKS;
  std::vector<LEAGUERANK> LEAGUEBOARDS;
  std::size_t LEAGUEHEROCOUNT = 0;
};

enum class BulletinFormat { kAns, kAsc, kHtml, kJson };
inline constexpr BulletinFormat kBulletinFormats[] = {BulletinFormat::kAns, BulletinFormat::kAsc,
                                                      BulletinFormat::kHtml, BulletinFormat::kJson};

// The format called `name` ("ans", "asc", "html" or "json"); none for any other name.
std::optional<BulletinFormat> BULLETINFORMATNAMED(std::string_view name);
// Its file name in the bulletins folder: scores.ans, scores.asc, scores.html, scores.json.
std::string BULLETINFILE(BulletinFormat format);
// The whole bulletin, made at MADEAT (ISO 8601), which stands in it before any text of the
// scoreboard. The terminal bulletins fit one screen of a board's file viewer and show no
// text a board would read as a code of its own.
std::string RENDERBULLETIN(const SCOREBOARD& board, BulletinFormat format, std::string_view MADEAT);
// A time as MADEAT gives it, as people read it: 13 December 2026, 01:18 (UTC+01:00). A
// text of another shape stays as it is.
std::string READABLETIME(std::string_view MADEAT);
// The same in an HTML <time> element that keeps MADEAT for programs.
std::string HTMLTIME(std::string_view MADEAT);
// A JSON string of a text as the game holds it: PC characters as Unicode, control bytes
// (NUL too) as escapes of their own value, never dropped; <, > and & escaped as well, so
// the text stays inert when a page embeds it.
std::string JSONTEXT(std::string_view text);
// A text for an HTML or SVG page: its PC characters as Unicode, markup characters escaped.
std::string HTMLTEXT(std::string_view text);
