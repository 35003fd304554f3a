// The groups of checks that the driver runs, one per command.
#pragma once

#include <string>

#include "tests/win32/driver/DriverWindows.h"

void LayoutChecks(const TalvoroWindows& windows);
void SpeedBoxChecks(const TalvoroWindows& windows);
// Starts PROGRAM while a window of another class is titled "Talvoro".
void ImpostorChecks(const std::wstring& programPath);
// Starts PROGRAM with DataFile.ini missing and with it held open (no
// Talvoro may run; the stand-in runtime registered).
void DataFileChecks(const std::wstring& programPath);
void AbsentRuntimeChecks(const TalvoroWindows& windows);
void SpeechChecks(const TalvoroWindows& windows);
void HandOverChecks(const TalvoroWindows& windows,
                    const std::wstring& programPath);
// With Talvoro's own engine speaking (started with a text, DataFile.ini
// turning 長文 into a long text): Read, Pause, Resume, STOP and a second
// start with PROGRAM, at times printed as a TIMELINE line.
void OwnVoiceSteps(const TalvoroWindows& windows,
                   const std::wstring& programPath);
// Puts the UTF-8 text of `path` into the TextBox, prints "read" and
// presses Read.
void ReadFileAloud(const TalvoroWindows& windows, const std::wstring& path);
// A clipboard viewer of the test's own, joined before the program starts;
// it records what reaches it in `logPath`. Returns when it is closed.
int RunClipboardViewer(const std::wstring& logPath);
void ClipboardChainChecks(const TalvoroWindows& windows,
                          const std::wstring& logPath);
// Checks the About box and closes it with OK; `open`: opens it first with
// CMD_ABOUT, otherwise it must be open already.
void AboutBoxChecks(const TalvoroWindows& windows, bool open);
