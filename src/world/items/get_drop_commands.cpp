// G and Ctrl+D: items and portable vehicles from the party's cell into the
// inventory, and items from the inventory onto the cell.
#include <memory>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/tables/effects.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/combat/treasure.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/own_map_work.h"
#include "world/items/container_checks.h"
#include "world/items/ground_items.h"
#include "world/items/item_charges.h"
#include "world/items/item_pickup.h"
#include "world/items/item_security.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/saved_map_edit.h"
#include "world/objects/item_list.h"
#include "world/objects/object_tiles.h"
#include "world/objects/stack_order_file.h"
#include "world/objects/vehicle_list.h"
#include "world/party/party_input.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/turn_cycle.h"

namespace {

// One object of the party's cell, numbered by its place from the top.
struct CCellObject {
  const CGQMapEntry* entry = nullptr;
  int number = 0;
};

// What Get lists: vehicles, and items with a quantity.
int IsGettable(const CGame* game, const CGQMapEntry* entry) {
  if (entry->kind == kQMapVehicle) return GetVehicle(game, entry) != nullptr;
  if (entry->kind != kQMapItem) return 0;
  const CGItem* item = GetItem(game, entry);
  return item && item->quantity > 0;
}

// The listing of a cell of several objects and the player's choice. The
// chosen entry, or none when the command has ended (with its message).
const CGQMapEntry* ChooseCellObject(CGame* game, const CGQMapEntry* top) {
  TDNewLine();
  TDSetAutoPause(0);
  CCellObject listed[256];
  int count = 0, number = 0;
  for (const CGQMapEntry* entry = top; entry && number < 256;
       entry = entry->next ? game->objectMap->GetEntry(entry->next) : nullptr) {
    ++number;
    if (!IsGettable(game, entry)) continue;
    listed[count++] = {entry, number};
    if (entry->kind == kQMapVehicle) {
      const char* name = GetVehicle(game, entry)->GetName();
      TDPrintLine("%d: %s", number, name ? name : "");
      continue;
    }
    const CGItem* item = GetItem(game, entry);
    if (item->quantity == 1) TDPrintLine("%d: %s", number, ItemName(item));
    else TDPrintLine("%d: %d %s", number, item->quantity, ItemName(item));
  }
  const CGQMapEntry* chosen = nullptr;
  if (count == 0) {
    game->ResumeTextPause();
    RefuseCommand(game, "WHAT?");
    return nullptr;
  }
  if (count == 1) {
    // The one entry listed, wherever it lies in the stack.
    chosen = listed[0].entry;
  } else {
    TDPrint("Which? ");
    int n = 0;
    TDInputInt(&n);
    for (int i = 0; i < count && !chosen; ++i)
      if (listed[i].number == n) chosen = listed[i].entry;
    if (!chosen) {
      game->ResumeTextPause();
      RefuseCommand(game, "None!");
      return nullptr;
    }
  }
  game->ResumeTextPause();
  TDPrint("GET ");
  return chosen;
}

// The item leaves the map's list and its cell and is deleted. An item the
// current list does not hold belongs to someone else (another map's
// buffered list) and is left alone.
void RemoveGroundItem(CGame* game, CGItem* item) {
  const int id = item->id;
  if (!game->items || id < 1 || id > game->items->GetSize() || game->items->Get(id) != item) return;
  RemoveKindFromCell(game, item->x, item->y, kQMapItem, FitCode<uint16_t>(id));
  game->items->Set(id, nullptr);
  delete item;
  RequestRedraw(game);
}

// Taking (or touching) a guarded item provokes its guards.
void ProvokeGuards(CGame* game, const CGItem* item) {
  if (item->defender == 0) return;
  ProvokeGroup(game, item->defender, 0);
  AdjustMapReputation(game, item->defender, -1);
}

int EndGet(CGame* game, CGItem* item, int removed) {
  ProvokeGuards(game, item);
  if (removed) RemoveGroundItem(game, item);
  EndPlayerTurn(game);
  return 1;
}

// The treasure of a chest whose script took the party to another map: the
// party has it, and the chest leaves the map it lay on, which the memory
// buffer holds (and the buffer files and the running save its leaving
// wrote), its guards provoked there.
int GetTreasureOffItsMap(CGame* game, CGItem* item, uint16_t mapID) {
  const CCarriedRef<CGItem> chest(item);
  const uint8_t guards = item->defender;
  GiveTreasure(game, item->def->treasure, item->GetTreasureTable(), kTreasureContainer, nullptr, 0);
  if (CurrentMapID(game) == mapID) {
    // The script came back to the chest's map.
    if (CGItem* left = chest.Get()) {
      ProvokeGuards(game, left);
      RemoveGroundItem(game, left);
    }
  } else if (CMapBuffer* held = HeldMapBuffer(game, mapID)) {
    if (guards != 0) {
      ProvokeGroupOnList(held->creatures.get(), guards, 0);
      AdjustReputationOf(held->gameData.get(), guards, -1);
    }
    if (CGItem* left = chest.Get()) RemoveHeldMapItem(game, held, left);
    RewriteHeldMap(game, held, mapID, "Get");
  }
  EndPlayerTurn(game);
  return 1;
}

// The chest of the kept copy, taken out of its list (the copy is not
// written): the buffer's when the map is buffered, else the save's.
std::unique_ptr<CGItem> ReadChestOnDisk(CGame* game, const CChestOnDisk& onDisk) {
  std::unique_ptr<CGItem> chest;
  ChangeMapKeptOnDisk(game, onDisk.kept, "Get", [&chest, &onDisk](const CKeptMapLists& kept) {
    CVPList* items = kept.items;
    if (chest || !items || onDisk.id < 1 || onDisk.id > items->GetSize()) return 0;
    auto* listed = static_cast<CGItem*>(items->Get(onDisk.id));
    if (!listed || listed->defID != onDisk.defID || !listed->def) return 0;
    items->Set(onDisk.id, nullptr);
    chest.reset(listed);
    return 0;
  });
  return chest;
}

// The chest of a script that took the party off its map, which its leaving
// kept on disk only: opened as it would be there (its trap, unless the
// script ended INCOMPLETE), its treasure given, and the chest taken from
// that map with its guards provoked, in each copy that keeps it.
int GetTreasureOnDisk(CGame* game, const CChestOnDisk& onDisk) {
  std::unique_ptr<CGItem> chest = ReadChestOnDisk(game, onDisk);
  if (!chest) return EndPlayerTurn(game), 1;
  ContainerCheck opened = ContainerCheck::kOpen;
  if (onDisk.scriptState != kScriptInc && game->activeChar)
    opened = CheckContainerLockAndTrap(game, chest.get(), game->activeChar);
  if (opened == ContainerCheck::kError) return 0;
  if (opened == ContainerCheck::kGone) return EndPlayerTurn(game), 1;
  const int taken = opened == ContainerCheck::kOpen;
  if (taken) GiveTreasure(game, chest->def->treasure, chest->GetTreasureTable(), kTreasureContainer, nullptr, 0);
  const uint8_t guards = chest->defender;
  ChangeMapKeptOnDisk(game, onDisk.kept, "Get", [game, &onDisk, guards, taken](const CKeptMapLists& kept) {
    if (guards != 0) {
      ProvokeGroupOnList(kept.creatures, guards, 0);
      AdjustReputationOf(kept.gameData, guards, -1);
    }
    if (taken && kept.items && onDisk.id >= 1 && onDisk.id <= kept.items->GetSize()) {
      auto* listed = static_cast<CGItem*>(kept.items->Get(onDisk.id));
      if (listed && listed->defID == onDisk.defID) {
        kept.items->Set(onDisk.id, nullptr);
        delete listed;
        if (kept.inSave) DropFromSavedStackOrder(game->dataSet, onDisk.kept.mapID, kQMapItem, onDisk.id);
      }
    }
    return guards != 0 || taken;
  });
  EndPlayerTurn(game);
  return 1;
}

int GetTreasureObject(CGame* game, CGItem* item) {
  TDPrintLine(game->verbosity == 1 ? "%s!" : "%s", ItemName(item));
  const uint16_t mapID = CurrentMapID(game);
  CChestOnDisk onDisk;
  switch (PreprocessGetContainer(game, item, &onDisk)) {
    case ContainerCheck::kError: return 0;
    case ContainerCheck::kShut:
    case ContainerCheck::kAborted: return EndGet(game, item, 0);
    case ContainerCheck::kRestart: return PromptCommand(game);
    case ContainerCheck::kEnded:
    case ContainerCheck::kGone: return EndPlayerTurn(game), 1;
    case ContainerCheck::kOpenOffMap: return GetTreasureOffItsMap(game, item, mapID);
    case ContainerCheck::kOpenOnDisk: return GetTreasureOnDisk(game, onDisk);
    default: break;
  }
  const CLiveRef<CGItem> held(item);
  // The chest whose treasure was given is taken from the map it lay on, also
  // when the treasure's script takes the party away first.
  COwnMapWork taken(game, [held](CGame* owner) {
    if (CGItem* chest = held.Get()) {
      ProvokeGuards(owner, chest);
      RemoveGroundItem(owner, chest);
    }
    return 1;
  });
  GiveTreasure(game, item->def->treasure, item->GetTreasureTable(), kTreasureContainer, nullptr, 0);
  taken.Finish();
  EndPlayerTurn(game);
  return 1;
}

int GetItemUnits(CGame* game, CGItem* item) {
  if (!(item->def->itemFlags & kItemFlagGet) || item->quantity < 1) return RefuseCommand(game, "WHAT?");
  TDPrintLine("%d %s", item->quantity, ItemName(item));
  CGItem* stack = game->GetInvItemObj(item->defID);
  if (!stack) return PromptCommand(game);
  const int excess = game->OverMaxInvItem(stack, item->quantity);
  if (excess >= item->quantity) return EndPlayerTurn(game), 1;
  const int16_t charges = excess > 0 ? item->def->charges : item->charges;
  if (!AddTakenUnits(game, item, stack, item->quantity - excess, charges)) return PromptCommand(game);
  UpdateStatusForItem(game, stack);
  if (excess > 0) {
    item->quantity = excess;
    item->charges = item->def->charges;
    return EndGet(game, item, 0);
  }
  return EndGet(game, item, 1);
}

int GetFromEmptyCell(CGame* game) {
  const CGEffect* effect = GetTerrainEffectAt(game, game->partyColumn, game->partyRow);
  if (effect && effect->type == kEffectGet && effect->message) {
    TDNewLine();
    TDPrintLineRaw(effect->message);
    EndPlayerTurn(game);
    return 1;
  }
  return RefuseCommand(game, "WHAT?");
}

}  // namespace

