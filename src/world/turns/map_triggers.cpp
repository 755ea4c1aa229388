// Loading the current map's triggers and running position and area
// triggers for a mover.
#include "world/turns/map_triggers.h"

#include <cstdint>
#include <string>

#include "display/maps/map.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/map_context.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/tables/encounter_table.h"
#include "world/game/current_map.h"
#include "world/game/game_codes.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/own_map_work.h"
#include "world/game/script_runs.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/saved_map_edit.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_state_save.h"
#include "world/maps/map_state.h"

namespace {

// Counts the trigger lists made for the game: a list a script replaced may
// come back at the very address of the one a walk holds.
uint64_t triggerListLoads = 0;

// The mover is the active character's body; after a script run it is asked
// for again, as the run may have switched or freed it.
CGCreature* ActiveBody(const CGame* game) { return game->activeChar ? game->activeChar->body : nullptr; }

CGTrigger* FindTrigger(CVPIList* list, uint16_t id) {
  return list ? static_cast<CGTrigger*>(list->GetByID(FitCode<int16_t>(id))) : nullptr;
}

// The reasons a trigger does not run now, tested in this order.
int IsRunning(const CGame*, const CGTrigger* t) { return (t->flags & kTriggerRunning) != 0; }
int IsDarkHeld(const CGame* g, const CGTrigger* t) { return (t->darkFlags & kTriggerNoDark) && g->dark; }
// The first turn after a loaded game, unless IMMEDIATE.
int IsLoadHeld(const CGame* g, const CGTrigger* t) {
  return g->creaturesSkipTurn && !(t->flags & kTriggerImmediate) && g->mapEntryReason == kEntryLoaded;
}
int IsSpent(const CGame*, const CGTrigger* t) {
  return (t->flags & (kTriggerOnce | kTriggerFired)) == (kTriggerOnce | kTriggerFired);
}
int IsMoveHeld(const CGame* g, const CGTrigger* t) { return (t->flags & kTriggerMoveOnly) && g->movedThisTurn == kNotMoved; }
int IsIncapHeld(const CGame* g, const CGTrigger* t) {
  if (!(t->flags & kTriggerNoIncap)) return 0;
  const CGCreature* body = ActiveBody(g);
  return g->autoTurns != 0 || (body && body->asleep != 0);
}
int (*const kTriggerHolds[])(const CGame*, const CGTrigger*) = {IsRunning, IsDarkHeld, IsLoadHeld,
                                                                 IsSpent,   IsMoveHeld, IsIncapHeld};

int IsTriggerHeld(const CGame* game, const CGTrigger* trigger) {
  for (auto holds : kTriggerHolds)
    if (holds(game, trigger)) return 1;
  return 0;
}

// The trigger of that ID after its script ran, in the list it was taken
// from: the current one, or the left map's one held in memory. Only the
// trigger that was left running without its script is the one that ran;
// anything else (a list reloaded or freed by the script) means it is gone.
CGTrigger* TriggerAfterRun(CVPIList* list, uint16_t id) {
  CGTrigger* trigger = FindTrigger(list, id);
  if (!trigger || trigger->script || !(trigger->flags & kTriggerRunning)) return nullptr;
  return trigger;
}

// The encounter table of the map the trigger fired on counts one encounter less.
void RemoveFiredCell(CGQMap* objectMap, CGEncTable* encounters, int column, int row) {
  if (objectMap) objectMap->SetTriggerRect(0, column, row, -1, -1);
  if (encounters) encounters->DecCount();
}

// What the leaving of the trigger's map did to it while its script ran.
struct CLeavingMark {
  int wasFired = 0;
  int16_t cellID = 0;  // the cell's trigger, 0 when none was cleared
  int encounters = 0;  // the map's encounter count before
};

// A script that left the trigger's map, then ended INCOMPLETE: the trigger
// is as its run found it on the map the memory buffer holds, and so is the
// running save, which the leaving wrote with the trigger fired.
void TakeBackLeavingMark(CGame* game, CMapBuffer* held, CGTrigger* trigger, const CLeavingMark& mark, int column,
                         int row) {
  DebugMsgRaw("DBG (CheckPosTriggers): Script done flag not set due to state INCOMPLETE");
  if (!mark.wasFired) trigger->flags &= static_cast<uint8_t>(~kTriggerFired);  // narrow: a mask of the record's own bits
  if (trigger->flags & kTriggerRemove) {
    DebugMsgRaw("DBG (CheckPosTriggers): Script remove not done due to state INCOMPLETE");
    if (mark.cellID && held->objectMap) held->objectMap->SetTriggerRect(mark.cellID, column, row, -1, -1);
    if (mark.cellID && held->encounters) held->encounters->SetEncCount(mark.encounters);
  }
  if (held->gameData && held->gameData->save && !SaveBufferedMapState(game->dataSet, held))
    TDPrintLine("ERROR (CheckPosTriggers): Could not save map %d", held->map ? held->map->id : 0);
}

// The same for a map kept on disk only when left: the leaving wrote its
// trigger list into the running save with the trigger fired, and there it
// is taken back. A script that came back to that map reloaded the list from
// that save, so the current one is taken back too.
void TakeBackSavedLeavingMark(CGame* game, uint16_t mapID, uint16_t list, uint16_t triggerID,
                              const CLeavingMark& mark, int column, int row) {
  DebugMsgRaw("DBG (CheckPosTriggers): Script done flag not set due to state INCOMPLETE");
  if (!TakeBackSavedTrigger(game->dataSet, list, triggerID, mark.wasFired, mark.cellID, column, row))
    TDPrintLine("ERROR (CheckPosTriggers): Could not save map %d", mapID);
  // The cell's encounter is the map's again: its saved count, unless the
  // script came back to the map, whose count is taken back below.
  if (mark.cellID && CurrentMapID(game) != mapID) {
    CMapKeptOnDisk kept;
    kept.mapID = mapID;
    kept.inSave = 1;
    ChangeMapKeptOnDisk(game, kept, "CheckPosTriggers", [&mark](const CKeptMapLists& saved) {
      if (!saved.gameData) return 0;
      saved.gameData->encCount = mark.encounters;
      return 1;
    });
  }
  if (CurrentMapID(game) != mapID || !game->mapGameData || game->mapGameData->triggerList != list) return;
  CGTrigger* back = FindTrigger(game->triggers, triggerID);
  if (!back) return;
  if (!mark.wasFired) back->flags &= static_cast<uint8_t>(~kTriggerFired);  // narrow: a mask of the record's own bits
  if (mark.cellID && game->objectMap) game->objectMap->SetTriggerRect(mark.cellID, column, row, -1, -1);
  if (mark.cellID && game->encounters) game->encounters->SetEncCount(mark.encounters);
}

// The re-checks that one trigger's firing sets off in all, however they
// nest: each re-check may fire several area triggers that ask again (a
// trigger asks after its run, when it may fire once more), so the depth
// alone would let them multiply past any time a turn takes. Once the depth
// or the count is spent the whole firing stops, said once.
constexpr int kMaxTriggerRechecks = 256;
int rechecksLeft = kMaxTriggerRechecks;

// asking: the trigger whose script asked for the re-check, named when the
// nesting runs out so the author can find the triggers that move the party
// onto each other.
void RecheckTriggers(CGame* game, uint16_t asking) {
  game->triggerRecheck = 0;
  CGCreature* mover = ActiveBody(game);
  if (!mover) return;
  if (game->triggerRecheckDepth == 0) rechecksLeft = kMaxTriggerRechecks;
  if (rechecksLeft <= 0) return;
  if (game->triggerRecheckDepth >= kMaxTriggerRecheckDepth) {
    TDPrintLine("ERROR (CheckPosTriggers): Too many trigger re-checks nested (%d): trigger %d of DATA%d\\triglist%d.dat",
                game->triggerRecheckDepth, asking, game->dataSet, game->mapGameData ? game->mapGameData->triggerList : 0);
    // The author's mistake is also named where the readers name theirs.
    NoteUnreadLine("DATA" + std::to_string(game->dataSet) + "/triglist" +
                       std::to_string(game->mapGameData ? game->mapGameData->triggerList : 0) + ".dat trigger " +
                       std::to_string(asking),
                   "Too many trigger re-checks nested (" + std::to_string(game->triggerRecheckDepth) + ")");
    rechecksLeft = 0;
    return;
  }
  if (--rechecksLeft == 0) {
    TDPrintLine("ERROR (CheckPosTriggers): The triggers of DATA%d\\triglist%d.dat re-check more than one turn allows (%d)",
                game->dataSet, game->mapGameData ? game->mapGameData->triggerList : 0, kMaxTriggerRechecks);
    return;
  }
  ++game->triggerRecheckDepth;
  // A re-check is the trigger's own follow-up: a failure in it was printed
  // by the step that failed, and the trigger that asked for the re-check has
  // already run, so its outcome stands whatever the re-check finds.
  (void)CheckPosAndAreaTriggers(game, mover);
  --game->triggerRecheckDepth;
}

}  // namespace

