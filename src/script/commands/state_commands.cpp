#include "script/commands/state_commands.h"

#include <cstdint>
#include <cstring>

#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/game/map_view.h"
#include "world/game/screen_lock.h"
#include "world/turns/turn_cycle.h"

namespace {

struct CNamedValue {
  const char* name;
  uint8_t value;
};

constexpr CNamedValue kScriptTypes[] = {
    {"NONE", kScriptTypeNone},   {"CONV", kScriptTypeConv}, {"TRIGGER", kScriptTypeTrigger},
    {"START", kScriptTypeStart}, {"EXIT", kScriptTypeExit}, {"USE", kScriptTypeUse},
    {"LOOK", kScriptTypeLook},   {"RENC", kScriptTypeRenc}, {"POWER", kScriptTypePower},
};

// The map entry states CheckMapLoadType tests.
constexpr CNamedValue kMapLoadTypes[] = {{"NONE", 0}, {"LOADGAME", 1}, {"STARTGAME", 2}};

template <size_t N>
const CNamedValue* FindNamed(const CNamedValue (&table)[N], const char* name) {
  for (const CNamedValue& row : table)
    if (strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

}  // namespace

int ScriptCheckScriptType(CScriptCall& call) {
  int invert = 0;
  for (int index = 2; index < call.Count(); ++index) {
    if (strcmp(call.Text(index), "-NOT") != 0) return call.InvalidOption(call.Text(index));
    invert = !invert;
  }
  const CNamedValue* type = FindNamed(kScriptTypes, call.Text(0));
  if (!type) return call.Fail("Unknown type: %s", call.Text(0));
  const int holds = (call.game && call.game->scriptType == type->value) != invert;
  return holds ? call.JumpToNumber(1) : 1;
}

int ScriptCheckMapLoadType(CScriptCall& call) {
  const CNamedValue* type = FindNamed(kMapLoadTypes, call.Text(0));
  if (!type) return call.Fail("Unknown type: %s", call.Text(0));
  return call.game && call.game->mapEntryReason == type->value ? call.JumpToNumber(1) : 1;
}

int ScriptSetRedraw(CScriptCall& call) {
  CGame* game = call.game;
  const uint8_t value = call.Byte(0);
  if (call.Count() > 1 && strcmp(call.Text(1), "-SETNEED") != 0) return call.InvalidOption(call.Text(1));
  if (!game) return 1;
  game->redrawAfterCommand = value;
  if (call.Count() > 1) game->redrawNeeded = value;
  return 1;
}

int ScriptNeedRedraw(CScriptCall& call) {
  if (call.game) call.game->redrawNeeded = call.Count() > 0 ? call.Byte(0) : 1;
  return 1;
}

int ScriptSetView(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const int party = strcmp(call.Text(0), "PC") == 0;
  if (!party && call.Count() < 2) return call.Underrun();
  if (game->viewLocked) ClearScreenLocking(game);
  const int x = party ? game->partyColumn : call.Int(0);
  const int y = party ? game->partyRow : call.Int(1);
  game->viewHeld = party ? 0 : 1;
  if (!SetViewPos(game, x, y)) return call.Fail("Failed to change view position to %d %d", x, y);
  game->redrawNeeded = 1;
  return 1;
}

int ScriptTurnResults(CScriptCall& call) {
  CGame* game = call.game;
  for (int index = 0; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-WIN") == 0) {
      if (game) CheckWin(game);
    } else if (strcmp(word, "-DEATH") == 0) {
      if (game) CheckPCDead(game);
    } else {
      return call.InvalidOption(word);
    }
  }
  return 1;
}
