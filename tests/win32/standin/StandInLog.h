// The stand-in runtime's record of every call it receives: one line per
// event, appended to the file named by TALVORO_STANDIN_LOG, so that a test
// in another process can see what the program asked of its voice.
#pragma once

#include <windows.h>

#include <string>

// Appends "<microseconds> <what>" as one UTF-8 line; nothing when the
// variable is unset.
void LogEvent(const std::wstring& what);

// A wide text as it appears in the log: UTF-16 kept, CR and LF escaped.
std::wstring Escaped(const wchar_t* text);
