// R and W: a weapon, shield or ammunition readied, armour worn, chosen from
// the inventory's list or, with the scenario's STRREADY or STRWEAR text, by
// the number of the definition among those of its kind.
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/items/equipment.h"
#include "world/items/equipment_names.h"
#include "world/objects/item_list.h"
#include "world/turns/turn_cycle.h"

namespace {

// How the player named an item: none (an empty line: the command ends),
// zero (take off), or an item.
struct CEquipChoice {
  // With answered 1, a null item means take off. With answered 0, the caller must look at refused
  // to tell a refusal from an empty line.
  int answered = 0;
  CGItem* item = nullptr;
};

// The inventory stack the player chose, or the command ended with its
// message (answered 0 and refused set).
CEquipChoice AskEquipment(CGame* game, const char* scenarioText, const char* zeroLine, uint16_t category,
                          int* refused) {
  CEquipChoice choice;
  *refused = 0;
  int n = 0;
  if (scenarioText) {
    TDPrintLines(scenarioText);
    const int got = TDInputInt(&n);
    // The callers switch paging off before asking. It comes back on here, ahead of the first
    // return, so no answer leaves it off.
    game->ResumeTextPause();
    if (!got) return choice;
    choice.answered = 1;
    if (n == 0) return choice;
    int found = 0;
    // The number counts definitions of the category, not stacks the character holds, so a valid
    // number can still end in "None owned!". A negative number skips the lookup and ends in
    // "None!".
    const CGItemDef* def = n > 0 ? FindItemDefByCategory(game, category, n, &found) : nullptr;
    if (!def) return *refused = 1, RefuseCommand(game, "None!"), CEquipChoice{};
    CGItem* held = game->activeChar->inventory ? game->activeChar->inventory->GetChecked(def->head.id, 1) : nullptr;
    if (!held || held->quantity < 1) return *refused = 1, RefuseCommand(game, "None owned!"), CEquipChoice{};
    choice.item = held;
    return choice;
  }
  TDPrintLine("%s", zeroLine);
  game->ListInvItems(1, FitCode<uint8_t>(category));
  TDPrint("? ");
  const int got = TDInputInt(&n);
  game->ResumeTextPause();
  if (!got) return choice;
  choice.answered = 1;
  if (n == 0) return choice;
  // The number is looked up under the same category that ListInvItems was given. The two must stay
  // equal, or the player gets another item than the line chosen.
  choice.item = n > 0 ? game->GetListedInvItem(FitCode<uint8_t>(category), n) : nullptr;
  if (!choice.item) return *refused = 1, RefuseCommand(game, "Aborted!"), CEquipChoice{};
  return choice;
}

// One row per slot that can be emptied: the key that picks it, its menu line, the word printed
// after the key, and the name for the closing "%s ready." line.
struct CReadySlot {
  int slot;
  int key;
  const char* option;
  const char* echo;
  const char* emptyName;
};

// The row order is the menu order, and the first row is the fallback when nothing is readied. The
// array in ChooseUnreadySlot has room for three rows and must grow with this table.
constexpr CReadySlot kReadySlots[] = {
    {kSlotWeapon, 'W', "W: Weapon", "WEAPON", "Hands"},
    {kSlotShield, 'S', "S: Shield", "SHIELD", "No shield"},
    {kSlotAmmo, 'A', "A: Ammo", "AMMO", "No ammo"},
};

// The slot to empty: the one readied, or the player's choice of several;
// none (the command ended) for a key that names no readied slot.
const CReadySlot* ChooseUnreadySlot(CGame* game) {
  const CReadySlot* readied[3] = {};
  int count = 0;
  for (const CReadySlot& slot : kReadySlots)
    if (GetReadiedItemID(game->activeChar, slot.slot) != 0) readied[count++] = &slot;
  // With nothing readied the weapon row is returned, so Ready still completes and prints "Hands
  // ready."
  if (count == 0) return &kReadySlots[0];
  if (count == 1) return readied[0];
  TDSetAutoPause(0);
  TDPrintLine("Unready:");
  for (int i = 0; i < count; ++i) TDPrintLine("%s", readied[i]->option);
  TDPrint("Which? ");
  game->ResumeTextPause();
  const int key = TDGetKey();
  // Only readied slots are compared. With a weapon and ammunition readied, W and A are accepted,
  // while S is refused although the table has a row for it.
  for (int i = 0; i < count; ++i) {
    if (readied[i]->key != key) continue;
    TDPrintLine("%s", readied[i]->echo);
    return readied[i];
  }
  RefuseCommand(game, "NONE!");
  return nullptr;
}

// The weapon flag is tested before the type, so a definition carrying it goes to the weapon slot
// whatever its type. 0 means that no slot fits, which Ready reports as an error.
int ReadySlotOf(const CGItemDef* def) {
  if (def->itemFlags & kItemFlagWeapon) return kSlotWeapon;
  if (def->head.type == kItemTypeShield) return kSlotShield;
  if (def->head.type == kItemTypeAmmo) return kSlotAmmo;
  return 0;
}

}  // namespace