int LoadMapTriggers(CGame* game) {
  if (!game) return 0;
  ++triggerListLoads;
  ReplaceMapTriggers(game, nullptr, nullptr);
  const CGMapGameData* data = game->mapGameData;
  if (!data || data->triggerList == 0) return 1;
  CVPList* zones = nullptr;
  CVPIList* triggers = LoadTriggerListFile(game->dataSet, data->triggerList, game->objectMap, &zones);
  if (!triggers) return 0;
  ReplaceMapTriggers(game, triggers, zones);
  return LoadSavedTriggerList(game->dataSet, data->triggerList, game->triggers, game->objectMap);
}

TriggerResult CheckPosTriggers(CGame* game, CGCreature* mover, uint16_t triggerID) {
  if (!game || !mover) return TriggerResult::kFailed;
  CVPIList* const list = game->triggers;
  CGTrigger* trigger = FindTrigger(list, triggerID);
  if (!trigger) return TriggerResult::kNoSuchTrigger;
  if (IsTriggerHeld(game, trigger)) return TriggerResult::kDone;
  game->triggerRecheck = 0;
  if (!trigger->script) {
    TDPrintLine("ERROR (CheckPosTriggers): Script does not exist (incorrectly deleted after a load?)");
    return TriggerResult::kFailed;
  }
  if (trigger->redraw) {
    if (game->redrawNeeded && !game->RedrawAll()) return TriggerResult::kFailed;
  } else if (game->mainText) {
    game->mainText->SetAutoPause(0);
  }
  // The script is the trigger's no more while it runs: a script that leaves
  // the map or reloads the list frees the trigger, not the running script.
  CVPIList* script = trigger->script;
  trigger->script = nullptr;
  const uint16_t mapID = CurrentMapID(game);
  const uint16_t listNumber = game->mapGameData ? game->mapGameData->triggerList : 0;
  // The cell it fired on, which a REMOVE trigger leaves even when the
  // script moved the party on.
  const int column = mover->head.x;
  const int row = mover->head.y;
  game->redrawAfterCommand = trigger->redraw;
  game->sflag = trigger->sflag;
  game->scriptType = kScriptTypeTrigger;
  trigger->flags |= kTriggerRunning;
  game->scriptFlags &= static_cast<uint8_t>(~kScriptFlagTeleported);  // narrow: a mask of the record's own bits

  // A script that takes the party to another map fires its trigger there
  // and then, on the trigger's own map, before that map is saved or
  // buffered: a trigger that fires once does not fire again on the way back.
  // What the leaving changed is kept, so that a script that then ends
  // INCOMPLETE takes it back on that map wherever it is held.
  CLeavingMark mark;
  COwnMapWork fired(game, [list, triggerID, column, row, &mark](CGame* owner) {
    CGTrigger* left = owner->triggers == list ? FindTrigger(list, triggerID) : nullptr;
    if (!left || !(left->flags & kTriggerRunning)) return 1;
    mark.wasFired = (left->flags & kTriggerFired) != 0;
    left->flags |= kTriggerFired;
    if (left->flags & kTriggerRemove) {
      mark.cellID = owner->objectMap ? owner->objectMap->GetTrigger(column, row) : 0;
      mark.encounters = owner->encounters ? owner->encounters->GetEncCount() : 0;
      RemoveFiredCell(owner->objectMap, owner->encounters, column, row);
    }
    return 1;
  });
  const int ran = RunScript(game, script);
  game->sflag = 0;
  game->scriptType = kScriptTypeNone;
  game->ResumeTextPause();

  const int mapChanged = CurrentMapID(game) != mapID || (game->scriptFlags & kScriptFlagTeleported);
  CMapBuffer* leftMap = nullptr;
  if (mapChanged) {
    // The trigger gets its script back where its map is kept whole.
    int slot = 0;
    if (game->mapBuffers && game->mapBuffers->FindPos(FitCode<int16_t>(mapID), &slot))
      leftMap = static_cast<CMapBuffer*>(game->mapBuffers->GetAt(slot));
    trigger = leftMap ? TriggerAfterRun(leftMap->triggers.get(), triggerID) : nullptr;
  } else {
    trigger = game->triggers == list ? TriggerAfterRun(list, triggerID) : nullptr;
  }
  // A run that failed reset the engine, so it counts as a complete one.
  const int incomplete = ran && game->lastScriptState == kScriptInc;
  if (!trigger) {
    // Its map was left and kept on disk only: the running save holds the
    // mark the leaving made.
    if (mapChanged && !leftMap && fired.IsDone() && incomplete)
      TakeBackSavedLeavingMark(game, mapID, listNumber, triggerID, mark, column, row);
    DebugMsgRaw("DBG (CheckPosTriggers): Script deleted after load");
    FreeScript(script);
    return TriggerResult::kDone;
  }
  trigger->flags &= static_cast<uint8_t>(~kTriggerRunning);  // narrow: a mask of the record's own bits
  trigger->script = script;

  if (fired.IsDone()) {
    // Its map was left: fired there, unless the script did not finish.
    if (incomplete && leftMap) TakeBackLeavingMark(game, leftMap, trigger, mark, column, row);
    return TriggerResult::kDone;
  }
  if (incomplete) DebugMsgRaw("DBG (CheckPosTriggers): Script done flag not set due to state INCOMPLETE");
  else trigger->flags |= kTriggerFired;

  if (trigger->flags & kTriggerRemove) {
    if (incomplete) DebugMsgRaw("DBG (CheckPosTriggers): Script remove not done due to state INCOMPLETE");
    else if (leftMap) RemoveFiredCell(leftMap->objectMap.get(), leftMap->encounters.get(), column, row);
    else RemoveFiredCell(game->objectMap, game->encounters, column, row);
  }
  if (game->triggerRecheck) RecheckTriggers(game, triggerID);
  return TriggerResult::kDone;
}

