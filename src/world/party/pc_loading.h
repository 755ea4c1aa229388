// The active character made from a character file: the record read, its
// class, inventory, vehicle and flags bound to the scenario, and the game's
// party icon and move sound taken from it.
//
// The new record is built on its own and becomes the active character only
// when everything succeeded; a failed load leaves the character that was
// active (and the icon and move sound) as they were.
#pragma once

#include <cstdint>
#include <string>

class CGame;
struct CGClassDef;
struct CGPC;

// From save\Default<n>\pc.dat. 1 / 0.
int CreatePCFromSave(CGame* game);
// From the character file at path (null: the saved pc.dat). With scenarioID
// given, it receives the file's SCENID: text (empty when the file has none).
// A file that cannot be read is warned about and fails. 1 / 0.
int CreatePCFromFile(CGame* game, const char* path, std::string* scenarioID = nullptr);
// The character file loaded as a record of its own (the caller owns it):
// the active character, party icon and move sound are set aside while
// CreatePCFromFile makes it, then put back. Null when it cannot be loaded.
// The file's SCENID: text goes to scenarioID, and the move sound the
// character brings (its vehicle's, else the game's) to moveSound, when given.
CGPC* LoadPCAside(CGame* game, const char* path, std::string* scenarioID = nullptr, int16_t* moveSound = nullptr);

// The blank class named "None" that characters of class ID 0 refer to. It
// belongs to this module and lives as long as the program, so no character
// has to free it.
CGClassDef* GetNoClassDef();
