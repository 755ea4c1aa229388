// GivePCMB, GivePointCM, RemovePointCM, GivePCRes and PCRes: the active
// character's morale, point-counter modifiers and resistance points.
#include <cstdint>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/character/character_commands.h"
#include "script/commands/character/class_amounts.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"

namespace {

// Reads statements that change the active character's morale, point-counter modifiers and
// resistance points. GivePointCM and RemovePointCM first collect their options in a struct and act
// afterwards, so the order of those options hardly matters. GivePCRes and PCRes act while they
// read, and each option sees just what the earlier ones left in the shared state. The lists belong
// to the character and are made when a giving command first needs them. Where -TAGNE is written,
// the script jumps to its tag if the command entered or removed nothing.
CGPC* Active(const CScriptCall& call) { return call.game->activeChar; }

// The value of -CAMAX: the word PC takes the class's amount.
int CapValue(const CScriptCall& call, int index) {
  // The index counts from the start of the statement, so option handlers pass option.At(0) and not
  // 0.
  return strcmp(call.Text(index), "PC") == 0 ? ClassMaxAmount(Active(call)) : call.Int(index);
}

}  // namespace

int ScriptGivePCMB(CScriptCall& call) {
  CGame* game = call.game;
  // The morale store belongs to the game, so the character is passed along with the three numbers.
  if (!game->morale.Add(game->activeChar, call.Int(0), call.Int(1), call.Int(2)))
    return call.Fail("Could not add morale");
  return 1;
}

namespace {

// The initial values stand for options that are not written: one point for all targets in group 0,
// with no cap and no tag.
struct PointModOptions {
  uint8_t target = kModTargetAll;
  uint8_t useMax = 1;
  uint16_t group = 0;
  int points = 1;
  int modAmount = 0;
  int cap = 0;
  // Kept apart from cap because 0 is a valid cap here: "-CAMAX 0" still limits the points.
  int hasCap = 0;
  int tagIndex = -1;
};

int TakeModTarget(PointModOptions& o, CScriptOption& option) {
  o.target = FitCode<uint8_t>(ParseModifierTarget(option.Text(0)));
  return kOptionNext;
}

int TakeClassMod(PointModOptions& o, CScriptOption& option) {
  // Only stored here; it is multiplied by useMax once all options are read, so -UM may follow
  // -CAMOD.
  o.modAmount = ClassModAmount(Active(option.call));
  return kOptionNext;
}

int TakeCap(PointModOptions& o, CScriptOption& option) {
  o.cap = CapValue(option.call, option.At(0));
  o.hasCap = 1;
  return kOptionNext;
}

constexpr ScriptOptionRow<PointModOptions> kPointModOptions[] = {
    {"-GR", SetOptionName<&PointModOptions::group, kNamedGroup>, 1},
    {"-PTS", SetOptionNumber<&PointModOptions::points>, 1},
    {"-UM", SetOptionNumber<&PointModOptions::useMax>, 1},
    {"-TYPE", TakeModTarget, 1},
    {"-TAGNE", SetOptionIndex<&PointModOptions::tagIndex>, 1},
    {"-CAMOD", TakeClassMod, 0},
    {"-CAMAX", TakeCap, 1},
};

// -PTS and -NOMAX share the bound, so the last one written decides both the number and the way of
// removal.
struct PointModRemoval {
  int bound = 0;
  int everyOfSign = 0;
  int tagIndex = -1;
};

template <int EveryOfSign>
int TakeBound(PointModRemoval& r, CScriptOption& option) {
  r.bound = option.Int(0);
  r.everyOfSign = EveryOfSign;
  return kOptionNext;
}

constexpr ScriptOptionRow<PointModRemoval> kRemovalOptions[] = {
    {"-PTS", TakeBound<0>, 1},
    {"-NOMAX", TakeBound<1>, 1},
    {"-TAGNE", SetOptionIndex<&PointModRemoval::tagIndex>, 1},
};

}  // namespace

