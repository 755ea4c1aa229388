// The changes to the current map's creatures and to items.
#include <algorithm>
#include <cstring>

#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/objects/creature_commands.h"
#include "script/commands/objects/map_object_args.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/combat/hostility.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/objects/creature_list.h"
#include "world/zoom/battle_state.h"

namespace {

CGCreature* CreatureByID(const CGame* game, uint16_t id) {
  // Id 0 never reaches the list: it stands for the script creature, which may itself be none, so
  // callers must test the result.
  if (id == 0) return game->scriptCreature.Get();
  return game->creatures ? static_cast<CGCreature*>(game->creatures->Get(id)) : nullptr;
}

// ---- SetCreature ----

struct WordValue {
  const char* word;
  uint8_t value;
};

// The script words of the AI modes, from their list; a mode without one
// holds a null word, which no text matches.
constexpr WordValue kBehaviours[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) {scriptWord, code},
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};

// Whom the creature attacks: the bits set and cleared by each word.
struct TargetWord {
  const char* word;
  // SetTargets clears first and sets afterwards, so a bit named in both fields would end up set.
  uint8_t set;
  uint8_t clear;
};

// PC and PCENEMIES add their bit and leave the other alone, so both can be on together. SETALLY
// and SETENEMY swap the two: a creature that targets the party ends up with only the party's
// enemies after SETALLY.
constexpr TargetWord kTargets[] = {
    {"PC", kTargetsParty, 0},
    {"NOTPC", 0, kTargetsParty},
    {"PCENEMIES", kTargetsPartyEnemies, 0},
    {"NOTPCENEMIES", 0, kTargetsPartyEnemies},
    {"SETALLY", kTargetsPartyEnemies, kTargetsParty},
    {"SETENEMY", kTargetsParty, kTargetsPartyEnemies},
};

int SetBehaviour(CScriptCall& call, CGCreature* creature, const char* word) {
  // The null test must come before strcmp, which may not be given a null word, and modes without a
  // script word do have one.
  for (const WordValue& row : kBehaviours)
    if (row.word && strcmp(word, row.word) == 0) {
      creature->aiMode = row.value;
      return 1;
    }
  return call.FailOption("-BEHAVIOR", "Invalid value: %s", word);
}

int SetTargets(CScriptCall& call, CGCreature* creature, const char* word) {
  for (const TargetWord& row : kTargets)
    if (strcmp(word, row.word) == 0) {
      // Marked as written, so a save keeps the choice instead of the default.
      creature->attackTargets = FitCode<uint8_t>((creature->attackTargets & ~row.clear) | row.set | kTargetsSet);
      if (strcmp(row.word, "SETENEMY") == 0) AddToKillTarget(call.game, 1);  // one more to beat, while a target is set
      return 1;
    }
  return call.FailOption("-TARGET", "Invalid value: %s", word);
}

// "+n" adds, "MINn" raises to n, a plain n sets: the delay is an amount,
// held to its byte.
void SetDelay(CGCreature* creature, const char* text) {
  // With a delay of 3, "+2" gives 5, "MIN5" gives 5 and "1" gives 1; with a delay of 8, "MIN5"
  // leaves 8.
  if (text[0] == '+') {
    creature->delay = FitAmount<uint8_t>(AddWide(creature->delay, ParseInt32(text + 1)));
  } else if (strncmp(text, "MIN", 3) == 0) {
    const uint8_t least = FitAmount<uint8_t>(ParseInt32(text + 3));
    if (creature->delay < least) creature->delay = least;
  } else {
    creature->delay = FitAmount<uint8_t>(ParseInt32(text));
  }
}

// "+n" adds (so "+-3" takes 3 away), a plain n sets.
void SetHitPoints(CGCreature* creature, const char* text) {
  // Only a leading plus makes the number relative: "+-3" lowers the points by 3, while a bare "-3"
  // sets them to -3.
  if (text[0] == '+') AddToField(creature->hp, ParseInt32(text + 1));
  else creature->hp = ClampShort(ParseInt32(text));
}

int MarkMet(CGCreature& creature, CScriptOption&) {
  // The same bit that the MET condition of CheckCreatureEx tests.
  creature.flags2 |= kCreatureMet;
  return kOptionNext;
}

int TakeBehaviour(CGCreature& creature, CScriptOption& option) {
  // The helper's own result, 1 or the failure path, is passed on as the option's result, in the
  // place where other handlers return kOptionNext.
  return SetBehaviour(option.call, &creature, option.Text(0));
}

int TakeTargets(CGCreature& creature, CScriptOption& option) {
  return SetTargets(option.call, &creature, option.Text(0));
}

int TakeDelay(CGCreature& creature, CScriptOption& option) {
  SetDelay(&creature, option.Text(0));
  return kOptionNext;
}

int TakeHitPoints(CGCreature& creature, CScriptOption& option) {
  SetHitPoints(&creature, option.Text(0));
  return kOptionNext;
}

