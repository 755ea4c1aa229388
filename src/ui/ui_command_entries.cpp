// The UI's own commands whose menus are not built yet: each refuses as an
// unknown command does, "-ILLEGAL COMMAND!" and the prompt, and is replaced
// by its menu.
#include "ui/game_ui.h"
#include "world/game/game.h"

int CGameUI::OptionsMenu() { return game_ ? game_->IllegalCommand() : 1; }

int CGameUI::SaveGame() { return game_ ? game_->IllegalCommand() : 1; }
