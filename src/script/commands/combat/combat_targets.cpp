/*
 * Resolves command arguments to a creature or to a row of one constant save table, whose row
 * pointers callers may keep.
 */
#include "script/commands/combat/combat_targets.h"

#include <cstring>

#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/objects/object_list_support.h"

namespace {

// Saves stand REF, FORT, WILL in a definition.
const CSaveLetter kSaveLetters[] = {
    {'F', kSaveSlotFort, kModTargetFort},
    {'R', kSaveSlotRef, kModTargetRef},
    {'W', kSaveSlotWill, kModTargetWill},
};

}  // namespace

CGCreature* ScriptCreatureAt(const CScriptCall& call, int index) {
  const CGame* game = call.game;
  if (!game) return nullptr;
  // Zero is answered before the list is consulted, so it never means a list position.
  if (index == 0) return game->scriptCreature.Get();
  return ObjectAt<CGCreature>(game->creatures, index);
}

const CSaveLetter* FindSaveLetter(char letter) {
  for (const CSaveLetter& save : kSaveLetters)
    if (save.letter == letter) return &save;
  return nullptr;
}

const CSaveLetter* FindSaveWord(const char* word) {
  // The text must be exactly one character: "F" finds its row, while "FORT", empty text and null
  // give null.
  return word && word[0] && !word[1] ? FindSaveLetter(word[0]) : nullptr;
}
