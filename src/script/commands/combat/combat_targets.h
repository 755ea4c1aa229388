// What the combat, trap and check commands share: the creature an argument
// names, the party's saves by letter and the points a hit takes.
#pragma once

#include <cstdint>

class CScriptCall;
struct CGCreature;

// The creature at a list position of the current map, 0 the script creature;
// none when there is none.
CGCreature* ScriptCreatureAt(const CScriptCall& call, int index);

// A save by its letter: F, R or W, the index into the definition's saves
// and the skill kind of the character's bonus. Null for another letter.
struct CSaveLetter {
  char letter;
  int saveIndex;
  uint8_t skillKind;
};
const CSaveLetter* FindSaveLetter(char letter);
const CSaveLetter* FindSaveWord(const char* word);  // "F", "R" or "W" exactly
