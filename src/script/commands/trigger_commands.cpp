/*
 * Tests, marks, places, removes and runs the current map's triggers. Two stores are involved: the
 * trigger list holds the records with their fired flag, found by ID, and the object map holds
 * which ID lies on which cell. Setting or testing the flag touches the list, placing and removing
 * touch the cells. Commands that depend on the list call NeedTriggerList first, because
 * FindTrigger uses it without a null test.
 */
#include "script/commands/trigger_commands.h"

#include <cstring>

#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/tables/encounter_table.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/maps/map_entry.h"
#include "world/turns/map_triggers.h"

namespace {


// 1 when the map has a trigger list, else the command's error path.
int NeedTriggerList(CScriptCall& call) {
  if (call.game && call.game->triggers) return 1;
  return call.Fail("Trigger list undefined");
}

// Each -NOT turns the test round once more.
constexpr ScriptOptionRow<int> kNotOptions[] = {{"-NOT", ToggleScriptFlag, 0}};

CGTrigger* FindTrigger(CScriptCall& call, int16_t id) {
  return static_cast<CGTrigger*>(call.game->triggers->GetByID(id));
}

}  // namespace

int ScriptCheckTriggerDone(CScriptCall& call) {
  if (!NeedTriggerList(call)) return 0;
  int invert = 0;
  if (!ReadScriptOptions(call, kNotOptions, invert, 2)) return 0;
  int16_t id = 0;
  if (!call.Names(0, &id)) return call.Fail("Invalid trigger");
  const CGTrigger* trigger = FindTrigger(call, id);
  // A trigger that is not in the list counts as done. The logical or also turns the masked flag
  // into 0 or 1, which the comparison with invert relies on.
  const int done = !trigger || (trigger->flags & kTriggerFired);
  return done != invert ? call.JumpToTag(call.Int(1)) : 1;
}

int ScriptRemoveTrigger(CScriptCall& call) {
  if (!NeedTriggerList(call)) return 0;
  int16_t x = 0, y = 0;
  int next = 0;
  if (!call.Position(0, &x, &y, &next)) return 0;
  CGame* game = call.game;
  // The encounter count drops only if the cell held a trigger, so removing from an empty cell, or
  // twice from the same one, does not lower it again.
  if (game->objectMap && game->objectMap->GetTrigger(x, y) != 0) {
    // ID 0 marks a cell without a trigger, and the same corner given twice limits the change to
    // one cell. The record in the trigger list stays.
    game->objectMap->SetTriggerRect(0, x, y, x, y);
    if (game->encounters) game->encounters->DecCount();
  }
  return 1;
}

int ScriptSetTrigger(CScriptCall& call) {
  if (!NeedTriggerList(call)) return 0;
  int16_t id = 0;
  // An unreadable name and an ID missing from the list end in the same error.
  CGTrigger* trigger = call.Names(0, &id) ? FindTrigger(call, id) : nullptr;
  if (!trigger) return call.Fail("Invalid trigger");
  if (strcmp(call.Text(1), "DONE") != 0) return call.Fail("Unknown type: %s", call.Text(1));
  // Any nonzero number marks the trigger as fired and 0 clears the mark; the other flag bits are
  // kept.
  if (call.Int(2) != 0) trigger->flags |= kTriggerFired;
  else trigger->flags &= static_cast<uint8_t>(~kTriggerFired);  // narrow: a mask of the record's own bits
  return 1;
}

int ScriptCheckTriggers(CScriptCall& call) {
  CGame* game = call.game;
  // Only a plain map change is switched to the reason with triggers; other reasons stay. It is
  // done before the triggers run, so they already meet the new reason.
  if (game->mapEntryReason == kEntryMapChanged) SetMapEntryReason(game, kEntryMapChangedWithTriggers);
  CheckActiveBodyTriggers(game);
  return 1;
}

int ScriptPlaceTriggers(CScriptCall& call) {
  if (!NeedTriggerList(call)) return 0;
  // Four words mean an end column without its row, which is refused. Three words place the trigger
  // on one cell, five on a rectangle.
  if (call.Count() == 4) return call.Underrun();
  int16_t id = 0;
  if (!call.Name(0, &id, "trigger ID")) return 0;
  const int x = call.Int(1), y = call.Int(2);
  const int rect = call.Count() >= 5;
  const int x2 = rect ? call.Int(3) : x, y2 = rect ? call.Int(4) : y;
  CGQMap* objectMap = call.game->objectMap;
  if (!objectMap || !objectMap->SetTriggerRect(id, x, y, x2, y2))
    return call.Fail("Setting ID %d onto qualities map failed (%d %d %d %d)", id, x, y, x2, y2);
  return 1;
}

int ScriptTrigger(CScriptCall& call) {
  if (!NeedTriggerList(call)) return 0;
  CGame* game = call.game;
  uint16_t id = 0;
  if (!call.Names(0, &id)) return call.Fail("Invalid trigger %d", call.Int(0));
  // With no active character the triggers are run with a null body.
  CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  const TriggerResult result = CheckPosTriggers(game, body, id);
  // An unknown ID and a failed run get their own messages; every other result counts as success.
  if (result == TriggerResult::kNoSuchTrigger) return call.Fail("Invalid trigger %d", id);
  if (result == TriggerResult::kFailed) return call.Fail("Trigger %d failed to run normally", id);
  return 1;
}
