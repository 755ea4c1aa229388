// The tests on the current map's creatures and items.
#include <cctype>
#include <cstdint>
#include <cstring>

#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/commands/objects/creature_commands.h"
#include "script/commands/objects/map_object_args.h"
#include "script/dispatch/script_call.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"

namespace {

// The creature at the list position; a position outside the list prints
// the list's own line and gives none.
CGCreature* CreatureAtPosition(const CGame* game, int position) {
  return game && game->creatures ? static_cast<CGCreature*>(game->creatures->Get(position)) : nullptr;
}

CGItem* ItemAtPosition(const CGame* game, int position) {
  return game && game->items ? static_cast<CGItem*>(game->items->Get(position)) : nullptr;
}

// The flag lives in the definition, so a creature without one is not fearless.
int IsFearless(const CGCreature* c) { return c && c->def && (c->def->behaviourFlags & kCreatureFearless); }
// No creature is no enemy, so "!ENEMY" holds for a position whose creature is gone.
int IsEnemy(const CGame* game, const CGCreature* c) { return c && !IsCreatureNotEnemy(game, c); }

// ---- CheckCreatureEx ----

// What one condition asks of a creature (which may be none), with the
// value that follows the word when it takes one.
struct ExCondition {
  const char* word;
  int takesValue;
  // Must return exactly 0 or 1: CheckCreatureEx compares the result with condition.inverted by !=,
  // and a raw flag value would break the "!" form.
  int (*holds)(const CGame* game, const CGCreature* c, int value);
};

// GONE is the one row that holds without a creature; the others test c first and give 0 for none,
// so their inverted forms hold for a missing creature.
constexpr ExCondition kExConditions[] = {
    {"GONE", 0, [](const CGame*, const CGCreature* c, int) { return c == nullptr ? 1 : 0; }},
    {"PEACEFUL", 0, [](const CGame*, const CGCreature* c, int) { return c && IsCreaturePeaceful(c) ? 1 : 0; }},
    {"ENEMY", 0, [](const CGame* game, const CGCreature* c, int) { return IsEnemy(game, c) ? 1 : 0; }},
    {"RETREAT", 0, [](const CGame*, const CGCreature* c, int) { return c && IsRetreatState(c) ? 1 : 0; }},
    {"FEARLESS", 0, [](const CGame*, const CGCreature* c, int) { return IsFearless(c) ? 1 : 0; }},
    {"DEFID", 1, [](const CGame*, const CGCreature* c, int v) { return c && c->defID == v ? 1 : 0; }},
    {"NPCID", 1, [](const CGame*, const CGCreature* c, int v) { return c && c->npcID == v ? 1 : 0; }},
    {"TYPE", 1,
     [](const CGame*, const CGCreature* c, int v) {
       // A definition carries two type values, and matching either one is enough.
       return c && c->def && (c->def->typeValues[0] == v || c->def->typeValues[1] == v) ? 1 : 0;
     }},
    {"MET", 0, [](const CGame*, const CGCreature* c, int) { return c && (c->flags2 & kCreatureMet) ? 1 : 0; }},
    {"PC", 0,
     [](const CGame*, const CGCreature* c, int) { return c && c->def && c->def->aiMode == ai_mode::kBody ? 1 : 0; }},
};

// The value of a condition: the argument after the word, which must come
// before the tag. A TYPE value is compared as a byte; an ID is compared
// whole, so one past its field matches nothing. 1, or the option's
// underrun path.
int ReadConditionValue(CScriptCall& call, int* index, int tagIndex, const char* word, int* value) {
  // The last argument is the tag and must not be taken as a value. In "5 DEFID tag" the tag is at
  // 2 and the word at 1, so 1 + 1 >= 2 is an underrun.
  if (*index + 1 >= tagIndex) return call.Underrun(word);
  // Moves the caller's own index, so its loop steps over the value and does not read it as the
  // next condition.
  ++*index;
  *value = strcmp(word, "TYPE") == 0 ? call.Byte(*index) : call.Int(*index);
  return 1;
}

// ---- CheckCreatures ----

// "first-last", "first-M..." (to the list's last position) or "first".
void ReadCreatureRange(const CGame* game, const char* text, int* first, int* last) {
  // Each number an unsigned 16-bit position by the field rule.
  int64_t low = 0;
  const char* rest = nullptr;
  const int read = ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &low, &rest);
  *first = *last = FitCode<uint16_t>(low);
  // "5" stays 5 to 5 and "5-9" becomes 5 to 9; "5-" with nothing after the dash also stays at 5.
  if (!read || *rest != '-') return;
  ++rest;
  while (isspace(static_cast<unsigned char>(*rest))) ++rest;  // narrow: a character of a text
  if (!*rest) return;
  if (rest[0] == 'M') {
    *last = game && game->creatures ? game->creatures->GetSize() : 0;
  } else {
    *last = FitCode<uint16_t>(ParseInt64(rest));
  }
  // An end below the start is raised to it, so "9-5" tests position 9 alone and the range is never
  // empty. This also covers "M" when there is no creature list and the end is 0.
  if (*last < *first) *last = *first;
}

