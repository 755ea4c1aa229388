// Faults planted on purpose in the script fuzz target's second build, never
// in the engine: stand-in handlers of three commands. PLANTED_FAULT chooses:
//   overflow  GiveItem adds its quantity to itself in int, as a count and
//             what is given would be (a signed overflow from any quantity
//             past 2^30);
//   freed     CheckItem frees the first item of the party's inventory list
//             and reads it afterwards (a use after free);
//   loop      Heal starts its script again from the first statement, with
//             the step count cleared each time (no engine safety stops it).
#pragma once

#include <cstdlib>
#include <cstring>

#include "gamedata/scripts/script_keywords.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_dispatch.h"
#include "framework/containers/vpi_list.h"
#include "script/engine/script_engine.h"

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

void PlantScriptFaults() {
  const char* which = std::getenv("PLANTED_FAULT");
  if (!which) return;
  if (!std::strcmp(which, "overflow")) ReplaceScriptCommandHandler(GetScriptCommandID("GiveItem"), PlantedOverflow);
  if (!std::strcmp(which, "freed")) ReplaceScriptCommandHandler(GetScriptCommandID("CheckItem"), PlantedFreed);
  if (!std::strcmp(which, "loop")) ReplaceScriptCommandHandler(GetScriptCommandID("Heal"), PlantedLoop);
}

}  // namespace
