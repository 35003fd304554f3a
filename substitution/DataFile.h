// Opening and reading DataFile.ini, the one platform-specific step of
// loading the substitution table (posix/ and win32/ implement it).
#pragma once

#include <string>

struct DataFileContents {
  // False when the file could not be opened (or created) for reading and
  // writing with exclusive access.
  bool opened = false;
  // The bytes actually read; empty when the buffer could not be had.
  std::string bytes;
};

// Opens ".\DataFile.ini" in the working directory for reading and writing,
// creating it empty when missing, with no other holder allowed while it is
// open; reads it whole and closes it on every path.
DataFileContents ReadDataFile();
