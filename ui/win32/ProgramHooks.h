// Wires the portable core to Windows: the speech engine (the Speech
// Platform runtime's voices, or Talvoro's own), the worker's read of the
// SpeedBox, worker threads made with CreateThread, and the substitution
// loader's message box.
#pragma once

void InstallWindowsHooks();
