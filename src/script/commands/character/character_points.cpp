// GivePCMB, GivePointCM, RemovePointCM, GivePCRes and PCRes: the active
// character's morale, point-counter modifiers and resistance points.
#include <cstring>

#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/character/character_commands.h"
#include "script/commands/character/class_amounts.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"

namespace {

CGPC* Active(const CScriptCall& call) { return call.game ? call.game->activeChar : nullptr; }

// The value of -CAMAX: the word PC takes the class's amount.
int CapValue(const CScriptCall& call, int index) {
  return strcmp(call.Text(index), "PC") == 0 ? ClassMaxAmount(Active(call)) : call.Int(index);
}

// The option at *index with its values taken; null after the error path.
const ScriptOption* NextOption(CScriptCall& call, int* index, std::span<const ScriptOption> options, int* failed) {
  const char* word = call.Text(*index);
  const ScriptOption* option = CScriptCall::FindOption(word, options);
  *failed = 1;
  if (!option) return call.InvalidOption(word), nullptr;
  if (!call.TakeOptionValues(index, option->word, option->values)) return nullptr;
  *failed = 0;
  return option;
}

int Is(const ScriptOption* option, const char* word) { return strcmp(option->word, word) == 0; }

}  // namespace

int ScriptGivePCMB(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  if (!game->morale.Add(game->activeChar, call.Int(0), call.Int(1), call.Int(2)))
    return call.Fail("Could not add morale");
  return 1;
}

int ScriptGivePointCM(CScriptCall& call) {
  static constexpr ScriptOption kOptions[] = {{"-GR", 1},    {"-PTS", 1},   {"-UM", 1},   {"-TYPE", 1},
                                              {"-TAGNE", 1}, {"-CAMOD", 0}, {"-CAMAX", 1}};
  CGPC* pc = Active(call);
  uint8_t target = kModTargetAll, useMax = 1;
  uint16_t group = 0;
  int points = 1, modAmount = 0, cap = 0, hasCap = 0, tagIndex = -1;
  for (int index = 0; index < call.Count(); ++index) {
    int failed = 0;
    const ScriptOption* option = NextOption(call, &index, kOptions, &failed);
    if (failed) return 0;
    if (Is(option, "-GR")) group = call.UShort(index);
    else if (Is(option, "-PTS")) points = call.Int(index);
    else if (Is(option, "-UM")) useMax = call.Byte(index);
    else if (Is(option, "-TYPE")) target = static_cast<uint8_t>(ParseModifierTarget(call.Text(index)));
    else if (Is(option, "-TAGNE")) tagIndex = index;
    else if (Is(option, "-CAMOD")) modAmount = ClassModAmount(pc);
    else cap = CapValue(call, index), hasCap = 1;
  }
  if (call.Count() == 0) return 1;
  if (!pc || !CheckCreatePointCMList(&pc->pointMods)) return call.Fail("Could not create point counter mod list");

  if (modAmount != 0) points = modAmount * useMax + points;
  if (hasCap) points = pc->pointMods->CalcRoom(points, cap, group);
  if (points > 0) {
    const int result = pc->pointMods->Set(target, group, static_cast<int16_t>(points), useMax);
    if (result == 0) return call.Fail("Could not add new point counter mod");
    if (result != 3) return 1;
  }
  return tagIndex >= 0 ? call.JumpToText(tagIndex) : 1;
}

int ScriptRemovePointCM(CScriptCall& call) {
  static constexpr ScriptOption kOptions[] = {{"-PTS", 1}, {"-NOMAX", 1}, {"-TAGNE", 1}};
  int bound = 0, everyOfSign = 0, tagIndex = -1;
  for (int index = 0; index < call.Count(); ++index) {
    int failed = 0;
    const ScriptOption* option = NextOption(call, &index, kOptions, &failed);
    if (failed) return 0;
    if (Is(option, "-TAGNE")) tagIndex = index;
    else bound = call.Int(index), everyOfSign = Is(option, "-NOMAX");
  }
  CGPC* pc = Active(call);
  int removed = 0;
  if (pc && pc->pointMods && bound != 0)
    removed = (everyOfSign ? pc->pointMods->RemoveSign(bound) : pc->pointMods->RemoveOne(bound)) == 1;
  return !removed && tagIndex >= 0 ? call.JumpToText(tagIndex) : 1;
}

