// Wires the portable core to Windows: the Speech Platform engine, the
// worker's read of the SpeedBox, worker threads made with CreateThread, and
// the substitution loader's message box.
#pragma once

void InstallWindowsHooks();
