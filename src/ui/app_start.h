// The application's start and end, which the library's entry point hands to
// the shell (RunExeMain, framework/app_shell.h).
#pragma once

// Keeps the command line, locks the game directory (a second copy ends
// here), puts the save area right and makes the CGameUI; 1 / 0.
int AppStart(const char* commandLine);
// Deletes the CGameUI and lets go of the game directory.
void AppEnd();

// The command line kept by AppStart, or null when it is empty.
const char* GetCommandArg();
// Makes the one CGameUI and initialises it; 1 / 0.
int CreateGameUI();

class CGameUI;
// The CGameUI between AppStart and AppEnd, else null: for a driver that
// plays the program in its own process and looks at the game between keys.
CGameUI* RunningGameUI();
