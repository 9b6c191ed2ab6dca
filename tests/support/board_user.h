#pragma once
// The board's user of a test: an unprivileged user and group that own a game folder, as a
// board's own user does, while the test itself runs as root, as a sysop does.

#include <sys/types.h>

#include <functional>
#include <string>

constexpr uid_t kBoardUid = 65534;
constexpr gid_t kBoardGid = 65534;

// Only root may give a folder away: without it a test of ownership is skipped.
bool RUNNINGASROOT();
// Gives PATH and everything in it to the board's user.
void GIVETOBOARD(const std::string& PATH);
// "uid:gid" of PATH, not following a last link.
std::string OWNEROF(const std::string& PATH);
// Runs BODY in a child process as the board's user, its groups that user's alone; true
// when BODY returned true there.
bool ASBOARDUSER(const std::function<bool()>& BODY);
