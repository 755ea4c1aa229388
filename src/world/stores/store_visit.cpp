// The store visit around the dialogues of world/stores: the purse, the
// price factor, who is served, and the money and goods that change hands
// afterwards.
#include "world/stores/store_visit.h"

#include <cstdint>

#include "framework/containers/vpt_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/stores/stores.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/items/ground_items.h"
#include "world/objects/vehicle_list.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/stats/status_panel.h"
#include "world/stores/store_buying.h"
#include "world/stores/store_repair.h"
#include "world/stores/store_selling.h"
#include "world/travel/vehicle_boarding.h"

namespace {

// Trade attributes past any a character is made with would take the factor
// to 0 or below, and every price to nothing: it stops here.
constexpr float kLowestPriceFactor = 0.01f;

// A FLAG good past the buyer's flags cannot be given: the author's mistake
// is named with the line of stores.dat, once for each good.
void NameGoodsPastTheFlags(const CGStore& store, const CGPC& pc) {
  const int flags = pc.flags ? pc.flags->GetSize() : 0;
  for (int slot = 1; slot <= store.count; ++slot) {
    CGStoreEntry* entry = store.GetEntry(slot);
    if (!entry || entry->kind != kResultFlag || entry->id <= flags || entry->namedPastFlags) continue;
    entry->namedPastFlags = true;
    TDPrintLine("ERROR (DoStore): %s: E: FLAG %d is past the character's %d flags", entry->where.c_str(), entry->id,
                flags);
  }
}

CGItem* CurrencyItem(const CGame* game) {
  const CGPC* pc = game->activeChar;
  return pc && pc->inventory ? pc->inventory->FindType(kItemTypeCurrency) : nullptr;
}

}  // namespace

float GetPriceFactor(const CGame* game, uint8_t percent) {
  const CGPC* pc = game ? game->activeChar : nullptr;
  if (!pc) return 1.0f;
  const float x = static_cast<float>(pc->attributes[kAttrIntelligence] + pc->attributes[kAttrCharisma]) / 2.0f +
                  static_cast<float>(game->pcAttribMod);
  const float factor = percent == 0 ? 1.0f - x * 0.005f : 1.0f - x * static_cast<float>(percent) * 0.01f * 0.005f;
  return factor < kLowestPriceFactor ? kLowestPriceFactor : factor;
}

int GiveResult(CGame* game, uint16_t kind, uint16_t id, int32_t amount) {
  if (!game) return 0;
  CGPC* pc = game->activeChar;
  switch (kind) {
    case kResultNone:
      return 1;
    case kResultItem:
      return game->GiveInvItem(id, amount);
    case kResultXHP: {
      if (!pc || !pc->body) return 0;
      // No upper bound, but the 16 bits are not passed: a wrap would kill.
      AddToField(pc->body->hp, amount);
      return 1;
    }
    case kResultVehicle: {
      CGVehicle* vehicle = CreateVehicle(game, id);
      if (!vehicle) return 0;
      if (!BoardVehicle(game, vehicle)) {
        delete vehicle;
        return 0;
      }
      RequestRedraw(game);
      return 1;
    }
    case kResultFlag:
      return pc && pc->flags && pc->flags->Set(id, 1) ? 1 : 0;
    case kResultAttrib:
      return AdjustAttrib(game, id & 0xFF, ClampShort(amount));
    default:
      TDPrintLine("ERROR: Item undefined");
      return 0;
  }
}

int Sell(CGame* game, const CGStore* store, float factor) {
  CGPC* pc = game ? game->activeChar : nullptr;
  if (!store || !pc) return 0;
  if (!(factor > 0.0f)) {
    TDPrintLine("ERROR (Sell): Failed");
    return 0;
  }
  CGStoreEntry result;
  CGStoreSale sale;
  if (!SellToStore(*store, &result, &sale, factor, pc)) return 1;
  // The payment must have somewhere to go before the goods leave: the
  // currency stack, or one made of the scenario's currency.
  if (!CurrencyItem(game) && !FirstItemDefOfType(game, kItemTypeCurrency)) {
    TDPrintLine("ERROR (Sell): Failed");
    return 0;
  }
  CGItem* item = pc->inventory ? pc->inventory->GetChecked(sale.position, 1) : nullptr;
  if (!item || !game->DecInvItem(item, sale.units)) {
    TDPrintLine("ERROR (Sell): Failed");
    return 0;
  }
  if (!GiveItemByGID(game, kItemTypeCurrency, sale.earnings)) {
    TDPrintLine("ERROR (Sell): Failed");
    return 0;
  }
  return 1;
}

int DoStore(CGame* game, uint16_t storeID, CGCreature* storekeeper, uint8_t mode) {
  if (!game) return 0;
  if (!game->stores) {
    TDPrintLine("ERROR (DoStore): Missing store definitions");
    return 0;
  }
  void* record = storeID >= 1 && storeID <= game->stores->GetSize() ? game->stores->GetAt(storeID) : nullptr;
  if (!record) {
    TDPrintLine("ERROR (DoStore): Store %d undefined", storeID);
    return 0;
  }
  CGPC* pc = game->activeChar;
  if (!pc) return 0;
  CGItem* currency = CurrencyItem(game);
  const int32_t before = currency ? currency->quantity : 0;
  int32_t purse = before;
  const float factor = GetPriceFactor(game, 0);

  if (game->stores->GetTypeAt(storeID) == kStoreRepair) {
    const auto* repair = static_cast<const CGRepStore*>(record);
    if (!RepairAtStore(*repair, &purse, factor, game->vehicles, pc->inventory, game->partyColumn, game->partyRow)) {
      TDPrintLine("ERROR (DoStore)");
      return 0;
    }
  } else {
    const auto* store = static_cast<const CGStore*>(record);
    if (!CheckStoreAccess(*store, pc->classID, pc->raceID)) return 1;
    NameGoodsPastTheFlags(*store, *pc);
    if (mode == kStoreSellOnly || (mode != kStoreBuyOnly && AskBuyOrSell(*store))) return Sell(game, store, factor);
    CGStoreEntry result;
    if (BuyFromStore(*store, &result, &purse, factor, storekeeper) &&
        !GiveResult(game, result.kind, result.id, result.amount)) {
      TDPrintLine("ERROR (DoStore): Could not give result");
      return 0;
    }
  }
  // What was paid leaves the currency stack, looked up again; a purchase of
  // currency itself is not taken back with it.
  currency = CurrencyItem(game);
  const int32_t paid = before - purse;
  if (currency && paid > 0) {
    game->DecInvItem(currency, paid < currency->quantity ? paid : currency->quantity);
    UpdateStatusForItem(game, currency);
  }
  return 1;
}
