// LOOK: the split party's other members on the cell, then the cell's object
// stack from the top down, then, when nothing was described, the tile.
// Look texts and tile names are printed as they stand.
#include <cstdint>
#include <type_traits>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/effects.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/script_runs.h"
#include "world/look/look.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"
#include "world/objects/location_list.h"
#include "world/objects/object_tiles.h"
#include "world/objects/vehicle_list.h"
#include "world/turns/turn_cycle.h"

namespace {

// What one object shows: its name, quantity, look text and tile.
struct Described {
  // The defaults matter: creatures, vehicles and locations leave the quantity at 0, which
  // PrintHead shows without a count.
  const char* name = nullptr;
  int32_t quantity = 0;
  const char* look = nullptr;
  uint16_t tile = 0;
};

int HasNegativeModifier(const CGPC* pc) {
  // The first modifier below zero settles it; a character with no modifier list has none.
  for (const CPointCounterMod* mod = pc->pointMods ? pc->pointMods->GetHead() : nullptr; mod; mod = mod->next)
    if (mod->points < 0) return 1;
  return 0;
}

// The states are tested independently, so one body may print several lines, for example both
// Sleeping and Movement immobilized.
void PrintStates(const CGCreature* body) {
  if (body->delay) TDPrintLine("Delayed");
  if (body->asleep) TDPrintLine("Sleeping");
  if (body->armsParalysed) TDPrintLine("Attacks immobilized");
  if (body->legsParalysed) TDPrintLine("Movement immobilized");
}

// The other living members of a split party standing there. The number shown.
int DescribeMembers(const CGame* game, int x, int y) {
  // A split slot of 0 means the party is together, so there are no other members to find on the
  // cell.
  if (!game->party || game->splitSlot == 0) return 0;
  int shown = 0;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    // Slots count from 1 and the list from 0, so slot 1 is read at index 0; an empty place gives
    // no body and is skipped below.
    const auto* pc = static_cast<const CGPC*>(game->party->GetAt(slot - 1));
    const CGCreature* body = pc ? pc->body : nullptr;
    // The active character is the one looking and is left out, as are the dead and bodies that are
    // off the map and whose coordinates do not count.
    if (!body || pc == game->activeChar || body->hp <= 0 || body->head.state == kObjectOffMap) continue;
    if (body->head.x != x || body->head.y != y) continue;
    // A body without a definition still gets its line, with an empty name and a maximum of 0.
    TDPrintLine("%s (%d/%d)", body->def && body->def->head.name ? body->def->head.name : "", body->hp,
                body->def ? body->def->hpMax : 0);
    PrintStates(body);
    if (body->poisoned) TDPrintLine("Poisoned");
    if (HasNegativeModifier(pc)) TDPrintLine("Negative modifier");
    if (pc->pcFlags & kPCWaiting) TDPrintLine("Waiting");
    ++shown;
  }
  return shown;
}

void PrintBehaviour(const CGCreature* creature) {
  // A delayed or sleeping creature is not acting on its mode, and PrintStates has already told
  // why.
  if (creature->delay || creature->asleep) return;
  // Staying and retreating need the legs, attacking the arms.
  switch (ShownAIBehaviour(creature->aiMode)) {
    case AIBehaviourShown::kStaying:
      if (!creature->legsParalysed) TDPrintLine("Behavior: Staying in place");
      break;
    case AIBehaviourShown::kRetreating:
      if (!creature->legsParalysed) TDPrintLine("Behavior: Retreating");
      break;
    case AIBehaviourShown::kAttacking:
      if (!creature->armsParalysed) TDPrintLine("Behavior: Attacking");
      break;
    case AIBehaviourShown::kNone:
      break;
  }
}

int IsHiddenTile(const CGame* game, uint16_t tile) {
  // Tile 0 stands for no tile and is never looked up, so an object without a tile is not hidden by
  // this test.
  const CGEffect* effect = tile ? GetTerrainEffect(game, tile) : nullptr;
  return effect && effect->type == kEffectHidden;
}

