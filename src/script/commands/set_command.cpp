/*
 * Looks a keyword up in a table and runs the handler beside it with the game and the statement's
 * second argument read as a number. Handlers also return 1 when there is no active character or
 * map data to store into; bad names, spells or options fail the statement. Values are narrowed by
 * a helper on their way to the smaller fields, chosen by whether they are amounts, codes or names.
 */
#include "script/commands/set_command.h"

#include <algorithm>
#include <cstring>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/complex_spells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/turn_timers.h"
#include "world/zoom/battle_state.h"

namespace {

using SetHandler = int (*)(CScriptCall& call, CGame* game, int value);

// Null when no character is active or the active one has no body.
CGCreature* ActiveBody(const CGame* game) { return game->activeChar ? game->activeChar->body : nullptr; }

int SetDelay(CScriptCall&, CGame* game, int value) {
  SetAutoTurns(game, FitAmount<uint8_t>(value));
  return 1;
}
int AddDelay(CScriptCall&, CGame* game, int value) {
  AddAutoTurns(game, value);
  return 1;
}
int RaiseDelay(CScriptCall&, CGame* game, int value) {
  // The delay is only raised: with autoTurns at 5, a value of 3 changes nothing and 8 is passed
  // on.
  if (value > game->autoTurns) SetAutoTurns(game, FitAmount<uint8_t>(value));
  return 1;
}
int SetBaseMapChanged(CScriptCall&, CGame* game, int value) {
  game->mapChanged = FitCode<uint8_t>(value);
  return 1;
}
int AddZoomEnemies(CScriptCall&, CGame* game, int value) {
  AddToKillTarget(game, value);
  return 1;
}
int SetHitPoints(CScriptCall&, CGame* game, int value) {
  CGCreature* body = ActiveBody(game);
  if (!body) return 1;
  // A negative value counts as 0, and the panel is given the stored, clamped number rather than
  // the one asked for.
  body->hp = ClampShort(std::max(value, 0));
  UpdateStatusValue(game, kStatusHP, body->hp);
  return 1;
}
int SetMaxSpellPoints(CScriptCall&, CGame* game, int value) {
  CGPC* pc = game->activeChar;
  if (!pc) return 1;
  const int maximum = std::max(value, 0);
  // The points move by the change of the maximum actually stored.
  const int16_t stored = ClampShort(maximum);
  // Worked in 64 bits. With 12 of 20 points, a maximum of 25 gives 12 + 25 - 20 = 17, and a
  // maximum of 5 gives -3, raised to 0. The old maximum is read here, so it must be overwritten
  // only afterwards.
  const int64_t points = std::max<int64_t>(int64_t{pc->spellPoints} + stored - pc->maxSpellPoints, 0);
  pc->maxSpellPoints = stored;
  pc->spellPoints = ClampShort(points);
  UpdateStatusValue(game, kStatusSP, pc->spellPoints);
  return 1;
}
int SetDrawParty(CScriptCall&, CGame* game, int value) {
  game->partyDrawn = FitCode<uint8_t>(value);
  return 1;
}

// The map's own settings, in its game data.
int SetMapSave(CScriptCall&, CGame* game, int value) {
  if (game->mapGameData) game->mapGameData->save = FitCode<uint8_t>(value);
  return 1;
}
// A table or script the map names: past its field it names none.
int SetMapEncTable(CScriptCall& call, CGame* game, int value) {
  uint16_t table = 0;
  // The value is checked before the map data, so one that does not fit fails the statement even
  // when there is no data to write.
  if (!FitName(value, &table)) return call.RefuseName(1, "table");
  if (game->mapGameData) game->mapGameData->encTable = table;
  return 1;
}
int SetMapEGTable(CScriptCall&, CGame* game, int value) {
  if (game->mapGameData) game->mapGameData->egTable = FitCode<uint8_t>(value);
  return 1;
}
int SetMapZMStartScript(CScriptCall& call, CGame* game, int value) {
  uint16_t script = 0;
  if (!FitName(value, &script)) return call.RefuseName(1, "script");
  if (game->mapGameData) game->mapGameData->zmStartScript = script;
  return 1;
}
int SetMapNoExitScript(CScriptCall&, CGame* game, int value) {
  if (!game->mapGameData) return 1;
  // Any value but 0 sets the bit, and the other flags keep their state.
  if (value) game->mapGameData->flags |= kMapFlagNoExitMapISC;
  else game->mapGameData->flags &= static_cast<uint8_t>(~kMapFlagNoExitMapISC);  // narrow: a mask of the record's own bits
  return 1;
}

// Each -MULT multiplies the amount once more.
int MultiplyAmount(int& amount, CScriptOption& option) {
  // The running amount is the input, so 5 with -MULT 2 -MULT 3 becomes 10 and then 30, clamped to
  // 32 bits at each step.
  amount = MultiplyClamped<int32_t>(amount, option.ByteAmount(0));
  return kOptionNext;
}

constexpr ScriptOptionRow<int> kSpellPointOptions[] = {{"-MULT", MultiplyAmount, 1}};

// Set PCSP [+|-]amount or [+|-]S<spell> [-MULT n ...].
int SetSpellPoints(CScriptCall& call, CGame* game, int) {
  const char* text = call.Text(1);
  const char sign = (text[0] == '+' || text[0] == '-') ? text[0] : 0;
  const char* amountText = sign ? text + 1 : text;
  int amount = 0;
  if (amountText[0] == 'S') {
    if (!game->spells) return call.FailOption("PCSP", "No spell list");
    const int id = ReadScriptNumber(amountText + 1);
    uint16_t named = 0;
    // An id that does not fit is never looked up, so it cannot be cut down to another spell's
    // number.
    const CGCSpell* spell = FitName(id, &named) ? game->spells->Get(named) : nullptr;
    if (!spell) return call.FailOption("PCSP", "Could not get spell %d", id);
    amount = spell->spCost;
  } else {
    amount = ReadScriptNumber(amountText);
  }
  if (!ReadScriptOptions(call, kSpellPointOptions, amount, {.first = 2, .scope = "PCSP"})) return 0;
  CGPC* pc = game->activeChar;
  if (!pc) return 1;
  // Subtraction stops at 0: 4 points with "-10" end at 0, not -6. The wide sum is brought back
  // into range by the clamp below.
  const int64_t points = sign == '+'   ? AddWide(pc->spellPoints, amount)
                         : sign == '-' ? std::max<int64_t>(SubtractWide(pc->spellPoints, amount), 0)
                                       : amount;
  pc->spellPoints = ClampShort(points);
  return 1;
}

struct CSetKeyword {
  const char* keyword;
  SetHandler handler;
};

constexpr CSetKeyword kSetKeywords[] = {
    {"PCDELAY", SetDelay},
    {"PCDELAY+", AddDelay},
    {"PCDELAYMIN", RaiseDelay},
    {"SAVEBMAP", SetBaseMapChanged},
    {"ZMENEMIESC+", AddZoomEnemies},
    {"PCHP", SetHitPoints},
    {"PCSPM", SetMaxSpellPoints},
    {"SAVE", SetMapSave},
    {"ENCTAB", SetMapEncTable},
    {"EGTABLE", SetMapEGTable},
    {"ZMSTARTSCRIPT", SetMapZMStartScript},
    {"DRAWPC", SetDrawParty},
    {"PCSP", SetSpellPoints},
    {"NOEXITMAPISC", SetMapNoExitScript},
};

}  // namespace

int ScriptSet(CScriptCall& call) {
  const char* keyword = call.Text(0);
  // The match is exact and minds case, so "PCDELAY+" is a keyword of its own, not PCDELAY with a
  // sign.
  for (const CSetKeyword& row : kSetKeywords)
    if (strcmp(row.keyword, keyword) == 0) return row.handler(call, call.game, call.Int(1));
  return call.Fail("Unknown type: %s", keyword);
}
