// Characters made, loaded and saved from the title menu before a game
// starts. The files lie in the saves root: the name the player types is a
// plain file name there (".dat" is added when it has no dot), checked as a
// save name, so a typed name can never reach outside the saves root or
// replace a file the save area keeps for itself.
#pragma once

#include <string>

#include "world/party/creation/character_creation.h"

class CGame;
struct CGPC;

// A character made (CreateCharacter) and saved (UISaveChar): kDone with the
// character in *out, cancelled or failed.
[[nodiscard]] CharacterCreation UICreateAndSaveChar(CGame* game, CGPC** out);
// Asks for a character file until one loads, is of this scenario and has a
// body with hit points; it goes into *holder. 1, also when the player gives
// up; 0 without holder or SCENARIOID.
int UILoadChar(CGame* game, CGPC** holder);
// Asks for a file name and writes the character there with the scenario's
// SCENARIOID. 1 saved or given up; 0 on failure.
int UISaveChar(CGame* game, CGPC* pc);
// The path of a typed character file name in the saves root; 0 (after
// "Invalid save name: ...") for a name that is no plain file name.
int MakeCharacterFilePath(const char* typed, std::string* path);
