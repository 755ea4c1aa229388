// The application's start (AppStart and AppEnd are declared with the shell).
#pragma once

// The command line kept by AppStart, or null when it is empty.
const char* GetCommandArg();
// Makes the one CGameUI and initialises it; 1 / 0.
int CreateGameUI();