void PrintHead(const Described& shown) {
  TDPrint("%s", shown.name ? shown.name : "NOTHING!");
  // Only a stack of two or more shows its count: 3 prints " (3)", while 1 or 0 just ends the line.
  if (shown.quantity >= 2)
    TDPrintLine(" (%d)", shown.quantity);
  else
    TDNewLine();
  if (shown.look) TDPrintLineRaw(shown.look);
}

// 1 described, 0 not, -1 error.
int LookAtCreature(const CGame* game, const CGCreature* creature) {
  if (!creature || !creature->def) return 0;
  Described shown;
  shown.name = creature->GetName();
  // An NPC's own look text takes the place of the definition's; an NPC without one falls back to
  // it.
  shown.look = creature->npc && creature->npc->head.look ? creature->npc->head.look : creature->def->head.look;
  shown.tile = ChooseByDisplay(game, creature->def->head.tile, creature->def->head.viewTile);
  // Hidden counts as not described, and this comes before any printing so that nothing gives the
  // creature away. LOOK may then describe the tile instead.
  if (IsHiddenTile(game, shown.tile)) return 0;
  PrintHead(shown);
  // The division drops the fraction: 7 of 30 gives 700 / 30 = 23, and 1 of 200 gives 0, which
  // prints no HP line. A maximum of 0 is tested first to avoid dividing by it.
  const int percent = creature->def->hpMax ? creature->hp * 100 / creature->def->hpMax : 0;
  if (percent != 0) TDPrintLine("HP: %d%%", percent);
  if (IsPartyAlly(creature)) TDPrintLine("Ally");
  PrintStates(creature);
  PrintBehaviour(creature);
  return 1;
}

// A vehicle or a location: its name, look text and tile; a vehicle adds
// its hit points.
template <class Object>
int LookAtObject(const CGame* game, const Object* object) {
  if (!object || !object->def) return 0;
  Described shown;
  shown.name = object->GetName();
  shown.look = object->def->head.look;
  shown.tile = ChooseByDisplay(game, object->def->head.tile, object->def->head.viewTile);
  if (IsHiddenTile(game, shown.tile)) return 0;
  PrintHead(shown);
  // Decided at compile time, so the location version never refers to hit points; a vehicle whose
  // maximum is 0 shows no HP line.
  if constexpr (std::is_same_v<Object, CGVehicle>) {
    if (object->def->hpMax) TDPrintLine("HP: %d/%d", object->hp, object->def->hpMax);
  }
  return 1;
}

// The caller has already checked the item and its definition. Returns 1 when something was
// printed, 0 for a hidden item.
int DescribeItem(const CGame* game, const CGItem* item) {
  const CGItemDef* def = item->def;
  Described shown;
  shown.name = def->head.name;
  shown.quantity = item->quantity;
  shown.look = def->head.look;
  shown.tile = ChooseByDisplay(game, def->head.tile, def->head.viewTile);
  // An item can be hidden by its definition's flag or by the effect of the tile it is shown with;
  // either is enough.
  if ((def->itemFlags & kItemFlagHidden) || IsHiddenTile(game, shown.tile)) return 0;
  PrintHead(shown);
  if (game->encumbrance && def->weight) {
    // A quantity below 1 weighs as one item. With quantity 3 and weight 1500 the line shows 3 *
    // 1500 * 0.001 = 4.5.
    const double units = item->quantity < 1 ? 1.0 : static_cast<double>(item->quantity);
    TDPrintLine("Weight: %g", units * def->weight * 0.001);
  }
  return 1;
}

