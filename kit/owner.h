#pragma once
// What the game and its commands make belongs to whoever owns the folder it is made in,
// and so, in a game folder, to the board's user who owns it and runs the visits: a sysop
// who runs a command as root must leave nothing there that the visits cannot read or
// write.

#include <sys/types.h>

#include <string>

// Gives the file or folder open as FD the owner and group of FOLDER, or failing that its
// group. Only root may give a file away, and others only to a group of their own: what
// cannot be given stays the maker's, which is no reason to fail.
void OWNLIKE(int FD, const std::string& FOLDER);
// Gives FD the owner and group given, as far as this process may (as OWNLIKE).
void GIVEOWNER(int FD, uid_t OWNER, gid_t GROUP);
// The folder PATH lies in: "data" for "data/characte.hlw", "." for "characte.hlw".
std::string FOLDEROF(const std::string& PATH);
// Makes the folder PATH, owned like LIKE (by default the folder it is made in); false,
// with errno set, when it is not made (EEXIST: something is there already).
bool MAKEFOLDER(const std::string& PATH);
bool MAKEFOLDER(const std::string& PATH, const std::string& LIKE);
