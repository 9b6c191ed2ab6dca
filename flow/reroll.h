#pragma once
// The sysop's re-roll of the whole game, from the game's "@" command and from the shell.

#include <functional>
#include <string_view>

// Empties the roster, the fight records and the news, telling each step through SAY; false,
// changing nothing, while a visit is in the game: it would save its heroes into the new game.
bool REROLLGAME(const std::function<void(std::string_view)>& SAY);
