// Ready, Wear, Buy, SelectAmount and UseContainer: equipment, a store visit
// with the script creature as storekeeper, an amount asked of the player
// and a container item of the map opened.
#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/commands/actions/player_action_commands.h"
#include "script/commands/items/script_amounts.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/items/equipment.h"
#include "world/items/equipment_names.h"
#include "world/party/stats/status_panel.h"
#include "world/stores/store_visit.h"

namespace {

// The definition of a stack the character holds; none for a stack of no units.
const CGItemDef* HeldDef(const CScriptCall& call, uint16_t itemID) {
  const CGItem* stack = GetInventoryStack(call.game, itemID);
  return stack && stack->quantity > 0 ? stack->def : nullptr;
}

// The slot an item is readied in: 0 for an item that is none of these.
int ReadySlot(const CGItemDef* def) {
  // The weapon flag is tested before the other types, so a shield or ammo item that carries it
  // goes to the weapon slot.
  if (def->head.type == kItemTypeWeapon || (def->itemFlags & kItemFlagWeapon)) return kSlotWeapon;
  if (def->head.type == kItemTypeShield) return kSlotShield;
  if (def->head.type == kItemTypeAmmo) return kSlotAmmo;
  return 0;
}

}  // namespace

// The words NW, NS and NA are tried before the item lookup and reach DoReady with a null
// definition and their slot; item ID 0 does the same as NW.
int ScriptReady(CScriptCall& call) {
  const char* word = call.Text(0);
  const CGItemDef* def = nullptr;
  int slot = 0;
  uint16_t id = 0;
  if (IsWord(word, "NW")) slot = kSlotWeapon;
  else if (IsWord(word, "NS")) slot = kSlotShield;
  else if (IsWord(word, "NA")) slot = kSlotAmmo;
  else if (!call.Names(0, &id)) return call.RefuseName(0, "item ID");
  else if (id == 0) slot = kSlotWeapon;
  else {
    def = HeldDef(call, id);
    // An item that is not held, or below that fits no slot, ends the command with 1 and leaves the
    // equipment alone; only a refusal by DoReady fails the script.
    if (!def) return 1;
    slot = ReadySlot(def);
    if (!slot) return 1;
  }
  if (!DoReady(call.game, def, slot)) return call.Fail("Failed");
  return 1;
}

int ScriptWear(CScriptCall& call) {
  const CGItemDef* def = nullptr;
  uint16_t id = 0;
  if (!call.Names(0, &id)) return call.RefuseName(0, "item ID");
  // ID 0 skips the checks and hands DoWear a null definition.
  if (id != 0) {
    def = HeldDef(call, id);
    if (!def || !(def->head.type == kItemTypeArmor || (def->itemFlags & kItemFlagArmor))) return 1;
  }
  if (!DoWear(call.game, def)) return call.Fail("Failed");
  return 1;
}

namespace {

// The mode is a template argument because an option row holds a plain function, with no room for a
// value of its own.
template <uint8_t Mode>
int SetStoreMode(uint8_t& mode, CScriptOption&) {
  mode = Mode;
  return kOptionNext;
}

constexpr ScriptOptionRow<uint8_t> kBuyOptions[] = {
    {"-BUY", SetStoreMode<kStoreBuyOnly>, 0},
    {"-SELL", SetStoreMode<kStoreSellOnly>, 0},
};

constexpr ScriptOptionRow<CContainerOpts> kContainerOptions[] = {
    {"-NOTAKE", SetOptionFlag<&CContainerOpts::takeAllowed, 0>, 0},
    {"-ALLOWDESTROY", SetOptionFlag<&CContainerOpts::destroyAllowed, 1>, 0},
};

}  // namespace

int ScriptBuy(CScriptCall& call) {
  uint8_t mode = kStoreAskOrBuy;
  // The last argument makes the options start after the store ID in argument 0; with none given,
  // the mode stays kStoreAskOrBuy.
  if (!ReadScriptOptions(call, kBuyOptions, mode, 1)) return 0;
  uint16_t store = 0;
  if (!call.Name(0, &store, "store ID")) return 0;
  if (!DoStore(call.game, store, call.game->scriptCreature.Get(), mode)) return call.FailQuiet();
  DrawStatusPanel(call.game);
  return 1;
}

// Argument 0 is the tag to jump to when no amount is given, argument 1 an optional question,
// printed through "%s" so that a percent sign in it stays text.
int ScriptSelectAmount(CScriptCall& call) {
  if (call.Count() > 1) TDPrint("%s", call.Text(1));
  int amount = 0;
  // The jump leaves scriptAmount as it was, so an earlier amount survives a refused entry.
  if (!TDInputInt(&amount) || amount < 1) return call.JumpToTag(call.Int(0));
  // This is the field SelectCargo fills and SellSelectedCargo reads as the size of the chosen
  // stack.
  call.game->scriptAmount = amount;
  return 1;
}

int ScriptUseContainer(CScriptCall& call) {
  CGame* game = call.game;
  const int number = call.Int(0);
  // Item numbers start at 1, and a number within the range can still give null, because Get
  // empties the slot of an item it takes without shortening the list.
  CGItem* item = game->items && number >= 1 && number <= game->items->GetSize()
                     ? static_cast<CGItem*>(game->items->Get(number))
                     : nullptr;
  if (!item) return call.Fail("Could not get item object %d", number);
  if (!item->def || item->def->head.type != kItemTypeIContainer) return call.Fail("Item %d is not a container", number);
  CContainerOpts options;
  // Options are read only once the item is known to be a container, so a wrong item number is
  // reported first.
  if (!ReadScriptOptions(call, kContainerOptions, options, 1)) return 0;
  if (!game->UseItemContainer(item, &options)) return call.FailQuiet();
  return 1;
}
