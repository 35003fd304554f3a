#include "substitution/SubstitutionFile.h"

#include <iostream>
#include <new>
#include <utility>

#include "substitution/ApplySubstitutions.h"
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
  int entries = 0;
  {
    const DataFileContents file = ReadDataFile();
    if (!file.opened) {
      ShowOpenError();
      return 0;
    }
    entries = ParseSubstitutionBytes(file.bytes, g_substitutionTable);
  }  // the file's bytes are released before the rewriting's set-up
  try {
    PrepareSubstitutions(g_substitutionTable);
  } catch (const std::bad_alloc&) {
    // The first Read tries again, and says so if memory is still short.
  }
  return entries;
}
