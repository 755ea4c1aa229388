#include "script/commands/trigger_commands.h"

#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/turns/map_triggers.h"

namespace {
constexpr uint8_t kEntryMapChanged = 3;
constexpr uint8_t kEntryMapChangedWithTriggers = 4;
}  // namespace

int ScriptCheckTriggers(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  if (game->mapEntryReason == kEntryMapChanged) game->mapEntryReason = kEntryMapChangedWithTriggers;
  CheckActiveBodyTriggers(game);
  return 1;
}
