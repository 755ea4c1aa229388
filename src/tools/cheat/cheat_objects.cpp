/*
 * Changes or inspects single objects on the current map. CheatObj asks for a cell beside the
 * party, finds the creature or item there and applies the action chosen by its mode number. The
 * balance functions estimate a fight from average damage instead of rolling dice. The make and
 * alter cheats ask for an ID and work at the party's own position, or on the map's border tiles.
 * Changes that show on the map end with RequestRedraw, and an empty answer to a question counts as
 * success with nothing done.
 */
#include "tools/cheat/cheat_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "tools/cheat/cheat_text.h"
#include "world/combat/attack.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/look/look.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"
#include "world/objects/object_tiles.h"
#include "world/objects/vehicle_list.h"

namespace {

// Indexed by the mode of CheatObj, so the order must match the cases of ApplyToCreature. Mode 3
// removes a creature and mode 8 an item, hence the same word twice.
const char* const kModeWords[] = {"STATS -- ", "INFO -- ", "KILL -- ",  "REMOVE -- ", "BALANCE -- ",
                                  "ALLY -- ",  "HP -- ",   "ANGER -- ", "REMOVE -- "};

// The cell beside the party the player points at: chosen, none chosen, or
// failed.
enum class [[nodiscard]] CellAnswer { kFailed, kChosen, kNone };
CellAnswer AskCell(CGame* game, int* x, int* y) {
  int dx = 0, dy = 0, nothing = 0;
  // In first person the key is relative to the way the party faces, so the facing is passed along.
  const int ok = game->displayType == kDisplayFirstPerson ? GetRelativeDirKey(&dx, &dy, &nothing, TDGetKey(), game->partyFacing)
                                        : GetDirection(&dx, &dy, &nothing, 1);
  if (!ok) return CellAnswer::kFailed;
  if (nothing) return CellAnswer::kNone;
  *x = game->partyColumn + dx;
  *y = game->partyRow + dy;
  return CellAnswer::kChosen;
}

// Fields that are 0 are left out, and the NPC lines appear only for a creature with an NPC
// definition.
void ShowCreatureDetails(const CGCreature* creature) {
  TDPrintLine("ID: %d  DEF: %d  NPC: %d", creature->head.id, creature->defID, creature->npcID);
  TDPrint("DISP: %s", AIModeName(creature->aiMode));
  if (creature->groupID) TDPrint("  GROUP: %d", creature->groupID);
  TDNewLine();
  if (creature->aiDist != 0)
    TDPrintLine("AIDIST: %d  ANCHOR: %d %d", creature->aiDist, creature->anchorX, creature->anchorY);
  if (const CGNPCDef* npc = creature->npc) {
    if (npc->anchor != 0) TDPrintLine("ANCHOR DIST: %d  POS: %d %d", npc->anchor, creature->anchorX, creature->anchorY);
    if (npc->convScript != 0) TDPrintLine("CCONV: %d", npc->convScript);
  }
}

// The item leaves the map and then its list slot before it is deleted, so that neither is left
// pointing at freed memory. RemoveTopObjectAt takes only the cell, so the item passed in must be
// the top object there.
int RemoveItemAt(CGame* game, CGItem* item, int x, int y) {
  if (!RemoveTopObjectAt(game, x, y)) return 0;
  if (!game->items || !game->items->Set(item->id, nullptr)) return 0;
  delete item;
  RequestRedraw(game);
  return 1;
}

// Any outcome other than kFailed counts as done, whether or not the creature died.
int KillResult(EncounterResult result) { return result == EncounterResult::kFailed ? 0 : 1; }

int ApplyToCreature(CGame* game, CGCreature* creature, int mode) {
  switch (mode) {
    case 0: return ShowCreatureInfo(game, creature);
    case 1: ShowCreatureDetails(creature); return 1;
    // Setting the hit points is not enough to kill: CheckCreatureKilled acts on the new value. The
    // creature is not used after that call.
    case 2: creature->hp = 0; return KillResult(CheckCreatureKilled(game, creature, nullptr));
    case 3:
      if (!RemoveCreature(game, creature)) return 0;
      RequestRedraw(game);
      return 1;
    case 4: return ShowCombatBalance(game->activeChar ? game->activeChar->body : nullptr, creature);
    case 5:
      // Clears bits 2 and 4 and sets 8 and 1, leaving the others alone: 20 (16 + 4) becomes 25 (16
      // + 8 + 1).
      creature->attackTargets = FitCode<uint8_t>((creature->attackTargets & ~(2 | 4)) | 8 | 1);
      return 1;
    case 6: {
      TDPrint("HP? ");
      int16_t hp = 0;
      // Without a number the hit points stay as they were, and the cheat still counts as done.
      if (!TDInputShort(&hp)) return 1;
      creature->hp = hp;
      // The number entered may be 0 or negative, so the check for death is needed here too.
      return KillResult(CheckCreatureKilled(game, creature, nullptr));
    }
    case 7: return ProvokeCreature(game, creature);
    default: return 1;
  }
}

// The average of count dice of sides plus bonus, as the balance counts it.
double AverageDice(int count, int sides, int bonus) { return bonus + count * std::max(sides / 2, 1); }

}  // namespace

