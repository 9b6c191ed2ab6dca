#include "store/records.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kit/crt.h"
#include "kit/display.h"
#include "kit/door.h"
#include "kit/textfile.h"
#include "store/herofile.h"
#include "store/locks.h"
#include "store/state.h"

namespace {
std::string recordFile() {
  return DATAPATH + "record.hlw";
}
}  // namespace

std::vector<std::string> READRECORDS() {
  TextFile f;
  f.openOrDie(recordFile());
  const long count = f.readInt("the number of fight records");
  f.skipLine();
  // The table holds 30; a negative count holds none.
  std::vector<std::string> records(count < 0 ? 0 : (count > MAXRECORDS ? MAXRECORDS : count));
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i] = f.readField(RECORDMAX, "fight record " + std::to_string(i + 1));
  }
  return records;
}

void READLA() {
  const std::vector<std::string> records = READRECORDS();
  NUMBER = static_cast<int>(records.size());
  std::copy(records.begin(), records.end(), RESULT.begin() + 1);
}

void RECORDA() {
  std::string text = std::to_string(NUMBER) + "\n";
  for (int i = 1; i <= NUMBER; ++i) {
    text += RESULT[i] + "\n";
  }
  SAVEFILE(recordFile(), text);
}

// Other visits add theirs meanwhile: the file is read again and written in one step.
void ADDRECORD(std::string_view TEXT) {
  FolderLock lock;
  READLA();
  // A full table drops its oldest line, so the newest fight is always told.
  if (NUMBER == MAXRECORDS) {
    for (int i = 1; i < MAXRECORDS; ++i) {
      RESULT[i] = RESULT[i + 1];
    }
    --NUMBER;
  }
  ++NUMBER;
  RESULT[NUMBER] = std::string(TEXT.substr(0, RECORDMAX));
  RECORDA();
}

void LISTPLAYERS() {
  CLS();
  ANSIC(4);
  PRINT("Heroes That Have Been Defeated");
  ANSIC(5);
  PRINT("+++++++++++++++++++++++++++++++");
  READLA();
  for (int i = 1; i <= NUMBER; ++i) {
    if (HANGUP) {
      LEAVE();
    }
    ANSIC(3);
    PRINTA(RESULT[i], ABORT, NEXT);
    if (ABORT) {
      break;
    }
  }
}