// Works out the points, limits them to the cap and enters them. The tag is taken when no points
// are left to give or when the list keeps what it has.
int ScriptGivePointCM(CScriptCall& call) {
  CGPC* pc = Active(call);
  PointModOptions o;
  if (!ReadScriptOptions(call, kPointModOptions, o)) return 0;
  // A statement without arguments does nothing and succeeds, even with no active character.
  if (call.Count() == 0) return 1;
  if (!pc || !CheckCreatePointCMList(&pc->pointMods)) return call.Fail("Could not create point counter mod list");

  int points = o.points;
  // A class amount of 2 with useMax 3 and 1 written point gives 2 * 3 + 1 = 7. The wide product
  // and clamped sum keep large script numbers from overflowing.
  if (o.modAmount != 0) points = AddClamped<int32_t>(MultiplyWide(o.modAmount, o.useMax), points);
  // Comes after the class amount is added, so that the cap limits the total.
  if (o.hasCap) points = pc->pointMods->CalcRoom(points, o.cap, o.group);
  if (points > 0) {
    const PointModSet result = pc->pointMods->Set(o.target, o.group, ClampShort(points), o.useMax);
    if (result == PointModSet::kFailed) return call.Fail("Could not add new point counter mod");
    // A modifier was entered, so the tag is passed over; kKept falls through to it.
    if (result != PointModSet::kKept) return 1;
  }
  return o.tagIndex >= 0 ? call.JumpToText(o.tagIndex) : 1;
}

int ScriptRemovePointCM(CScriptCall& call) {
  PointModRemoval r;
  if (!ReadScriptOptions(call, kRemovalOptions, r)) return 0;
  CGPC* pc = Active(call);
  bool removed = false;
  // No character or no list means nothing was removed, which leads to the tag and not to an error.
  if (pc && pc->pointMods)
    removed = r.everyOfSign ? pc->pointMods->RemoveSign(r.bound) : pc->pointMods->RemoveOne(r.bound);
  return !removed && r.tagIndex >= 0 ? call.JumpToText(r.tagIndex) : 1;
}

