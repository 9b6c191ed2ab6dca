#pragma once
// Reading and writing the game's text files. Every reader of a data file goes through
// TextFile, so they all take the same line ends (LF, CR or CR LF) and number forms, and
// every fatal error names the file, the line and what was expected.
// Every file the game rewrites goes through SAVEFILE, so a save is never half done.

#include <cstdio>
#include <string>

class TextFile {
 public:
  // Opens a file for reading; false when it cannot be opened.
  bool open(const std::string& path);
  // Opens a data file that must exist: a missing or unreadable file is fatal.
  void openOrDie(const std::string& path);
  // Takes the text to read as it is (the parameter file read from standard input); a
  // text without a name is no file, and its faults name no place.
  void openText(std::string text, const std::string& name);

  bool eof() const { return pos_ >= data_.size(); }
  // The rest of the current line, cut to max characters; then on to the next line.
  std::string readLine(std::size_t max);
  // The same, for a line that must be there: the end of the file is fatal, naming `what`.
  std::string readField(std::size_t max, const std::string& what);
  // A number after any blanks, tabs and line ends, up to the next blank, tab or line end.
  // Not a number, or the end of the file: fatal, naming `what`.
  long readInt(const std::string& what);
  double readReal(const std::string& what);
  // On to the start of the next line.
  void skipLine();

  int line() const { return line_; }
  // The whole text read.
  const std::string& contents() const { return data_; }
  const std::string& name() const { return name_; }
  [[noreturn]] void fail(const std::string& what) const;

 private:
  std::string token(const std::string& what);
  bool atLineEnd() const;
  void passLineEnd();

  std::string name_;
  std::string data_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Replaces a file whole: the new text goes to a temporary file beside it, is flushed to
// disk and renamed over the old one, which keeps its owner, group and permissions (a new
// file takes the owner and group of its folder, as far as this process may give it). A file
// reached through symbolic links is replaced where they lead, and the links stay. A
// failure is fatal and leaves the old file as it was. A file the game can make again
// anytime need not be DURABLE: it is not flushed to disk first, so a crash of the machine
// may lose its new text, but a reader still never meets half of it.
void SAVEFILE(const std::string& path, const std::string& contents, bool DURABLE = true);
// The file a save of `path` replaces: `path` with its symbolic links followed.
std::string SAVETARGET(const std::string& path);
// Where a save of `file` writes its new text first.
std::string TEMPORARYFILE(const std::string& file);
