// A minimal check reporter for the test programs that run under Wine: one
// line per check on standard output, and the number of failures as the
// program's exit code.
#pragma once

#include <cstdio>
#include <string>

inline int checkFailures = 0;

inline bool Check(bool ok, const std::string& name,
                  const std::string& detail = {}) {
  std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name.c_str(),
              detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(stdout);
  if (!ok) ++checkFailures;
  return ok;
}

// Exit code of a test program: 0 when every check passed.
inline int CheckSummary() {
  std::printf("%d check(s) failed\n", checkFailures);
  return checkFailures == 0 ? 0 : 1;
}