int CGame::Get() {
  if (!playing) return 1;
  TDPrint("GET ");
  const CGQMapEntry* entry = objectMap ? objectMap->GetTop(partyColumn, partyRow, 0) : nullptr;
  if (!entry) return GetFromEmptyCell(this);
  if (entry->next) {
    entry = ChooseCellObject(this, entry);
    if (!entry) return 1;
  }
  if (entry->kind == kQMapVehicle) return GetVehicleItem(GetVehicle(this, entry));
  CGItem* item = entry->kind == kQMapItem ? GetItem(this, entry) : nullptr;
  if (!item || !item->def) return GetFromEmptyCell(this);
  if (item->def->head.type == kItemTypeContainer) return GetTreasureObject(this, item);
  if (item->def->head.type == kItemTypeIContainer) {
    TDPrintLine("from %s", ItemName(item));
    const CLiveRef<CGItem> held(item);
    if (!UseItemContainer(item, nullptr)) return 0;
    item = held.Get();  // its script may have freed it
    if (!item) return EndPlayerTurn(this), 1;
    return EndGet(this, item, 0);
  }
  return GetItemUnits(this, item);
}

namespace {

const char* SecurityWord(uint8_t security) {
  const int value = security == 0 ? 25 : security;
  if (value < 25) return "Extremely unsafe";
  if (value < 75) return "Unsafe";
  if (value <= 100) return "Somewhat safe";
  if (value == kSecuritySafe) return "Completely safe";
  if (value == kSecurityUnsafe) return "Completely unsafe";
  return "";
}

}  // namespace