int CGame::Ready() {
  if (!playing) return 1;
  if (!activeChar) return 0;
  TDSetAutoPause(0);
  TDPrintLine(equipType == 1 ? "READY:" : "READY WEAPON:");
  int refused = 0;
  const CEquipChoice choice =
      AskEquipment(this, readyText, equipType == 1 ? "0: Unready" : "0: Hands", kItemFilterReadyable, &refused);
  // This test must come before the one on answered: a refusal leaves answered at 0 too, and would
  // otherwise be taken for an empty line and prompt again.
  if (refused) return 1;
  if (!choice.answered) return PromptCommand(this);
  const CGItemDef* def = choice.item ? choice.item->def : nullptr;
  int slot = kSlotWeapon;
  const char* name = nullptr;
  if (def) {
    // The class limits only what is put on; taking off skips this test. A character without a
    // class definition may ready every kind.
    if (activeChar->classDef && !activeChar->classDef->AllowsItemType(FitCode<uint16_t>(GetItemKind(choice.item))))
      return RefuseCommand(this, "You may not ready that item");
    slot = ReadySlotOf(def);
    if (slot == 0) {
      TDPrintLine("ERROR (Ready): Invalid type for item def %d", def->head.id);
      return 0;
    }
    name = def->head.name ? def->head.name : "";
  } else {
    // The item's own slot is unknown when the answer was 0, so it is asked for here. Emptying the
    // ammunition slot, for example, passes a null definition with kSlotAmmo and prints "No ammo
    // ready."
    const CReadySlot* emptied = ChooseUnreadySlot(this);
    if (!emptied) return 1;
    slot = emptied->slot;
    name = emptied->emptyName;
  }
  if (!DoReady(this, def, slot)) return 0;
  TDPrintLine("%s ready.", name);
  // While zoomAttack is set, readying does not end the player's turn; control returns to the
  // command prompt.
  if (zoomAttack) return PromptCommand(this);
  EndPlayerTurn(this);
  return 1;
}

// Follows the course of Ready with a single slot, so an answer of 0 needs no further question: the
// null definition tells DoWear to go back to skin. A successful change ends the turn, with no
// exception for zoomAttack.
int CGame::Wear() {
  if (!playing) return 1;
  if (!activeChar) return 0;
  TDSetAutoPause(0);
  TDPrintLine("WEAR ARMOR:");
  int refused = 0;
  const CEquipChoice choice = AskEquipment(this, wearText, "0: Skin", kItemFilterArmour, &refused);
  if (refused) return 1;
  if (!choice.answered) return PromptCommand(this);
  const CGItemDef* def = choice.item ? choice.item->def : nullptr;
  if (def && activeChar->classDef &&
      !activeChar->classDef->AllowsItemType(FitCode<uint16_t>(GetItemKind(choice.item))))
    return RefuseCommand(this, "You may not wear that item");
  if (!DoWear(this, def)) return 0;
  TDPrintLine("%s worn.", def && def->head.name ? def->head.name : "Skin");
  EndPlayerTurn(this);
  return 1;
}
