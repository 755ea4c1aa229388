// The use command (Ctrl+U, USE, USEINV, USEVEH): something on a
// neighbouring cell, an item of the inventory, or the vehicle's menu.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/utilities/map_context.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/tables/effects.h"
#include "platform/key_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/current_map.h"
#include "world/game/own_map_work.h"
#include "world/items/item_charges.h"
#include "world/items/item_choice.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/maps/saved_map_edit.h"
#include "world/objects/item_list.h"
#include "world/objects/vehicle_list.h"
#include "world/travel/secondary_craft.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/passability.h"
#include "world/turns/turn_cycle.h"

namespace {

constexpr uint8_t kFilterUsable = 19;
constexpr uint8_t kItemHidesBelow = 1;
constexpr uint8_t kItemNeedsLight = 0x20;
constexpr int kNameLength = 40;

// What one use did, for the end rules.
struct CUseResult {
  int vehiclePlaced = 0;
  int scriptFailed = 0;  // the script ended in ERROR or ABORT
};

// A use provokes the group that guards what was used.
void ProvokeGuards(CGame* game, uint8_t group) {
  if (group == 0) return;
  ProvokeGroup(game, group, 0);
  AdjustMapReputation(game, group, -1);
}

int EndUse(CGame* game, const CUseResult& result) {
  if (game->scriptAction) {
    game->scriptAction = 0;
    return 1;
  }
  if (result.vehiclePlaced || (!result.scriptFailed && !game->zoomAttack)) {
    EndPlayerTurn(game);
    return 1;
  }
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  return EndCommandInPlace(game);
}

// A portable vehicle set down on a cell next to the party.
CommandStep PlacePortableVehicle(CGame* game, CGItem* item) {
  if (game->displayType == kDisplayFirstPerson) {
    RefuseCommand(game, "NOT HERE!");
    return CommandStep::kEnded;
  }
  TDPrint("USE %s WHERE", ItemName(item));
  CGVehicle* vehicle = item->GetVehicle();
  if (!vehicle) {
    TDPrintLine("ERROR (Use): Item not applied to inventory");
    return CommandStep::kFailed;
  }
  int column = 0, row = 0;
  if (!PromptTargetPosition(game, &column, &row)) {
    PromptCommand(game);
    return CommandStep::kEnded;
  }
  TDNewLine();
  if (!vehicle->def || IsPositionBlocked(game, vehicle->def->moveClass, column, row)) {
    RefuseCommand(game, "NOT HERE!");
    return CommandStep::kEnded;
  }
  if (!PlaceVehicle(game, vehicle, column, row)) {
    TDPrintLine("ERROR (Use): Could not place vehicle");
    return CommandStep::kFailed;
  }
  uint16_t kind = 0;
  item->ReleaseAttached(&kind);
  RequestRedraw(game);
  return CommandStep::kGoOn;
}

// A script item's script; going on uses a charge. The script may use the
// item up or delete it.
CommandStep RunItemScript(CGame* game, CGItem* item, int fromInventory, CUseResult* result) {
  const CGItemDef* def = item->def;
  if ((def->itemFlags & kItemNeedsLight) && game->dark) {
    RefuseCommand(game, "It is too dark!");
    return CommandStep::kEnded;
  }
  uint16_t script = 0;
  if (fromInventory) {
    script = def->useScript;
    if (!script) {
      if (!def->getScript) {
        TDPrintLine("ERROR (Use): No script defined for script item");
        return CommandStep::kFailed;
      }
      RefuseCommand(game, "You must set this item down before it may be used");
      return CommandStep::kEnded;
    }
  } else {
    script = item->refType == kRefScript && item->refID ? item->refID : def->getScript;
    if (!script) {
      if (def->useScript) {
        RefuseCommand(game, "You must pick this item up before it may be used");
        return CommandStep::kEnded;
      }
      TDPrintLine("%s", GetSHMsgText(1));
      EndUse(game, *result);
      return CommandStep::kEnded;
    }
  }
  game->scriptObject.Set(item);
  game->scriptTargetX = item->x;
  game->scriptTargetY = item->y;
  game->sflag = item->param ? item->param : def->param;
  // An item of the inventory goes with the party wherever the script takes it.
  const CLiveRef<CGItem> onMap(item);
  const CCarriedRef<CGItem> carried(item);
  if (!RunScriptByID(game, script, kScriptTypeUse)) return CommandStep::kFailed;
  game->sflag = 0;
  item = fromInventory ? carried.Get() : onMap.Get();
  const uint8_t state = game->lastScriptState;
  if (state == kScriptNorm && item) item->flags |= kItemUsed;
  if (state == kScriptError || state == kScriptAbort) {
    result->scriptFailed = 1;
    EndUse(game, *result);
    return CommandStep::kEnded;
  }
  if (state == kScriptTrm) {
    EndUse(game, *result);
    return CommandStep::kEnded;
  }
  return CommandStep::kGoOn;
}

struct CKindRefusal {
  int kind;
  const char* text;
};
constexpr CKindRefusal kKindRefusals[] = {
    {kItemTypeKey, "Not directly usable (Use Unlock command)"},
    {kItemTypeWeapon, "Not directly usable (Use Ready command)"},
    {kItemTypeShield, "Not directly usable (Use Ready command)"},
    {kItemTypeAmmo, "Not directly usable (Use Ready command)"},
    {kItemTypeArmor, "Not directly usable (Use Wear command)"},
    {kItemTypeSpell, "Not directly usable (Use Cast command)"},
    {kItemTypeLight, "Not directly usable (Use Ignite command)"},
    {kItemTypeNegate, "Not directly usable (Use Negate command)"},
    {kItemTypeView, "Not directly usable (Use View command)"}};

// A map item's use, as it began: the item, its guards and its map.
struct COwnUse {
  explicit COwnUse(CGItem* item)
      : onMap(item), anywhere(item), itemID(item->id), defID(item->defID), guards(item->defender) {}
  CLiveRef<CGItem> onMap;      // while the party stays on the item's map
  CCarriedRef<CGItem> anywhere;  // while the item lives, wherever its map is held
  uint16_t itemID;
  uint16_t defID;
  uint8_t guards;
  uint16_t mapID = 0;
  CMapContext context;
  CMapKeptOnDisk keptOnDisk;  // where the map's leaving kept it, when not in memory
};

// The used item on the list of its map: the same object where the map was
// kept whole, else the one of its ID that a reload of the map made.
CGItem* FindUsedItem(const COwnUse& use, CVPList* items) {
  if (!items) return nullptr;
  CGItem* same = use.anywhere.Get();
  CGItem* byID = nullptr;
  for (int position = 0; position < items->GetSize(); ++position) {
    auto* listed = static_cast<CGItem*>(items->GetAt(position));
    if (listed && listed == same) return listed;
    if (listed && !byID && listed->id == use.itemID && listed->defID == use.defID) byID = listed;
  }
  return same ? nullptr : byID;
}

// The charge and the guards of a map item whose use went on to its end, on
// the map the use began on: the current one, also when the script left it
// and came back, or the one the memory buffer holds, and then the running
// save the leaving wrote, or the map as its leaving kept it on disk only.
void ChargeOnItsMap(CGame* game, const COwnUse& use) {
  if (use.context.Holds()) {
    if (CGItem* used = use.onMap.Get()) UseItemCharge(game, used, 0);
    ProvokeGuards(game, use.guards);
    return;
  }
  if (CurrentMapID(game) == use.mapID) {
    if (CGItem* used = FindUsedItem(use, game->items)) UseItemCharge(game, used, 0);
    ProvokeGuards(game, use.guards);
    return;
  }
  CMapBuffer* held = HeldMapBuffer(game, use.mapID);
  if (!held) {
    if (use.keptOnDisk.mapID != use.mapID) return;
    ChangeMapKeptOnDisk(game, use.keptOnDisk, "Use", [game, &use](const CKeptMapLists& kept) {
      if (CGItem* used = FindUsedItem(use, kept.items)) UseItemCharge(game, used, 0);
      if (use.guards != 0) {
        ProvokeGroupOnList(kept.creatures, use.guards, 0);
        AdjustReputationOf(kept.gameData, use.guards, -1);
      }
      return 1;
    });
    return;
  }
  if (CGItem* used = FindUsedItem(use, held->items.get())) UseItemCharge(game, used, 0);
  if (use.guards != 0) {
    ProvokeGroupOnList(held->creatures.get(), use.guards, 0);
    AdjustReputationOf(held->gameData.get(), use.guards, -1);
  }
  RewriteHeldMap(game, held, use.mapID, "Use");
}

// The kind rules of an inventory item, or of an ICONTAINER or SCRIPT map item.
int UseItemByKind(CGame* game, CGItem* item, int fromInventory) {
  const int kind = GetItemKind(item);
  for (const CKindRefusal& refusal : kKindRefusals)
    if (refusal.kind == kind) return RefuseCommand(game, refusal.text);
  // A map item's charge and its guards are the use's end's to decide, also
  // when its script takes the party away first: an ERROR or ABORT takes no
  // charge and provokes no one. The guards are provoked by a use that went
  // on, even of an item its script used up.
  COwnUse use(item);
  use.mapID = CurrentMapID(game);
  const CCarriedRef<CGItem> carried(item);
  // Where the leaving keeps the map on disk only, the use's end finds it
  // there; what the leaving keeps is asked while the map is still current.
  std::optional<COwnMapWork> leaving;
  if (!fromInventory) {
    leaving.emplace(game, [&use](CGame* owner) {
      use.keptOnDisk = MapKeptOnDiskAtLeaving(owner);
      return 1;
    });
  }
  CUseResult result;
  if (kind == kItemTypeVehicle) {
    const CommandStep placed = PlacePortableVehicle(game, item);
    if (placed != CommandStep::kGoOn) return placed == CommandStep::kEnded ? 1 : 0;
    result.vehiclePlaced = 1;
  } else if (kind == kItemTypeIContainer) {
    const int ownScript = item->refType == kRefScript && item->refID != 0;
    if (!game->UseItemContainer(item, nullptr)) return 0;
    // A container's own script that took the party away and then ended in
    // ERROR or ABORT left it unopened on its map, as a script item's would.
    const uint8_t state = game->lastScriptState;
    if (!fromInventory && ownScript && !use.context.Holds() && (state == kScriptError || state == kScriptAbort)) {
      result.scriptFailed = 1;
      return EndUse(game, result);
    }
  } else if (kind == kItemTypeScript) {
    const CommandStep ran = RunItemScript(game, item, fromInventory, &result);
    if (ran != CommandStep::kGoOn) return ran == CommandStep::kEnded ? 1 : 0;
  } else {
    return RefuseCommand(game, "Not directly usable ");
  }
  if (!fromInventory) ChargeOnItsMap(game, use);
  else if (CGItem* used = carried.Get()) UseItemCharge(game, used, 1);
  return EndUse(game, result);
}

int UseFromInventory(CGame* game) {
  if (game->mainText) game->mainText->SetAutoPause(0);
  TDPrintLine("INVENTORY:");
  TDPrintLine("(lists any quantity > 1, charges)");
  const int listed = game->ListInvItems(kListingFormat, kFilterUsable);
  game->ResumeTextPause();
  CGItem* item = nullptr;
  if (listed > 0) {
    TDPrint("WHICH? ");
    const char* answer = TDInputString(kChoiceDigits);
    const int choice = ParseInt32(answer);
    if (choice > 0) item = game->GetListedInvItem(kFilterUsable, choice);
  }
  if (!item || !item->def) return RefuseCommand(game, "None!");
  return UseItemByKind(game, item, 1);
}

int RenameVehicle(CGVehicle* vehicle) {
  TDPrintLine("RENAME");
  if (vehicle->name) TDPrintLine("Current: %s", vehicle->name);
  TDPrintLine("Default: %s", vehicle->def && vehicle->def->head.name ? vehicle->def->head.name : "");
  TDPrint("New (N), default (D), or cancel (other)? ");
  const int key = TDGetKey();
  if (key == 'D') {
    TDPrintLine("DEFAULT");
    std::free(vehicle->name);
    vehicle->name = nullptr;
  } else if (key == 'N') {
    TDPrintLine("NEW");
    TDPrint("Name? ");
    const char* name = TDInputString(kNameLength);
    if (!name || !*name) TDPrintLine("Canceled");
    else if (!UpdateAllocString(&vehicle->name, name)) return 0;
  } else {
    TDPrintLine("NONE");
  }
  return 1;
}

int VehicleMenu(CGame* game) {
  CGVehicle* vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
  if (!vehicle) return RefuseCommand(game, "-WHAT?");
  if (game->mainText) game->mainText->SetAutoPause(0);
  TDPrintLine("VEHICLE: %s", vehicle->GetName() ? vehicle->GetName() : "");
  TDPrintLine("B: Board secondary craft");
  TDPrintLine("C: Manage cargo");
  TDPrintLine("R: Ready ammo");
  TDPrintLine("N: Rename");
  TDPrint("WHICH? ");
  game->ResumeTextPause();
  const int key = TDGetKey();
  if (key == 'B') {
    TDPrintLine("BOARD");
    const CraftBoarding boarded = BoardSecondaryCraft(game, kSecondaryCraftChange);
    if (boarded == CraftBoarding::kRefused) return PromptCommand(game);
    if (boarded == CraftBoarding::kNone) return RefuseCommand(game, "BOARD NONE");
    if (boarded != CraftBoarding::kBoarded) return 0;
    TDPrintLine("BOARDED");
  } else if (key == 'C') {
    TDPrintLine("CARGO");
    if (!game->UseVehicleContainer(vehicle)) return 0;
  } else if (key == 'R') {
    TDPrintLine("READY AMMO");
    if (!ReadyVehicleAmmo(game, vehicle)) return 0;
  } else if (key == 'N') {
    if (!RenameVehicle(vehicle)) return 0;
  } else {
    TDNewLine();
    return PromptCommand(game);
  }
  EndPlayerTurn(game);
  return 1;
}

// The usable entry of a stack the player picks; null when the command ended.
const CGQMapEntry* ChooseFromStack(CGame* game, int column, int row) {
  const CGQMapEntry* top = GetQMapObject(game, column, row, 0, 0);
  if (!top || !top->next) return top;
  TDNewLine();
  if (game->mainText) game->mainText->SetAutoPause(0);
  const CGQMapEntry* listed[64] = {};
  int count = 0;
  for (const CGQMapEntry* entry = top; entry && count < 64;
       entry = entry->next ? game->objectMap->GetEntry(entry->next) : nullptr) {
    if (entry->kind == kQMapVehicle) {
      const CGVehicle* vehicle = GetVehicle(game, entry);
      if (!vehicle) return RefuseCommand(game, "-WHAT?"), nullptr;
      listed[count++] = entry;
      TDPrintLine("%d: %s", count, vehicle->GetName() ? vehicle->GetName() : "");
    } else if (entry->kind == kQMapItem) {
      const CGItem* item = GetItem(game, entry);
      if (!item) return RefuseCommand(game, "-WHAT?"), nullptr;
      if (item->quantity > 0) {
        listed[count++] = entry;
        TDPrintLine("%d: %s", count, ItemName(item));
      }
      if (item->def && (item->def->itemFlags & kItemHidesBelow)) break;
    }
  }
  const CGQMapEntry* chosen = nullptr;
  if (count == 1) {
    chosen = listed[0];
  } else if (count > 1) {
    game->ResumeTextPause();
    TDPrint("Which? ");
    const char* answer = TDInputString(kChoiceDigits);
    const int choice = ParseInt32(answer);
    if (choice < 1 || choice > count) return RefuseCommand(game, "None!"), nullptr;
    chosen = listed[choice - 1];
  } else {
    return RefuseCommand(game, "-WHAT?"), nullptr;
  }
  game->ResumeTextPause();
  TDPrint("USE");
  return chosen;
}

// The cell's terrain effect of the use kind, or "-WHAT?".
int UseTerrain(CGame* game, int column, int row) {
  const CGEffect* effect = GetTerrainEffectAt(game, column, row);
  if (!effect || effect->type != kEffectUse) return RefuseCommand(game, "-WHAT?");
  if (effect->message) {
    TDNewLine();
    TDPrintLines(effect->message);
    TDNewLine();
  }
  CUseResult result;
  if (effect->hasScript == 1) {
    game->scriptTargetX = FitCode<int16_t>(column);
    game->scriptTargetY = FitCode<int16_t>(row);
    if (!RunScriptByID(game, effect->refID, kScriptTypeUse)) return 0;
    result.scriptFailed = game->lastScriptState == kScriptError || game->lastScriptState == kScriptAbort;
  }
  return EndUse(game, result);
}

int UseOnMap(CGame* game, int key) {
  // Ahead only in the first person: there is nothing in reach to the sides or behind.
  if (game->displayType == kDisplayFirstPerson && (key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN))
    return PromptCommand(game);
  int dx = 0, dy = 0, nothing = 0;
  const int read = game->displayType == kDisplayFirstPerson
                       ? GetRelativeDirKey(&dx, &dy, &nothing, key, game->partyFacing)
                       : GetCompassDirKey(&dx, &dy, &nothing, key);
  if (!read || nothing) return PromptCommand(game);
  int column = game->partyColumn + dx, row = game->partyRow + dy;
  if (game->map && (column < 0 || row < 0 || column >= game->mapWidth || row >= game->mapHeight)) {
    CGBorder* border = nullptr;
    int region = 0;
    GetBorderForPos(game, &border, &region, &column, &row);
  }
  if (column < 0 || row < 0 || column >= game->mapWidth || row >= game->mapHeight) return RefuseCommand(game, "-WHAT?");
  if (!game->objectMap || game->objectMap->IsEmpty(column, row)) return UseTerrain(game, column, row);
  const CGQMapEntry* entry = ChooseFromStack(game, column, row);
  if (!entry) return 1;
  if (entry->kind == kQMapVehicle) {
    CGVehicle* vehicle = GetVehicle(game, entry);
    if (!vehicle) return RefuseCommand(game, "-WHAT?");
    TDPrintLine("-%s", vehicle->GetName() ? vehicle->GetName() : "");
    TDPrintLine("CARGO");
    if (!game->UseVehicleContainer(vehicle)) return 0;
    ProvokeGuards(game, vehicle->defender);
    EndPlayerTurn(game);
    return 1;
  }
  CGItem* item = entry->kind == kQMapItem ? GetItem(game, entry) : nullptr;
  if (!item || !item->def) return RefuseCommand(game, "-WHAT?");
  TDPrintLine("-%s", ItemName(item));
  const int kind = GetItemKind(item);
  if (kind == kItemTypeDoor) return RefuseCommand(game, "You must unlock this (use the \"Unlock\" command)");
  if (kind == kItemTypeContainer)
    return RefuseCommand(game, "You must pick up the items this contains (use the \"Get\" command)");
  if (kind == kItemTypeIContainer || kind == kItemTypeScript) return UseItemByKind(game, item, 0);
  if (kind == kItemTypeKey || (kind >= kItemTypeWeapon && kind <= kItemTypeVehicle))
    return RefuseCommand(game, "You must pick this item up before it may be used");
  return RefuseCommand(game, "Not directly usable");
}

}  // namespace

int CGame::Use(int mode) {
  if (!playing) return 1;
  if (mode < 0 || mode > 2) {
    TDNewLine();
    TDPrintLine("ERROR (Use): Invalid mode %d", mode);
    return 0;
  }
  TDPrint("USE-");
  if (mode == 0) {
    const int key = TDGetKey();
    if (key == 'I') mode = 1;
    else if (key == 'V') mode = 2;
    else return UseOnMap(this, key);
  }
  return mode == 1 ? UseFromInventory(this) : VehicleMenu(this);
}