int CGame::Drop() {
  if (!playing) return 1;
  TDPrintLine("DROP");
  if (IsCellBlocked(this, partyColumn, partyRow)) return RefuseCommand(this, "Not here!");
  TDSetAutoPause(0);
  TDPrintLine("0: None");
  ListInvItems(3, 0);
  if (mapGameData && mapGameData->save)
    TDPrintLine("Area security: %s", SecurityWord(mapGameData->security));
  else
    TDPrintLine("Beware!  Anything dropped here will be lost if you leave!");
  TDPrint("WHICH? ");
  ResumeTextPause();
  int n = 0;
  CGItem* held = TDInputInt(&n) && n > 0 ? GetListedInvItem(0, n) : nullptr;
  if (!held || !held->def) return RefuseCommand(this, "None!");
  int amount = 1;
  if (held->quantity > 1) {
    TDPrintLine("You own %d; drop how many (A=ALL)", held->quantity);
    TDPrint("? ");
    // Nothing, 0 or a negative amount drops nothing.
    if (!InputAmount(&amount, held->quantity) || amount < 1) return RefuseCommand(this, "None!");
  }
  if (amount > held->quantity) amount = held->quantity;
  if (amount == held->quantity && IsItemEquipped(held, activeChar))
    return RefuseCommand(this, "In use!  You may not drop this item.");
  CGItem* dropped = CreateApplyItem(this, held->defID, partyColumn, partyRow);
  if (!dropped) return 0;
  dropped->quantity = amount;
  TransferItemState(held, dropped);
  dropped->flags |= kItemSecCheck;
  DecInvItem(held, amount);
  UpdateStatusForItem(this, held);
  RequestRedraw(this);
  EndPlayerTurn(this);
  return 1;
}
