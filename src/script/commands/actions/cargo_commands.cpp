// GiveCargo, SelectCargo and SellSelectedCargo: a vehicle of the current map
// chosen by the player, cargo put into its hold, a stack of the hold chosen
// (left in the script context) and sold for currency. The sale's prompt
// takes its numbers at "%d" from the program, never as a format; the
// earnings are reckoned in 64 bits.
#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/text/text_fill.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/vehicle_choice.h"
#include "script/commands/actions/player_action_commands.h"
#include "script/commands/items/script_amounts.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/stores/store_visit.h"

namespace {

constexpr int kCargoVehicles = 2;  // ChooseVehicle: vehicles with a cargo hold

CGVehicle* ChooseCargoVehicle(CGame* game) {
  return ChooseVehicle(game->vehicles, kCargoVehicles, game->partyColumn, game->partyRow, nullptr);
}

int CargoCapacity(const CGVehicle* vehicle) { return vehicle->def ? vehicle->def->cargoCapacity : 0; }

// Each -QMULT multiplies the quantity by the amount register once more.
int MultiplyQuantity(int64_t& quantity, CScriptOption& option) {
  return MultiplyByScriptAmount(option.call, &quantity) ? kOptionNext : kOptionFailed;
}

constexpr ScriptOptionRow<int64_t> kGiveCargoOptions[] = {{"-QMULT", MultiplyQuantity, 0}};

// How SellSelectedCargo prices and asks.
struct CargoSale {
  int useFactor = 1;
  uint8_t percent = 0;
  const char* prompt = "One of those is worth %d, so for %d that is %d.  Sell? ";
};

// -MPROMPT: the question (a Def reference allowed).
int TakePrompt(CargoSale& sale, CScriptOption& option) {
  const char* text = option.call.Resolved(option.At(0));
  sale.prompt = text ? text : "";
  return kOptionNext;
}

constexpr ScriptOptionRow<CargoSale> kSaleOptions[] = {
    {"-EXACT", SetOptionFlag<&CargoSale::useFactor, 0>, 0},
    {"-PMP", SetOptionNumber<&CargoSale::percent>, 1},
    {"-MPROMPT", TakePrompt, 1},
};

}  // namespace

int ScriptGiveCargo(CScriptCall& call) {
  CGame* game = call.game;
  int64_t quantity = call.Int(1);
  if (!ReadScriptOptions(call, kGiveCargoOptions, quantity, 3)) return 0;
  if (!CheckAmount(call, quantity)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "item ID")) return 0;
  CGVehicle* vehicle = ChooseCargoVehicle(game);
  if (!vehicle) return call.JumpToTag(call.Int(2));
  switch (game->GiveCargo(vehicle, id, static_cast<int32_t>(quantity))) {
    case CargoResult::kStored: return 1;
    case CargoResult::kNoRoom: return call.JumpToTag(call.Int(2));
    case CargoResult::kFailed: break;
  }
  return call.FailQuiet();
}

int ScriptSelectCargo(CScriptCall& call) {
  CGame* game = call.game;
  CGVehicle* vehicle = ChooseCargoVehicle(game);
  if (!vehicle || !vehicle->cargo) return 1;
  TDSetAutoPause(0);
  TDPrintLine("0: None");
  vehicle->cargo->Display();
  game->ResumeTextPause();
  TDPrint("Which? ");
  int number = 0;
  if (!TDInputInt(&number) || number < 1) return 1;
  int position = 0;
  const CGItem* item = vehicle->cargo->GetNth(&position, 0, number);
  if (!item) return 1;
  for (int index = 0; index + 1 < call.Count(); index += 2) {
    uint16_t id = 0;
    if (!call.Name(index, &id, "item ID")) return 0;
    if (id != 0 && id != item->defID) continue;
    game->scriptAmount = item->quantity;
    game->scriptObject.Set(vehicle);
    game->scriptNumber = number;
    return call.JumpToTag(call.Int(index + 1));
  }
  return 1;
}

int ScriptSellSelectedCargo(CScriptCall& call) {
  CGame* game = call.game;
  CGVehicle* vehicle = nullptr;
  if (!call.TakeScriptObject(&vehicle)) return 0;
  if (!vehicle || game->scriptNumber < 1) return call.Fail("SelectCargo has not been run");

  CargoSale sale;
  if (!ReadScriptOptions(call, kSaleOptions, sale, 2)) return 0;
  const int useFactor = sale.useFactor;
  const uint8_t percent = sale.percent;
  const char* prompt = sale.prompt;

  // A stack of no units, or a register a script set below 1, has nothing to sell.
  int count = game->scriptAmount;
  if (count < 1) return call.JumpToTag(call.Int(1));
  if (count > 1) {
    TDPrint("How many (you have %d)? ", count);
    int wanted = 0;
    if (!TDInputInt(&wanted) || wanted < 1) return call.JumpToTag(call.Int(1));
    if (wanted > count) {
      TDPrintLine("You don't have that many!");
      return call.JumpToTag(call.Int(1));
    }
    count = wanted;
  }
  const int64_t base = call.Int(0);
  const int64_t unitPrice = useFactor ? DivideByFactor(base, GetPriceFactor(game, percent)) : base;
  const int64_t earnings = MultiplyWide(unitPrice, count);
  if (!CheckAmount(call, unitPrice) || !CheckAmount(call, earnings)) return 0;
  if (earnings < 0) return call.Fail("Invalid price %lld", static_cast<long long>(base));
  // The purse is 32 bits: a sale it could not hold is refused before the units go.
  if (!CheckAmount(call, int64_t{GetMoney(game)} + earnings)) return 0;
  // Nor is anything sold without a currency stack to be paid into.
  if (!CanTakeEarnings(game, earnings)) {
    TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
    return 1;
  }
  TDPrint("%s", FillNumberValues(prompt, {unitPrice, int64_t{count}, earnings}).c_str());
  if (!AskYesNo()) return call.JumpToTag(call.Int(1));

  // The payment was found possible above; the units leave the hold before
  // it is made, so a sale that cannot take them pays nothing.
  CIContainer* hold = vehicle->cargo;
  if (!hold) {
    TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Invalid container object");
    return 1;
  }
  const int number = game->scriptNumber;
  const int adjustWeight = CargoCapacity(vehicle) != 0;
  int position = 0;
  CGItem* item = hold->GetNth(&position, 0, number);
  if (!item || item->quantity < count) {
    TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item %d", number);
    return 1;
  }
  if (count < item->quantity) {
    hold->DecItem(item, count, adjustWeight);
  } else {
    CGItem* removed = hold->Remove(position, adjustWeight);
    if (!removed) {
      TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Could not remove item %d", number);
      return 1;
    }
    delete removed;
  }
  if (!GiveItemByGID(game, kItemTypeCurrency, static_cast<int32_t>(earnings)))
    TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
  game->scriptObject.Clear();
  game->scriptNumber = 0;
  return 1;
}