// The handlers write to the creature directly and nothing is collected first, so a later option
// that fails does not take back what an earlier one changed.
constexpr ScriptOptionRow<CGCreature> kSetCreatureOptions[] = {
    {"-MET", MarkMet, 0},
    {"-BEHAVIOR", TakeBehaviour, 1},
    {"-TARGET", TakeTargets, 1},
    {"-GROUP", SetOptionCode<&CGCreature::groupID>, 1},
    {"-TGROUP", SetOptionCode<&CGCreature::targetGroup>, 1},
    {"-DELAY", TakeDelay, 1},
    {"-HP", TakeHitPoints, 1},
};

// ---- SetMapCreatures ----

enum class MapMode { kResetPos, kStatic, kWander, kShift };

struct ModeWord {
  const char* word;
  MapMode mode;
};

constexpr ModeWord kModes[] = {{"RESETPOS", MapMode::kResetPos},
                               {"BEHAVIOR-STATIC", MapMode::kStatic},
                               {"BEHAVIOR-WANDER", MapMode::kWander},
                               {"SHIFTPOS", MapMode::kShift}};

// Both corners belong to the rectangle, so a single cell has x1 == x2 and y1 == y2.
struct CRect {
  int x1, y1, x2, y2;
};

// Start and end corners from the argument at index on. 1, or the error path.
int ReadRectangle(CScriptCall& call, int index, CRect* rect) {
  const CGame* game = call.game;
  const int width = game->mapWidth, height = game->mapHeight;
  *rect = {0, 0, width - 1, height - 1};
  // With no corner given the whole map is meant: a map 20 wide and 10 high gives 0,0 to 19,9.
  if (index >= call.Count()) return 1;
  // Set once both start coordinates are known; an end corner is read only after a complete start.
  int complete = 0;
  if (strcmp(call.Text(index), "TARGET") == 0) {
    // Only the start moves, so TARGET alone reaches from the target cell to the map's far corner.
    // The target is not range-checked here; the caller's OnMap test passes over cells outside the
    // map.
    rect->x1 = game->scriptTargetX;
    rect->y1 = game->scriptTargetY;
    complete = 1;
    ++index;
  } else {
    const int x = call.Int(index++);
    if (x < 0 || x >= width) return call.Fail("Start X %d out of range (width %d)", x, width);
    // A numeric start pulls the end along with it. "5" alone is therefore the whole column 5,
    // since y still spans the map, and "5 3" is the single cell 5,3.
    rect->x1 = rect->x2 = x;
    if (index < call.Count()) {
      const int y = call.Int(index++);
      if (y < 0 || y >= height) return call.Fail("Start Y %d out of range (height %d)", y, height);
      rect->y1 = rect->y2 = y;
      complete = 1;
    }
  }
  if (!complete || index >= call.Count()) return 1;
  if (strcmp(call.Text(index), "TARGET") == 0) {
    rect->x2 = game->scriptTargetX;
    rect->y2 = game->scriptTargetY;
  } else {
    const int x = call.Int(index++);
    if (x < 0 || x >= width) return call.Fail("End X %d out of range (width %d)", x, width);
    // With no end Y following, y2 keeps what the start gave it: "5 3 8" covers x 5 to 8 in row 3.
    rect->x2 = x;
    if (index < call.Count()) {
      const int y = call.Int(index);
      if (y < 0 || y >= height) return call.Fail("End Y %d out of range (height %d)", y, height);
      rect->y2 = y;
    }
  }
  if (rect->x2 < rect->x1) return call.Fail("End X %d less than start X %d", rect->x2, rect->x1);
  if (rect->y2 < rect->y1) return call.Fail("End Y %d less than start Y %d", rect->y2, rect->y1);
  return 1;
}

// The creature on top of the cell to its new cell. 1, or the error path.
int MoveCreatureTo(CScriptCall& call, CGCreature* creature, int fromX, int fromY, int toX, int toY) {
  CGame* game = call.game;
  // A creature already in place, a destination off the map and one where another creature stands
  // are all no error: the creature stays put and the command carries on with the next.
  if ((toX == fromX && toY == fromY) || !OnMap(game, toX, toY) || GetCreatureAt(game, toX, toY, 0)) return 1;
  // The map entry moves first and the creature's own coordinates follow only when that worked, so
  // the two keep naming the same cell.
  if (!MoveObjectEntry(call, kQMapCreature, creature->head.id, fromX, fromY, toX, toY)) return 0;
  creature->head.x = FitCode<int16_t>(toX);
  creature->head.y = FitCode<int16_t>(toY);
  RequestRedraw(game);
  return 1;
}

}  // namespace

int ScriptSetCreature(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  uint16_t id = 0;
  // An id that cannot be read and an id with no creature both leave this null and end in the same
  // message.
  CGCreature* creature = call.Names(0, &id) ? CreatureByID(call.game, id) : nullptr;
  if (!creature) return call.Fail("Could not get creature %d", call.Int(0));
  return ReadScriptOptions(call, kSetCreatureOptions, *creature, 1) ? 1 : 0;
}