int CheatObj(CGame* game, int mode) {
  TDPrint("%s", mode >= 0 && mode <= 8 ? kModeWords[mode] : "LOOK -- ");
  int x = 0, y = 0;
  const CellAnswer asked = AskCell(game, &x, &y);
  // Choosing no cell is a valid answer and gives 1; only a failed question gives 0.
  if (asked != CellAnswer::kChosen) return asked == CellAnswer::kNone ? 1 : 0;
  // Items are handled before the creature lookup, so a cell without a creature does not stop their
  // removal.
  if (mode == 8) {
    CGItem* item = GetItemAt(game, x, y, 1);
    if (!item) {
      TDPrintLine(" -- NOTHING!");
      return 0;
    }
    TDPrintLine(" -- %s", CheatName(item->def ? item->def->head.name : nullptr));
    return RemoveItemAt(game, item, x, y);
  }
  CGCreature* creature = GetCreatureAt(game, x, y, 1);
  if (!creature) {
    TDPrintLine(" -- NOTHING!");
    return 0;
  }
  TDPrintLine(" -- %s", CheatName(creature->GetName()));
  return ApplyToCreature(game, creature, mode);
}

// The chance in percent, held between 1 and 99 by the clamp. Armour 15 against a bonus of 3 gives
// 101 - 12 = 89, and a difference of 2 or less gives 99. A missing creature or definition counts
// as 0.
int CalcHitChance(const CGCreature* attacker, const CGCreature* defender) {
  const int ac = defender && defender->def ? defender->def->ac : 0;
  const int bonus = attacker && attacker->def ? attacker->def->attackBonus : 0;
  return 101 - std::clamp(ac - bonus, 2, 100);
}

// Hit chance times average roll. With a chance of 96 and two dice of 6 plus 1, the roll counts as
// 1 + 2 * 3 = 7 and the result is 6.72. A negative bonus cannot bring it below 0.
double CalcAverageDamage(const CGCreature* attacker, const CGCreature* defender) {
  if (!attacker || !attacker->def) return 0.0;
  const CGCreatureDef* def = attacker->def;
  const double average =
      CalcHitChance(attacker, defender) * AverageDice(def->damageCount, def->damageSides, def->damageBonus) * 0.01;
  return std::max(average, 0.0);
}

// The second side strikes first in each round, and a first side brought to 0 does not strike back.
// With 10 and 12 hit points and damage of 4 and 3, the second side goes 8, 4, 0 and the first 7,
// 4, 1, so the fight ends after 3 rounds. The round limit stops fights whose damage is tiny.
CAverageCombat SimulateAverageCombat(int firstHP, int secondHP, double firstDamage, double secondDamage) {
  CAverageCombat result;
  double first = firstHP, second = secondHP;
  // Neither side can hurt the other: no round is fought (the loop below would
  // never end).
  if (firstDamage > 0.0 || secondDamage > 0.0) {
    do {
      first -= secondDamage;
      ++result.rounds;
      if (first <= 0.0) break;
      second -= firstDamage;
    } while (second > 0.0 && result.rounds < kMaxAverageCombatRounds);
  }
  // Adding one half rounds to the nearest whole number, so 3.6 points left show as 4.
  result.firstHP = static_cast<int>(first + 0.5);
  result.secondHP = static_cast<int>(second + 0.5);
  return result;
}

// Works from the creatures' current hit points and only prints; neither creature is changed. Gives
// 0 when either is missing, as when there is no active character.
int ShowCombatBalance(const CGCreature* first, const CGCreature* second) {
  if (!first || !second) return 0;
  const char* firstName = CheatName(first->GetName());
  const char* secondName = CheatName(second->GetName());
  TDPrintLine("*** Combat Balance ***");
  TDPrintLine("Chance for %s to hit per round: %d%%", firstName, CalcHitChance(first, second));
  TDPrintLine("Chance for %s to hit per round: %d%%", secondName, CalcHitChance(second, first));
  TDNewLine();
  const double firstDamage = CalcAverageDamage(first, second), secondDamage = CalcAverageDamage(second, first);
  TDPrintLine("Average damage for %s per round: %f", firstName, firstDamage);
  TDPrintLine("Average damage for %s per round: %f", secondName, secondDamage);
  TDNewLine();
  const CAverageCombat fight = SimulateAverageCombat(first->hp, second->hp, firstDamage, secondDamage);
  TDPrintLine("Average combat results:");
  TDPrintLine("Rounds: %d", fight.rounds);
  TDPrintLine("HP for %s: %d -> %d", firstName, first->hp, fight.firstHP);
  TDPrintLine("HP for %s: %d -> %d", secondName, second->hp, fight.secondHP);
  TDNewLine();
  return 1;
}