// The item's look script, described or not. 1, 0 on failure.
int RunLookScript(CGame* game, CGItem* item, int x, int y) {
  if (item->refID == 0) {
    TDPrintLine("ERROR (LOOK): Script ID missing");
    return 0;
  }
  // The script reads its object, target cell and flag from the game, so all of these are set
  // before it runs.
  game->scriptObject.Set(item);
  game->scriptTargetX = FitCode<int16_t>(x);
  game->scriptTargetY = FitCode<int16_t>(y);
  // The item's own parameter wins; 0 there means the definition's is used.
  game->sflag = item->param ? item->param : item->def->param;
  const uint16_t script = item->refID;  // the script may delete the item
  const int ran = RunScriptByID(game, script, kScriptTypeLook);
  // Cleared whether or not the script succeeded, so the item's parameter does not linger in the
  // game after the look.
  game->sflag = 0;
  if (!ran) {
    TDPrintLine("ERROR (LOOK): Script %d failed", script);
    return 0;
  }
  return 1;
}

// The item described, not described, or its look script failed.
enum class [[nodiscard]] ItemLook { kFailed, kNotDescribed, kDescribed };
ItemLook LookAtItem(CGame* game, CGItem* item, int x, int y) {
  if (!item || !item->def) return ItemLook::kNotDescribed;
  // Described before the script runs, because the script may delete the item. The result is kept
  // in a local for the same reason, and the item is not touched after the script.
  const int described = DescribeItem(game, item);
  if ((item->flags & kItemLookScript) && !RunLookScript(game, item, x, y)) return ItemLook::kFailed;
  return described ? ItemLook::kDescribed : ItemLook::kNotDescribed;
}

}  // namespace

int LOOK(CGame* game, int column, int row) {
  if (!game) return 0;
  // In the dark nothing on the cell is described and no look script runs.
  if (game->dark) {
    TDPrintLine("DARKNESS!");
    return PromptCommand(game);
  }
  int described = DescribeMembers(game, column, row);
  // Taken before the walk, so that the test after each entry can tell whether a script has left
  // this map.
  const CMapContext context;
  CGQMapEntry* entry = GetQMapObject(game, column, row, 0, 1);
  // A look script may change the stack or delete the entry looked at; the
  // walk stops at a loop or an entry gone.
  for (int steps = 0; entry && steps < 65536; ++steps) {
    // Held before the entry is handled: a script may delete it, and the raw pointer could not show
    // that.
    const CLiveRef<CGQMapEntry> held(entry);
    int shown = 0;
    switch (entry->kind) {
      case kQMapCreature: shown = LookAtCreature(game, GetCreature(game, entry)); break;
      case kQMapVehicle: shown = LookAtObject(game, GetVehicle(game, entry)); break;
      case kQMapLocation: shown = LookAtObject(game, GetLocation(game, entry)); break;
      case kQMapItem: {
        const ItemLook look = LookAtItem(game, GetItem(game, entry), column, row);
        // A failed script ends the whole look without a prompt; the message has already been
        // printed.
        if (look == ItemLook::kFailed) return 0;
        shown = look == ItemLook::kDescribed;
        break;
      }
      default:
        TDNewLine();
        TDPrintLine("ERROR (LOOK): Invalid object type %d", entry->kind);
        return 0;
    }
    described += shown;
    // A script that moved the party ends the look: the cell is another map's.
    if (context.IsLeft()) return PromptCommand(game);
    // Get gives none when the entry is gone. The link to the next entry is read only now, since a
    // script may have changed the stack in the meantime.
    entry = held.Get();
    if (!entry) break;
    const uint16_t next = entry->next;
    // A link of 0 marks the bottom of the stack.
    if (next == 0 || !game->objectMap) break;
    if (shown) TDPrint("-- ");
    entry = game->objectMap->GetEntry(next);
  }
  // Members count as described too. A cell holding only hidden objects arrives here with 0 and
  // shows its tile, as an empty cell would.
  if (described == 0) {
    const uint16_t tile = GetTerrainIDAt(game, column, row);
    // A tile without a name prints an empty line; "NOTHING!" is kept for a cell with no tile at
    // all.
    const char* name = tile ? GetTileName(game, tile) : nullptr;
    if (tile)
      TDPrintLineRaw(name ? name : "");
    else
      TDPrintLine("NOTHING!");
  }
  return PromptCommand(game);
}
