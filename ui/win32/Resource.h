// Resource identifiers, shared by the resource script and the program. The
// command identifiers repeat ui/Commands.h's for the resource compiler;
// WindowCommands.cpp checks at compile time that both agree.
#pragma once

#define IDS_WINDOW_TITLE 103
#define IDS_WINDOW_CLASS 109
#define IDR_MAIN_MENU 109
#define IDR_ACCELERATORS 109
#define IDD_ABOUT 103
#define IDI_CLASS_ICON 107
#define IDI_SMALL_ICON 108

#define IDM_ABOUT 104
#define IDM_EXIT 105
#define IDM_CLIPBOARD_MONITOR 32771

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