namespace {

// What GivePCRes keeps while it reads its options.
struct ResistanceEntry {
  CGPCResList* list = nullptr;
  int entered = 0;  // a POINTDEF was entered
  int stopped = 0;
  CGResEntry* pool = nullptr;  // the pool this statement made
  int modAmount = 0;
  int cap = 0;
  uint16_t trid = 0;
};

int AddPool(CScriptCall& call, ResistanceEntry& state, int points) {
  if (points == 0) {
    TDPrintLine("ERROR (GivePCRes -POOL): Points 0 invalid");
    return call.FailQuiet();
  }
  if (state.stopped) return 1;
  points += state.modAmount;
  if (state.cap) points = CalcPoolUse(state.list->GetPoolPoints(state.trid), points, state.cap);
  if (points == 0) {
    state.stopped = 1;
    return 1;
  }
  CGResEntry* pool = state.list->AddPointPool(static_cast<int16_t>(points));
  if (!pool) {
    TDPrintLine("ERROR (GivePCRes -POOL): Add failed");
    return call.FailQuiet();
  }
  state.list->SetTRID(pool, state.trid);
  state.pool = pool;
  return 1;
}

int AddDef(CScriptCall& call, ResistanceEntry& state, uint16_t rid, uint8_t chance, int points) {
  if (rid == 0) {
    TDPrintLine("ERROR (GivePCRes -DEF): RID 0 invalid");
    return call.FailQuiet();
  }
  if (chance < 1 || chance > 100) {
    TDPrintLine("ERROR (GivePCRes -DEF): Chance %d out of range", chance);
    return call.FailQuiet();
  }
  if (points == 0) {
    TDPrintLine("ERROR (GivePCRes -DEF): Points 0 invalid");
    return call.FailQuiet();
  }
  if (state.stopped) return 1;
  if (!state.pool) {
    points += state.modAmount;
    if (state.cap) points = CalcPoolUse(state.list->GetPoolPoints(state.trid), points, state.cap);
  }
  if (points == 0) return 1;
  if (state.list->AddPointDef(rid, chance, static_cast<int16_t>(points), state.trid, state.pool)) {
    state.entered = 1;
    return 1;
  }
  // A stronger entry of the same script (its TRID) stands already: the pool
  // made for this one would be left without users, so it goes again.
  const CGResEntry* refusing = state.list->GetHead();
  while (refusing && !(refusing->kind == kResPointDef && refusing->resistanceID == rid)) refusing = refusing->next;
  if (state.pool && state.trid != 0 && !state.entered && refusing && refusing->trid == state.trid) {
    state.list->Remove(state.pool);
    state.pool = nullptr;
    state.stopped = 1;
  }
  return 1;
}

}  // namespace

int ScriptGivePCRes(CScriptCall& call) {
  static constexpr ScriptOption kOptions[] = {{"-POOL", 1},  {"-DEF", 3},   {"-TAGNE", 1},
                                              {"-CAMOD", 0}, {"-CAMAX", 1}, {"-TRID", 1}};
  CGPC* pc = Active(call);
  if (!pc || !CheckCreatePCResList(&pc->resistances)) return call.Fail("Could not create resistance list");
  ResistanceEntry state;
  state.list = pc->resistances;
  for (int index = 0; index < call.Count(); ++index) {
    int failed = 0;
    const ScriptOption* option = NextOption(call, &index, kOptions, &failed);
    if (failed) return 0;
    int ok = 1;
    if (Is(option, "-POOL")) ok = AddPool(call, state, static_cast<int16_t>(call.Int(index)));
    else if (Is(option, "-DEF"))
      ok = AddDef(call, state, call.UShort(index - 2), call.Byte(index - 1), static_cast<int16_t>(call.Int(index)));
    else if (Is(option, "-TAGNE")) ok = state.entered ? 1 : call.JumpToText(index);
    else if (Is(option, "-CAMOD")) state.modAmount = ClassModAmount(pc);
    else if (Is(option, "-CAMAX")) state.cap = CapValue(call, index);
    else state.trid = call.UShort(index);
    if (!ok) return 0;
  }
  return 1;
}

int ScriptPCRes(CScriptCall& call) {
  static constexpr ScriptOption kOptions[] = {{"-REMOVEDEFS", 0}, {"-TAGNE", 1}};
  CGPC* pc = Active(call);
  int removed = 0;
  for (int index = 0; index < call.Count(); ++index) {
    int failed = 0;
    const ScriptOption* option = NextOption(call, &index, kOptions, &failed);
    if (failed) return 0;
    if (Is(option, "-REMOVEDEFS")) {
      if (pc && pc->resistances && pc->resistances->RemovePoints()) removed = 1;
    } else if (!removed && !call.JumpToText(index)) {
      return 0;
    }
  }
  return 1;
}
