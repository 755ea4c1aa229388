// Faults planted on purpose in the script fuzz target's second build, never
// in the engine: stand-in handlers of three commands. PLANTED_FAULT chooses:
//   overflow  GiveItem adds its quantity to itself in int, as a count and
//             what is given would be (a signed overflow from any quantity
//             past 2^30);
//   freed     CheckItem frees the first item of the party's inventory list
//             and reads it afterwards (a use after free);
//   loop      Heal starts its script again from the first statement, with
//             the step count cleared each time (no engine safety stops it);
//   wrongmap  Teleport, run by a trigger's script, hands that script after a
//             change of map to the trigger of the same ID on the new map, as
//             a trigger check that looked its trigger up on the current map
//             after the run would: the new map's trigger frees its own
//             script and takes the running one, which the left map's trigger
//             gets back as well (two owners: a double free when the maps go).
#pragma once

#include <cstdlib>
#include <cstring>

#include "gamedata/scripts/script_keywords.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_dispatch.h"
#include "framework/containers/vpi_list.h"
#include "script/engine/script_engine.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/scripts/script_file.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/script_context.h"

namespace {

volatile int g_plantedSink = 0;

int PlantedOverflow(CScriptCall& call) {
  if (call.Count() < 2) return 1;
  g_plantedSink = call.Int(1) + call.Int(1);
  return 1;
}

int PlantedFreed(CScriptCall& call) {
  int* held = new int(call.Int(0));
  delete held;
  g_plantedSink = *held;
  return 1;
}

int PlantedLoop(CScriptCall& call) {
  CVPIList* lines = call.engine->GetScript();
  call.engine->SetSafety(30000);
  if (lines && lines->GetSize() > 0) call.engine->JumpToTag(static_cast<uint16_t>(lines->GetIDAt(0)));
  return 1;
}

ScriptCommandHandler g_realTeleport = nullptr;

// The ID of the trigger left running without its script in the list, or 0.
int16_t RunningTriggerID(const CVPIList* triggers) {
  for (int slot = 0; triggers && slot < triggers->GetSize(); ++slot) {
    const auto* trigger = static_cast<const CGTrigger*>(triggers->GetAt(slot));
    if (trigger && !trigger->script && (trigger->flags & kTriggerRunning)) return triggers->GetIDAt(slot);
  }
  return 0;
}

int PlantedWrongMap(CScriptCall& call) {
  CGame* game = call.game;
  const uint16_t mapBefore = CurrentMapID(game);
  const int16_t runningID = game->scriptType == kScriptTypeTrigger ? RunningTriggerID(game->triggers) : 0;
  const int done = g_realTeleport(call);
  if (!done || runningID == 0 || CurrentMapID(game) == mapBefore || !game->triggers) return done;
  CVPIList* running = game->scriptEngine ? game->scriptEngine->GetScript() : nullptr;
  auto* other = static_cast<CGTrigger*>(game->triggers->GetByID(runningID));
  if (!running || !other || other->script == running) return done;
  FreeScript(other->script);
  other->script = running;
  return done;
}

void PlantScriptFaults() {
  const char* which = std::getenv("PLANTED_FAULT");
  if (!which) return;
  if (!std::strcmp(which, "overflow")) ReplaceScriptCommandHandler(GetScriptCommandID("GiveItem"), PlantedOverflow);
  if (!std::strcmp(which, "freed")) ReplaceScriptCommandHandler(GetScriptCommandID("CheckItem"), PlantedFreed);
  if (!std::strcmp(which, "loop")) ReplaceScriptCommandHandler(GetScriptCommandID("Heal"), PlantedLoop);
  if (!std::strcmp(which, "wrongmap"))
    g_realTeleport = ReplaceScriptCommandHandler(GetScriptCommandID("Teleport"), PlantedWrongMap);
}

}  // namespace
