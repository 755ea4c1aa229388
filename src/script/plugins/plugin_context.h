// The game object the exported plug-in functions act on, and the game's
// plug-in manager from the scenario configuration to the game's end.
#pragma once

class CGame;

// While it is none, every exported function does nothing and fails.
void SetAPIContext(CGame* game);
CGame* GetAPIContext();

// The PLUGIN and PLUGINCMD lines the scenario configuration kept, in file
// order: the first PLUGIN line makes the manager (256 slots) and points the
// API context at the game; each loads its library; each PLUGINCMD line after
// it sends its text and prints the reply as a line. A failed load is only
// reported. 1.
int LoadConfiguredPlugIns(CGame* game);
// Deletes the game's manager and clears the API context when it is the
// game's. The libraries stay loaded.
void DeletePlugInManager(CGame* game);
