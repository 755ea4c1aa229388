/*
 * Lets scripts change and test the light, darkness and wind around the party. Changes are handed
 * to the world's light and wind functions, while the tests read the game state and jump to the tag
 * in argument 0 when they hold. Options are read from argument 1 on, collected into a small state
 * and judged only after all of them have been read. The wind commands do nothing and still succeed
 * while the game's wind is off.
 */
#include "script/commands/light_wind_commands.h"

#include <cstring>

#include "framework/utilities/utilities.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/rules/facing.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/light.h"
#include "world/turns/wind.h"

namespace {

uint8_t MapDark(const CGame* game) { return game->mapGameData ? game->mapGameData->dark : 0; }

// The command itself still returns 1; only the engine's state, when there is an engine, shows that
// nothing was done.
void MarkIncomplete(CScriptCall& call) {
  if (call.engine) call.engine->SetState(kScriptInc);
}

// N, E, S, W by the first letter, else the number.
int ReadFacingWord(const char* word) {
  const int facing = FacingOfLetter(word[0]);
  return facing >= 0 ? facing : ReadScriptNumber(word);
}

// The facing that looks from the party's cell towards (x, y); -1 for the
// party's own cell, which every facing sees.
int FacingTowards(const CGame* game, int x, int y) {
  // Rows are compared before columns, so a diagonal cell counts as north or south: from column 5,
  // row 5, the cell (9, 4) is north. East and west are left for cells in the party's own row.
  if (y < game->partyRow) return kFacingNorth;
  if (y > game->partyRow) return kFacingSouth;
  if (x > game->partyColumn) return kFacingEast;
  if (x < game->partyColumn) return kFacingWest;
  return -1;
}

constexpr ScriptOptionRow<int> kDarknessOptions[] = {{"-NOT", RaiseScriptFlag, 0}};

// CheckVis: every test must hold for the jump, which -NOT turns round.
struct VisibilityTests {
  // Starts true and is only ever cleared by the tests, so their order does not matter, and a call
  // without tests jumps.
  int holds = 1;
  int invert = 0;
};

// -DARK and -NODARK: the party's view is dark, or is not.
template <int Dark>
int TestDark(VisibilityTests& t, CScriptOption& option) {
  // Reads the game's current darkness, not the map's own value that CheckDarkness uses. Dark must
  // be 0 or 1, since it is compared with a truth value.
  if ((option.call.game->dark != 0) != Dark) t.holds = 0;
  return kOptionNext;
}

int TestPartyPosition(VisibilityTests& t, CScriptOption& option) {
  const CGame* game = option.call.game;
  if (option.Int(0) != game->partyColumn || option.Int(1) != game->partyRow) t.holds = 0;
  return kOptionNext;
}

// -DIR: the facings listed up to the next option, one of which the party must face.
int TestFacing(VisibilityTests& t, CScriptOption& option) {
  const CGame* game = option.call.game;
  // At least one facing must follow, so an option word in its place is an error.
  if (IsScriptOptionWord(option.Text(0))) return option.call.Underrun(option.word);
  int facingListed = 0;
  // The count is checked before the word is read. A match does not end the loop, because the
  // remaining facings must still be consumed or they would be taken for options.
  while (option.At(option.extra) < option.call.Count() && !IsScriptOptionWord(option.Text(option.extra)))
    if (ReadFacingWord(option.Text(option.extra++)) == game->partyFacing) facingListed = 1;
  // The option's row already declares one argument, so extra keeps only the words beyond it.
  option.extra -= 1;
  if (!facingListed) t.holds = 0;
  return kOptionNext;
}

int TestFacingTowards(VisibilityTests& t, CScriptOption& option) {
  const CGame* game = option.call.game;
  const int towards = FacingTowards(game, option.Int(0), option.Int(1));
  if (towards >= 0 && towards != game->partyFacing) t.holds = 0;
  return kOptionNext;
}

constexpr ScriptOptionRow<VisibilityTests> kVisibilityTests[] = {
    {"-NOT", ToggleOptionFlag<&VisibilityTests::invert>, 0},
    {"-NODARK", TestDark<0>, 0},
    {"-DARK", TestDark<1>, 0},
    {"-POS", TestPartyPosition, 2},
    {"-DIR", TestFacing, 1},
    {"-DIRPOS", TestFacingTowards, 2},
};

}  // namespace

int ScriptSetLightSource(CScriptCall& call) {
  CGame* game = call.game;
  const int16_t points = call.ShortAmount(0);
  // Light that is already at this strength, or new light on a map with darkness 2 or more, changes
  // nothing. Points of 0 or less still get through on such a map, so a light can be put out there.
  if (points == game->lightPoints || (points > 0 && MapDark(game) >= 2)) {
    MarkIncomplete(call);
    return 1;
  }
  // Points of 0 or less put the light out; the darkness comes back with
  // the world turn's light update.
  if (points > 0) LiftDarknessForLight(game, CDarknessLift::kWhenMapDark);
  StartLightSource(game, points, 0);
  return 1;
}

int ScriptSetDarkness(CScriptCall& call) {
  CGame* game = call.game;
  const char* word = call.Text(0);
  const int dark = strcmp(word, "DARK") == 0;
  if (!dark && strcmp(word, "LIGHT") != 0) return call.Fail("Invalid type \"%s\"", word);
  SetMapDarkness(game, dark);
  return 1;
}

int ScriptCheckDarkness(CScriptCall& call) {
  int invert = 0;
  if (!ReadScriptOptions(call, kDarknessOptions, invert, 1)) return 0;
  // The comparison with invert flips the result: on a map with darkness 2, -NOT gives 1 != 1, so
  // there is no jump.
  const int holds = (MapDark(call.game) != 0) != invert;
  return holds ? call.JumpToTag(call.Int(0)) : 1;
}

int ScriptCheckVis(CScriptCall& call) {
  VisibilityTests t;
  if (!ReadScriptOptions(call, kVisibilityTests, t, 1)) return 0;
  return t.holds != t.invert ? call.JumpToTag(call.Int(0)) : 1;
}

int ScriptSetWind(CScriptCall& call) {
  CGame* game = call.game;
  // Tested before the word is read, so with the wind off even an unknown word succeeds.
  if (!game->wind) {
    DebugMsgRaw("DBG (SetWind): Skipping command (wind off)");
    return 1;
  }
  const char* word = call.Text(0);
  int known = 0;
  // The table is searched first; NONE and MAP are tried only when no row matched.
  for (const CWindWord& row : kWindWords)
    if (strcmp(word, row.word) == 0) SetCurrentWind(game, row.wind), known = 1;
  if (!known && strcmp(word, "NONE") == 0) {
    StopWind(game);
    known = 1;
  } else if (!known && strcmp(word, "MAP") == 0) {
    TakeMapWind(game);
    known = 1;
  }
  if (!known) return call.Fail("Invalid dir \"%s\"", word);
  // Reached only after a known word, so a refused one leaves the panel as it was.
  DrawStatusPanel(game);
  return 1;
}

int ScriptSetWindCount(CScriptCall& call) {
  CGame* game = call.game;
  if (!game->wind) {
    DebugMsgRaw("DBG (SetWindCount): Skipping command (wind off)");
    return 1;
  }
  SetWindCountdown(game, call.ByteAmount(0));
  return 1;
}
