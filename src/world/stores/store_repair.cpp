// A repair store's dialogue: the damaged vehicles it serves, on the map or
// carried in the inventory, the cost of mending one, and partial work when
// the money does not reach.
#include "world/stores/store_repair.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_fill.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "gamedata/stores/stores.h"

namespace {

// Runs a repair from listing the vehicles to mending one. ListVehicles prints and collects those
// the store serves, and the customer's number is an index into that same list. The work needed is
// the gap between the vehicle's hit points and the store's target, priced per point. If the money
// falls short, a smaller job is worked out and offered with its own question. Money and hit points
// change only after the last yes, and RepairAtStore returns 1 however the dialogue ends.
const char* Or(const char* text, const char* fallback) { return text ? text : fallback; }

int Serves(const CGRepStore* store, const CGVehicle* vehicle) {
  if (!vehicle || !vehicle->def || vehicle->def->hpMax == 0) return 0;
  // A store without a type list serves every vehicle type.
  return !store->types || store->types->Contains(vehicle->def->typeValue);
}

// The vehicles offered, in the order they are numbered.
std::vector<CGVehicle*> ListVehicles(const CGRepStore* store, const CVPList* vehicles, const CGInventory* inventory,
                                     int column, int row) {
  // Holds pointers to the vehicles themselves, so mending a chosen one changes the original.
  std::vector<CGVehicle*> listed;
  for (int position = 1; vehicles && position <= vehicles->GetSize(); ++position) {
    auto* vehicle = static_cast<CGVehicle*>(vehicles->Get(position));
    if (!Serves(store, vehicle)) continue;
    listed.push_back(vehicle);
    // Offsets from the customer's place: a vehicle at 12, 7 seen from column 10, row 9 is shown as
    // (2E 2N).
    const int dx = vehicle->head.x - column, dy = vehicle->head.y - row;
    TDPrintLine("%d: %s %d/%d (%d%c %d%c)", static_cast<int>(listed.size()), vehicle->GetName(), vehicle->hp,
                vehicle->def->hpMax, std::abs(dx), dx > 0 ? 'E' : 'W', std::abs(dy), dy > 0 ? 'S' : 'N');
  }
  const CVPList* items = inventory ? inventory->items : nullptr;
  for (int position = 1; items && position <= items->GetSize(); ++position) {
    const auto* item = static_cast<const CGItem*>(items->Get(position));
    if (!item || !item->def || item->def->head.type != kItemTypeVehicle || item->quantity <= 0) continue;
    CGVehicle* vehicle = item->GetVehicle();
    if (!Serves(store, vehicle)) continue;
    listed.push_back(vehicle);
    TDPrintLine("%d: %s %d/%d (inventory)", static_cast<int>(listed.size()), vehicle->GetName(), vehicle->hp,
                vehicle->def->hpMax);
  }
  return listed;
}

void PrintIf(const char* text) {
  if (text) TDPrintLineRaw(text);
}

// The cost prompts name one value: the cost.
int AskCost(const char* prompt, int64_t cost) {
  TDPrintLines(FillTextValues(prompt, {cost}).c_str());
  return AskYesNo();
}

}  // namespace

int RepairAtStore(const CGRepStore& store, int32_t* money, float factor, const CVPList* vehicles,
                  const CGInventory* inventory, int column, int row) {
  // Without a purse the customer has 0 to spend, so only work that costs nothing can go through.
  int32_t ignored = 0;
  if (!money) money = &ignored;
  TDPrintLineRaw(Or(store.headerMessage, "Vehicles:"));
  const std::vector<CGVehicle*> listed = ListVehicles(&store, vehicles, inventory, column, row);
  if (listed.empty()) {
    TDPrintLineRaw(Or(store.nothingMessage, "None"));
    return 1;
  }
  // A single vehicle is taken without asking.
  CGVehicle* vehicle = listed.front();
  if (listed.size() > 1) {
    TDPrint("%s", Or(store.choicePrompt, "Which? "));
    int choice = 0;
    if (!TDInputInt(&choice)) {
      TDPrintLineRaw(Or(store.noMessage, "None"));
      return 1;
    }
    if (choice < 1 || choice > static_cast<int>(listed.size())) {
      TDPrintLineRaw(Or(store.invalidMessage, "Invalid selection"));
      return 1;
    }
    vehicle = listed[static_cast<size_t>(choice - 1)];
  }

  const int maximum = vehicle->def->hpMax;
  // Too badly damaged for this store: with a minimum of 25 percent and 80 maximum points, a
  // vehicle below 20 is turned away.
  if (store.minPercent != 0 && vehicle->hp < PercentOf(store.minPercent, maximum)) {
    TDPrintLineRaw(Or(store.nothingMessage, "None"));
    return 1;
  }
  // The store may mend only up to a share of the maximum: 75 percent of 80 is 60, so a vehicle at
  // 50 needs 10 points.
  const int target = store.maxPercent != 0 ? PercentOf(FitAmount<uint16_t>(store.maxPercent), maximum) : maximum;
  int64_t need = int64_t{target} - vehicle->hp;
  if (need <= 0) {
    TDPrintLineRaw(Or(store.undamagedMessage, store.maxPercent != 0 ? "No more can be done" : "Not damaged"));
    return 1;
  }
  int64_t cost = store.pricing.GetPrice(int64_t{store.pricePerHP} * need, factor);
  if (!AskCost(Or(store.costPrompt, "Cost: %d, pay? "), cost)) {
    PrintIf(store.noMessage);
    return 1;
  }
  if (cost != 0 && cost > *money) {
    TDPrintLine("You don't have that much! (costs %lld, you have %d)", static_cast<long long>(cost), *money);
    if (*money < 1) return 1;
    // The points the money covers, rounded down: 30 in hand, 20 points needed and a cost of 100
    // give 6. Less than one point ends the dialogue.
    need = int64_t{*money} * need / cost;
    if (need < 1) return 1;
    cost = store.pricing.GetPrice(int64_t{store.pricePerHP} * need, factor);
    // The smaller job is priced afresh, and the cap keeps the payment from taking the money below
    // zero.
    if (cost > *money) cost = *money;
    if (!AskCost(Or(store.partialPrompt, "Partial work for %d? "), cost)) {
      TDPrintLineRaw(Or(store.noMessage, "Canceled"));
      return 1;
    }
  }
  *money = static_cast<int32_t>(*money - cost);
  // Added in 64 bits and then clamped, so the sum cannot wrap in the narrower hit point field.
  const int64_t mended = int64_t{vehicle->hp} + need;
  vehicle->hp = ClampShort(mended);
  TDPrintLineRaw(Or(store.doneMessage, "Done"));
  return 1;
}
