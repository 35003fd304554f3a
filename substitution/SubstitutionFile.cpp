#include "substitution/SubstitutionFile.h"

#include <iostream>
#include <utility>

#include "substitution/DataFile.h"
#include "substitution/SubstitutionTable.h"

namespace {

SubstitutionMessageNotifier& Notifier() {
  static SubstitutionMessageNotifier notifier;
  return notifier;
}

void ShowOpenError() {
  if (Notifier()) {
    Notifier()(kDataFileOpenError);
  } else {
    std::cerr << "ファイルが開けません\n";  // the same text, for a terminal
  }
}

}  // namespace

void SetSubstitutionMessageNotifier(SubstitutionMessageNotifier notifier) {
  Notifier() = std::move(notifier);
}

int LoadSubstitutionTable() {
  const DataFileContents file = ReadDataFile();
  if (!file.opened) {
    ShowOpenError();
    return 0;
  }
  return ParseSubstitutionBytes(file.bytes, g_substitutionTable);
}
