/*
 * Lets scripts branch on two game codes, steer redrawing and the view, and run the win and death
 * checks. The branching commands turn a keyword into a code through a name table, compare it with
 * the game's field and jump to the tag in argument 1 when the test holds. The others write to the
 * game or call its redraw, view and turn checks.
 */
#include "script/commands/state_commands.h"

#include <cstdint>
#include <cstring>

#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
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
constexpr CNamedValue kMapLoadTypes[] = {{"NONE", kEntryOrdinary}, {"LOADGAME", kEntryLoaded}, {"STARTGAME", kEntryNewGame}};

// Returns a pointer into the table itself, or null for a word it lacks. Case matters.
template <size_t N>
const CNamedValue* FindNamed(const CNamedValue (&table)[N], const char* name) {
  for (const CNamedValue& row : table)
    if (strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

// Each -NOT turns the test round once more.
constexpr ScriptOptionRow<int> kNotOptions[] = {{"-NOT", ToggleScriptFlag, 0}};

// -SETNEED, the one option SetRedraw reads after its value.
constexpr ScriptOptionRow<int> kRedrawOptions[] = {{"-SETNEED", RaiseScriptFlag, 0}};

int CheckWinNow(CGame& game, CScriptOption&) {
  CheckWin(&game);
  return kOptionNext;
}

int CheckDeathNow(CGame& game, CScriptOption&) {
  CheckPartyDead(&game);
  return kOptionNext;
}

// TurnResults runs each check as it is read.
constexpr ScriptOptionRow<CGame> kTurnResultOptions[] = {{"-WIN", CheckWinNow, 0}, {"-DEATH", CheckDeathNow, 0}};

}  // namespace

int ScriptCheckScriptType(CScriptCall& call) {
  int invert = 0;
  if (!ReadScriptOptions(call, kNotOptions, invert, 2)) return 0;
  const CNamedValue* type = FindNamed(kScriptTypes, call.Text(0));
  if (!type) return call.Fail("Unknown type: %s", call.Text(0));
  // Unequal means jump: a matching type (1) without -NOT (0) jumps, while a matching type with one
  // -NOT (1) carries on with the next statement.
  const int holds = (call.game->scriptType == type->value) != invert;
  return holds ? call.JumpToTag(call.Int(1)) : 1;
}

int ScriptCheckMapLoadType(CScriptCall& call) {
  const CNamedValue* type = FindNamed(kMapLoadTypes, call.Text(0));
  if (!type) return call.Fail("Unknown type: %s", call.Text(0));
  return call.game->mapEntryReason == type->value ? call.JumpToTag(call.Int(1)) : 1;
}

int ScriptSetRedraw(CScriptCall& call) {
  CGame* game = call.game;
  const uint8_t value = call.Byte(0);
  int setNeed = 0;
  // Options are read before the game is written, so a bad one leaves the redraw setting as it was.
  if (!ReadScriptOptions(call, kRedrawOptions, setNeed, {.first = 1, .end = 2})) return 0;
  game->redrawAfterCommand = value;
  if (setNeed) SetRedrawRequest(game, value);
  return 1;
}

int ScriptNeedRedraw(CScriptCall& call) {
  // Without an argument the request is 1; a given 0 is passed on as 0.
  SetRedrawRequest(call.game, call.Count() > 0 ? call.Byte(0) : 1);
  return 1;
}

int ScriptSetView(CScriptCall& call) {
  CGame* game = call.game;
  const int party = strcmp(call.Text(0), "PC") == 0;
  // Only PC stands alone; a cell needs both column and row.
  if (!party && call.Count() < 2) return call.Underrun();
  if (game->viewLocked) ClearScreenLocking(game);
  const int x = party ? game->partyColumn : call.Int(0);
  const int y = party ? game->partyRow : call.Int(1);
  // Going back to the party releases the hold and a fixed cell sets it. This comes before the
  // move, so it stays changed even when SetViewPos refuses the cell.
  game->viewHeld = party ? 0 : 1;
  if (!SetViewPos(game, x, y)) return call.Fail("Failed to change view position to %d %d", x, y);
  RequestRedraw(game);
  return 1;
}

int ScriptTurnResults(CScriptCall& call) {
  // The game itself is the options' target, so a bad option after -WIN does not undo the win check
  // already made.
  return ReadScriptOptions(call, kTurnResultOptions, *call.game) ? 1 : 0;
}