TriggerResult CheckPosAndAreaTriggers(CGame* game, CGCreature* mover) {
  if (!game || !mover || !game->triggers) return TriggerResult::kFailed;
  const int column = mover->head.x;
  const int row = mover->head.y;
  const uint16_t mapID = CurrentMapID(game);
  CVPIList* const list = game->triggers;
  CVPList* const zones = game->zoneTriggers;
  const uint64_t loads = triggerListLoads;
  const CLiveRef<CGCreature> heldMover(mover);
  const CMapContext context;
  // A trigger that took the party to another map, reloaded the lists or
  // moved the party off this cell ends the walk over this cell's triggers:
  // what is left of it belongs to where the party was.
  auto walkGoesOn = [&] {
    const CGCreature* body = ActiveBody(game);
    return context.Holds() && CurrentMapID(game) == mapID && !(game->scriptFlags & kScriptFlagTeleported) &&
           loads == triggerListLoads && game->triggers == list && game->zoneTriggers == zones && body && body == heldMover.Get() && body->head.x == column && body->head.y == row;
  };
  TriggerResult result = TriggerResult::kFailed;
  const int16_t cellTrigger = game->objectMap ? game->objectMap->GetTrigger(column, row) : 0;
  if (cellTrigger != 0) {
    game->scriptFlags &= static_cast<uint8_t>(~kScriptFlagTeleported);  // narrow: a mask of the record's own bits
    result = CheckPosTriggers(game, mover, FitCode<uint16_t>(cellTrigger));
    if (!walkGoesOn()) return result;
  }
  if (!zones) return result;
  for (int position = 1; position <= zones->GetSize(); ++position) {
    const auto* zone = static_cast<const CGZoneTrigger*>(zones->Get(position));
    if (!zone || zone->triggerID == 0) continue;
    if (column < zone->x1 || column > zone->x2 || row < zone->y1 || row > zone->y2) continue;
    const uint16_t triggerID = zone->triggerID;
    game->scriptFlags &= static_cast<uint8_t>(~kScriptFlagTeleported);  // narrow: a mask of the record's own bits
    result = CheckPosTriggers(game, mover, triggerID);
    if (!walkGoesOn()) break;
  }
  return result;
}