// kSkip is kept apart from kFails because a failed test under "!" counts as a jump, while a skip
// must leave the creature whatever the inversion.
enum class RangeTest { kHolds, kFails, kSkip };

}  // namespace

int ScriptCheckCreature(CScriptCall& call) {
  if (!call.Need(3)) return 0;
  const CCondition condition = ReadCondition(call.Arg(0));
  uint16_t position = 0;
  if (!call.Name(1, &position, "creature")) return 0;
  // The position goes straight to the list, so 0 does not mean the script creature here as it does
  // in CheckCreatureEx.
  const CGCreature* creature = CreatureAtPosition(call.game, position);
  int holds = 0;
  if (strcmp(condition.word, "GONE") == 0) holds = creature == nullptr;
  else if (strcmp(condition.word, "PEACEFUL") == 0) holds = creature && IsCreaturePeaceful(creature);
  else if (strcmp(condition.word, "RETREAT") == 0) holds = creature && IsRetreatState(creature);
  else return call.Fail("Invalid type \"%s\"", condition.word);
  // Jumps when the word holds plainly or fails under "!". For a missing creature GONE gives 1 != 0
  // and jumps, while !GONE gives 1 != 1 and goes on.
  if (holds != condition.inverted) return call.JumpToTag(call.Int(2));
  return 1;
}

int ScriptCheckCreatureEx(CScriptCall& call) {
  if (!call.Need(3)) return 0;
  CGame* game = call.game;
  const int tagIndex = call.Count() - 1;
  const CGCreature* creature = nullptr;
  if (strcmp(call.Text(0), "TARGET") == 0) creature = GetCreatureAt(game, game->scriptTargetX, game->scriptTargetY, 1);
  else if (uint16_t position = 0; !call.Name(0, &position, "creature")) return 0;
  else if (position == 0) creature = game->scriptCreature.Get();
  else creature = CreatureAtPosition(game, position);
  // The conditions are alternatives: the first that holds jumps, and the words after it are not
  // even checked for spelling. Only when none holds does the script go on to its next line.
  for (int index = 1; index < tagIndex; ++index) {
    const CCondition condition = ReadCondition(call.Arg(index));
    const ExCondition* row = nullptr;
    for (const ExCondition& candidate : kExConditions)
      if (strcmp(condition.word, candidate.word) == 0) row = &candidate;
    if (!row) return call.Fail("Invalid condition: %s", call.Text(index));
    int value = 0;
    if (row->takesValue &&
        !ReadConditionValue(call, &index, tagIndex, row->word, &value))
      return 0;
    if (row->holds(game, creature, value) != condition.inverted) return call.JumpToText(tagIndex);
  }
  return 1;
}

