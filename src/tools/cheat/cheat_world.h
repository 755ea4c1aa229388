// The cheats on the world: light, wind, AI, jumps and teleports, leaving,
// reloading and resetting, zoom maps and scripts.
#pragma once

class CGame;

int CheatSetLight(CGame* game);
int CheatSetWind(CGame* game);
int CheatSetAI(CGame* game);
// J: the key after "JUMP-" picks the place (edge, centre, up, down).
int CheatJump(CGame* game);
int CheatTeleport(CGame* game);
int CheatExitMap(CGame* game);
// 1 reset, 2 declined, 0 failed.
int CheatResetGame(CGame* game);
int CheatReloadMap(CGame* game);
int CheatZoomEnter(CGame* game);
int CheatRunScript(CGame* game);