namespace {

// What GivePCRes keeps while it reads its options.
struct ResistanceEntry {
  CGPCResList* list = nullptr;
  int entered = 0;  // a POINTDEF was entered
  // Set when the cap leaves no room for a pool or the pool was taken back. Later -POOL and -DEF
  // options are still checked for wrong values but enter nothing.
  int stopped = 0;
  CGResEntry* pool = nullptr;  // the pool this statement made
  int modAmount = 0;
  // Unlike in GivePointCM, 0 means no cap here.
  int cap = 0;
  uint16_t trid = 0;
};

int AddPool(CScriptCall& call, ResistanceEntry& state, int points) {
  // Tests the written number, before the class amount is added: a written 0 is an error, while a 0
  // left by the cap below is a normal end.
  if (points == 0) {
    TDPrintLine("ERROR (GivePCRes -POOL): Points 0 invalid");
    return call.FailQuiet();
  }
  if (state.stopped) return 1;
  points = AddClamped<int32_t>(points, state.modAmount);
  if (state.cap) points = CalcPoolUse(state.list->GetPoolPoints(state.trid), points, state.cap);
  if (points == 0) {
    // Without this, the following -DEF options would find no pool and enter points of their own.
    state.stopped = 1;
    return 1;
  }
  CGResEntry* pool = state.list->AddPointPool(ClampShort(points));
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
  // With a pool, the class amount and the cap were already applied to the pool's points and must
  // not count again for each definition.
  if (!state.pool) {
    points = AddClamped<int32_t>(points, state.modAmount);
    if (state.cap) points = CalcPoolUse(state.list->GetPoolPoints(state.trid), points, state.cap);
  }
  if (points == 0) return 1;
  if (state.list->AddPointDef(rid, chance, ClampShort(points), state.trid, state.pool)) {
    state.entered = 1;
    return 1;
  }
  // A stronger entry of the same script (its TRID) stands already: the pool
  // made for this one would be left without users, so it goes again.
  const CGResEntry* refusing = state.list->GetHead();
  while (refusing && !(refusing->kind == kResPointDef && refusing->resistanceID == rid)) refusing = refusing->next;
  // The pool goes only if this statement made it, no definition uses it yet, and the refusing
  // entry has the same nonzero TRID. Once a definition was entered, the pool stays.
  if (state.pool && state.trid != 0 && !state.entered && refusing && refusing->trid == state.trid) {
    state.list->Remove(state.pool);
    // Cleared so that no later -DEF is tied to the removed entry.
    state.pool = nullptr;
    state.stopped = 1;
  }
  return 1;
}

int TakePool(ResistanceEntry& state, CScriptOption& option) {
  return AddPool(option.call, state, ClampShort(option.Int(0)));
}

int TakeDef(ResistanceEntry& state, CScriptOption& option) {
  uint16_t id = 0;
  if (!option.Name(0, &id, "ID")) return kOptionFailed;
  return AddDef(option.call, state, id, option.Byte(1), ClampShort(option.Int(2)));
}

// -TAGNE: the jump when no entry was made.
int TakeResistanceTag(ResistanceEntry& state, CScriptOption& option) {
  // Sees only the -DEF options written before it. A pool alone does not set entered, so the jump
  // is still made after a lone -POOL.
  return state.entered ? kOptionNext : option.call.JumpToText(option.At(0));
}

int TakeResistanceClassMod(ResistanceEntry& state, CScriptOption& option) {
  state.modAmount = ClassModAmount(Active(option.call));
  return kOptionNext;
}

int TakeResistanceCap(ResistanceEntry& state, CScriptOption& option) {
  state.cap = CapValue(option.call, option.At(0));
  return kOptionNext;
}

// Each row acts at once, so -TRID, -CAMOD and -CAMAX must stand before the -POOL or -DEF they
// apply to, and -TAGNE after the definitions it judges.
constexpr ScriptOptionRow<ResistanceEntry> kResistanceOptions[] = {
    {"-POOL", TakePool, 1},
    {"-DEF", TakeDef, 3},
    {"-TAGNE", TakeResistanceTag, 1},
    {"-CAMOD", TakeResistanceClassMod, 0},
    {"-CAMAX", TakeResistanceCap, 1},
    {"-TRID", SetOptionName<&ResistanceEntry::trid, kNamedID>, 1},
};

struct ResistanceRemoval {
  CGPC* pc = nullptr;
  int removed = 0;
};

int RemoveDefs(ResistanceRemoval& r, CScriptOption&) {
  // The flag is only ever set, so a second -REMOVEDEFS that finds nothing does not undo the first.
  if (r.pc && r.pc->resistances && r.pc->resistances->RemovePoints()) r.removed = 1;
  return kOptionNext;
}

// -TAGNE: the jump when nothing was removed.
int TakeRemovalTag(ResistanceRemoval& r, CScriptOption& option) {
  return r.removed ? kOptionNext : option.call.JumpToText(option.At(0));
}

constexpr ScriptOptionRow<ResistanceRemoval> kResistanceRemovalOptions[] = {
    {"-REMOVEDEFS", RemoveDefs, 0},
    {"-TAGNE", TakeRemovalTag, 1},
};

}  // namespace

// The list is made before the options are read, as they write straight into it. Entries made
// before a failing option stay.
int ScriptGivePCRes(CScriptCall& call) {
  CGPC* pc = Active(call);
  if (!pc || !CheckCreatePCResList(&pc->resistances)) return call.Fail("Could not create resistance list");
  ResistanceEntry state;
  state.list = pc->resistances;
  return ReadScriptOptions(call, kResistanceOptions, state) ? 1 : 0;
}

// A missing character is no failure: nothing is removed, and a following -TAGNE jumps.
int ScriptPCRes(CScriptCall& call) {
  ResistanceRemoval r;
  r.pc = Active(call);
  return ReadScriptOptions(call, kResistanceRemovalOptions, r) ? 1 : 0;
}