namespace {

// "Definition ID? ": 1 with the id, 0 for an empty line.
int AskDefinitionID(uint16_t* id) {
  TDPrint("Definition ID? ");
  return TDInputWord(id);
}

}  // namespace

int CheatMakeCreature(CGame* game) {
  uint16_t id = 0;
  if (!AskDefinitionID(&id)) return 1;
  if (!CreateApplyCreature(game, id, game->partyColumn, game->partyRow, 0)) return 0;
  RequestRedraw(game);
  return 1;
}

int CheatMakeItem(CGame* game) {
  uint16_t id = 0;
  if (!AskDefinitionID(&id)) {
    TDPrintLine("None (aborted)");
    return 1;
  }
  CGItem* item = CreateApplyItem(game, id, game->partyColumn, game->partyRow);
  if (!item) return 0;
  // The item is already on the map when the quantity is asked, so 1 is set first and stands if the
  // answer is empty or below 1.
  item->quantity = 1;
  const CGItemDef* def = item->def;
  // Only items that can be picked up and are not containers are asked about; the rest stay at 1.
  if (def && def->head.type != kItemTypeContainer && def->head.type != kItemTypeIContainer &&
      (def->itemFlags & kItemFlagGet)) {
    TDPrint("Quantity? ");
    int quantity = 0;
    // A stack of none or fewer on the ground could never be picked up.
    if (TDInputInt(&quantity) && quantity >= 1) {
      item->quantity = quantity;
    } else {
      TDPrintLine("Using default of 1");
    }
  }
  RequestRedraw(game);
  return 1;
}

int CheatMakeVehicle(CGame* game) {
  uint16_t id = 0;
  if (!AskDefinitionID(&id)) return 1;
  if (!CreateApplyVehicle(game, id, game->partyColumn, game->partyRow)) return 0;
  RequestRedraw(game);
  return 1;
}

int CheatMakeTrigger(CGame* game) {
  uint16_t id = 0;
  if (!AskDefinitionID(&id)) return 1;
  if (!game->objectMap) return 0;
  // No redraw is requested here, unlike in the other make cheats, and the result is that of
  // SetTriggerRect.
  return game->objectMap->SetTriggerRect(FitCode<int16_t>(id), game->partyColumn, game->partyRow, -1, -1);
}

// An ID alone changes the tile under the party; an ID and a letter, such as "12 n", change the
// fill tile of that border.
int CheatAlterTile(CGame* game) {
  TDPrint("Tile ID? ");
  char* text = nullptr;
  if (!TDInputDefault(&text, nullptr)) return 1;
  const std::string line = text;
  uint16_t id = 0;  // held to a tile ID
  char word[16] = {};
  const char* rest = line.c_str();
  int fields = ScanFieldsFrom(&rest, AsCode(&id));
  if (fields < 1) return 1;
  // The width of 15 leaves room for the terminator in word. Comparing with 1 matters because
  // sscanf gives EOF, not 0, when nothing is left.
  fields += sscanf(rest, "%15s", word) == 1;
  if (fields < 2) {
    if (!game->mapTiles || game->partyColumn < 0 || game->partyRow < 0 || game->partyColumn >= game->mapWidth ||
        game->partyRow >= game->mapHeight)
      return 0;
    // Tiles are stored row by row: column 3, row 2 on a map 64 wide is index 3 + 2 * 64 = 131. The
    // test above keeps the index inside the array.
    game->mapTiles[game->partyColumn + game->partyRow * game->mapWidth] = id;
  } else {
    static const struct {
      char letter;
      int slot;
    } kEdges[] = {{'N', kBorderN}, {'E', kBorderE}, {'S', kBorderS}, {'W', kBorderW}};
    int slot = -1;
    // Only a single letter is accepted, so "north" is refused. Clearing bit 0x20 turns a
    // lower-case letter into its capital, 'n' (0x6E) into 'N' (0x4E).
    if (word[1] == '\0')
      for (const auto& edge : kEdges)
        if (edge.letter == (word[0] & ~0x20)) slot = edge.slot;
    if (slot < 0) {
      TDPrintLine("ERROR (CheatAlterTile): Unknown position: %s", word);
      return 0;
    }
    if (game->map && game->map->borders[slot]) game->map->borders[slot]->fillTile = id;
  }
  RequestRedraw(game);
  return 1;
}