int ScriptCheckCreatures(CScriptCall& call) {
  if (!call.Need(3)) return 0;
  CGame* game = call.game;
  const int tagIndex = call.Count() - 1;
  int first = 0, last = 0;
  ReadCreatureRange(game, call.Arg(0), &first, &last);
  // The conditions are read anew for each position, and the first match on any creature ends the
  // whole command with the jump. The counter is an int, so an end of 65535 is still passed; a
  // 16-bit counter would wrap to 0 and loop on.
  for (int position = first; position <= last; ++position) {
    const CGCreature* c = CreatureAtPosition(game, position);
    for (int index = 1; index < tagIndex; ++index) {
      const CCondition condition = ReadCondition(call.Arg(index));
      const char* word = condition.word;
      RangeTest test = RangeTest::kFails;
      int value = 0;
      if (strcmp(word, "ENEMY") == 0) {
        if (IsEnemy(game, c)) test = RangeTest::kHolds;
      } else if (strcmp(word, "ATTACKINGPC") == 0) {
        if (IsEnemy(game, c) && !IsRetreatState(c)) test = RangeTest::kHolds;
      } else if (strcmp(word, "RETREAT") == 0) {
        if (c && IsRetreatState(c)) test = RangeTest::kHolds;
      } else if (strcmp(word, "SKIPGONE") == 0) {
        if (!c) test = RangeTest::kSkip;
      } else if (strcmp(word, "DEFID") == 0 || strcmp(word, "NPCID") == 0) {
        if (!ReadConditionValue(call, &index, tagIndex, word, &value)) return 0;
        // This branch admits only DEFID and NPCID, so the first letter is enough to tell them
        // apart.
        if (c && (word[0] == 'D' ? c->defID : c->npcID) == value) test = RangeTest::kHolds;
      } else if (strcmp(word, "GROUP") == 0) {
        if (!ReadConditionValue(call, &index, tagIndex, word, &value)) return 0;
        if (c && c->groupID == value) test = RangeTest::kHolds;
      } else {
        return call.Fail("Invalid condition: %s", call.Text(index));
      }
      // Leaves this creature's conditions only; the next position is still tested. SKIPGONE
      // therefore guards just the words after it: for a gone creature "SKIPGONE !ENEMY" is
      // skipped, but "!ENEMY SKIPGONE" has already jumped.
      if (test == RangeTest::kSkip) break;
      if ((test == RangeTest::kHolds) != (condition.inverted != 0)) return call.JumpToText(tagIndex);
    }
  }
  return 1;
}

int ScriptCheckMapItemEx(CScriptCall& call) {
  if (!call.Need(3)) return 0;
  uint16_t position = 0;
  if (!call.Name(0, &position, "item")) return 0;
  const CGItem* item = ItemAtPosition(call.game, position);
  const CCondition condition = ReadCondition(call.Arg(1));
  const int tagIndex = call.Count() - 1;
  int holds = 0;
  if (strcmp(condition.word, "GONE") == 0) {
    // An item whose state is 1 counts as gone although its object is still in the list.
    holds = !item || item->state == 1;
  } else if (strcmp(condition.word, "POS") == 0) {
    if (call.Count() < 5) return call.Underrun("POS");
    // Returns before the inversion is looked at, so for an item in this state neither POS nor !POS
    // jumps.
    if (item && item->state == 1) return 1;
    const int x = call.Int(2), y = call.Int(3);
    // A coordinate of -1 matches any, so "POS -1 7" holds for an item anywhere in the row y = 7.
    holds = item && (x == -1 || x == item->x) && (y == -1 || y == item->y);
  } else if (strcmp(condition.word, "DEFID") == 0) {
    if (call.Count() < 4) return call.Underrun("DEFID");
    holds = item && item->defID == call.Int(2);  // whole, as CheckCreatureEx's DEFID
  } else {
    return call.Fail("Invalid condition \"%s\"", condition.word);
  }
  if (holds != condition.inverted) return call.JumpToTag(call.Int(tagIndex));
  return 1;
}
