// The title menu's character-creation menu (key 2): characters made, loaded,
// saved and gathered into the initial party before a new game starts.
#pragma once

class CGameUI;

// Runs until a game has started or the player leaves (the game object then
// freed and the title menu entered). The UI's game must exist.
void RunCharacterCreationMenu(CGameUI& ui);