int ScriptSetMapCreatures(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  CGame* game = call.game;
  const ModeWord* mode = nullptr;
  for (const ModeWord& row : kModes)
    if (strcmp(call.Text(0), row.word) == 0) mode = &row;
  if (!mode) return call.InvalidOption(call.Text(0));
  // next is the argument where the rectangle starts: 1 after a plain mode, 3 when dx and dy stand
  // in between.
  int dx = 0, dy = 0, next = 1;
  if (mode->mode == MapMode::kShift) {
    if (call.Count() < 3) return call.Underrun();
    dx = call.Int(1);
    dy = call.Int(2);
    next = 3;
  }
  CRect rect;
  // The whole rectangle is read and checked before the first creature is touched, so a bad corner
  // changes nothing.
  if (!ReadRectangle(call, next, &rect)) return 0;
  for (int y = rect.y1; y <= rect.y2; ++y)
    for (int x = rect.x1; x <= rect.x2; ++x) {
      CGCreature* creature = OnMap(game, x, y) ? GetCreatureAt(game, x, y, 0) : nullptr;
      if (!creature) continue;
      switch (mode->mode) {
        case MapMode::kStatic: creature->aiMode = ai_mode::kStatic; break;
        case MapMode::kWander: creature->aiMode = ai_mode::kWander; break;
        case MapMode::kResetPos:
          if (!MoveCreatureTo(call, creature, x, y, creature->anchorX, creature->anchorY)) return 0;
          break;
        case MapMode::kShift:
          // The sum is made wide and then clamped, so a huge dx or dy cannot overflow int; the
          // clamped cell is off the map and MoveCreatureTo leaves the creature where it is.
          if (!MoveCreatureTo(call, creature, x, y, ClampToInt32(AddWide(x, dx)), ClampToInt32(AddWide(y, dy)))) return 0;
          break;
      }
    }
  return 1;
}

namespace {

// -CHARGES n, or MAX for the definition's full charges.
int SetCharges(CGItem& item, CScriptOption& option) {
  const int max = strcmp(option.Text(0), "MAX") == 0;
  // MAX on an item without a definition keeps the charges it has.
  item.charges = max ? (item.def ? item.def->charges : item.charges) : option.ShortAmount(0);
  return kOptionNext;
}

// -QUANTITY n: a count below none is none.
int SetQuantity(CGItem& item, CScriptOption& option) {
  item.quantity = std::max(option.Int(0), 0);
  return kOptionNext;
}

constexpr ScriptOptionRow<CGItem> kSetItemOptions[] = {
    {"-CHARGES", SetCharges, 1},
    {"-QUANTITY", SetQuantity, 1},
};

}  // namespace

int ScriptSetItem(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  CGame* game = call.game;
  CGItem* item = nullptr;
  // Where the options start: 1 after TARGET, 2 after INV and its id.
  int index = 1;
  if (strcmp(call.Text(0), "TARGET") == 0) {
    if (!call.TakeScriptObject(&item)) return 0;
    // The take can succeed and still give no item, so both outcomes need a test before the item is
    // dereferenced below.
    if (!item) return call.FailOption("TARGET", "Could not get item from script target object");
  } else if (strcmp(call.Text(0), "INV") == 0) {
    if (call.Count() < 2) return call.Underrun("INV");
    // Only a stack the character holds: the command changes items, it does
    // not make them.
    const CGInventory* inventory = game->activeChar ? game->activeChar->inventory : nullptr;
    uint16_t id = 0;
    item = inventory && call.Names(1, &id) ? inventory->GetChecked(id, 1) : nullptr;
    if (item && item->quantity <= 0) item = nullptr;
    if (!item) return call.FailOption("INV", "Could not get item %s", call.Text(1));
    index = 2;
  } else {
    return call.Fail("Invalid item option: %s", call.Text(0));
  }
  return ReadScriptOptions(call, kSetItemOptions, *item, index) ? 1 : 0;
}

int ScriptAnger(CScriptCall& call) {
  CGame* game = call.game;
  const char* type = call.Arg(0);
  const uint8_t value = call.Byte(1);
  // No argument count is demanded first: a bare Anger has no type and means CURRENT.
  if (!type || strcmp(type, "CURRENT") == 0) {
    if (!game->scriptCreature.Get()) return call.Fail("Current creature undefined");
    ProvokeCreature(game, game->scriptCreature.Get());
  } else if (strcmp(type, "ID") == 0) {
    // Zero has to be refused here, because CreatureByID would turn it into the script creature.
    if (value == 0) return call.Fail("Invalid ID");
    // An id with no creature is passed over without an error, unlike CURRENT, which fails when
    // there is no script creature.
    if (CGCreature* creature = CreatureByID(game, value)) ProvokeCreature(game, creature);
  } else if (strcmp(type, "DEFENDERS") == 0) {
    ProvokeGroup(game, value, 0);
  } else {
    return call.Fail("Invalid type \"%s\"", type);
  }
  return 1;
}
