// Pay and PMessage: money asked of the party with the storekeeper's credit
// paying first, and prices printed through the price factor. The texts a
// script gives for Pay's lines take their numbers at "%d" from the program;
// they are never used as a format. Money is reckoned in 64 bits.
#include <cstdint>
#include <string>

#include "framework/text/text_console.h"
#include "framework/text/text_fill.h"
#include "framework/utilities/utilities.h"
#include "gamedata/objects/objects.h"
#include "script/commands/items/item_payment_commands.h"
#include "script/commands/items/script_amounts.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/stores/store_visit.h"

namespace {

// Pay's three texts, each none when switched off.
struct CPayTexts {
  const char* credit = "You have already paid %d of %d.";
  const char* shortage = "You don't have that much (costs %d, you have %d).";
  const char* partPayment = "Pay %d now? ";
};

// -MCREDIT, -MLOW and -MPARTIAL: the next argument (a Def reference
// allowed); NONE switches the text off.
int TakeText(CScriptCall& call, int* index, const char* option, const char** text) {
  if (!call.TakeOptionValues(index, option, 1)) return 0;
  const char* value = call.Resolved(*index);
  *text = IsWord(value, "NONE") ? nullptr : (value ? value : "");
  return 1;
}

// How Pay and PMessage reckon a price: with the price factor (at a
// percentage) or exactly, and multiplied by the amount register or not.
struct CPriceOptions {
  int useFactor = 1;
  int multiply = 0;
  uint8_t percent = 0;
};

// -EXACT, -QMULT and -PMP n. 1 taken, 0 a missing value (the error path),
// -1 for a word that is none of them.
int ReadPriceOption(CScriptCall& call, int* index, CPriceOptions* options) {
  const char* word = call.Text(*index);
  if (IsWord(word, "-EXACT")) options->useFactor = 0;
  else if (IsWord(word, "-QMULT")) options->multiply = 1;
  else if (IsWord(word, "-PMP")) {
    if (!call.TakeOptionValues(index, "-PMP", 1)) return 0;
    options->percent = call.Byte(*index);
  } else {
    return -1;
  }
  return 1;
}

// The credit a storekeeper holds is 16 bits: what it cannot take stays with
// the payer.
int32_t CreditRoom(const CGCreature* storekeeper) {
  return INT16_MAX - (storekeeper->credit > 0 ? storekeeper->credit : 0);
}

}  // namespace

int ScriptPay(CScriptCall& call) {
  CGame* game = call.game;
  int64_t cost = call.Int(0);
  // The second argument is the tag; a word of options there (a tag never
  // begins with "-") starts the options instead, so "Pay 50 -CHECKONLY"
  // only tests.
  const int hasTag = call.Count() > 1 && call.Text(1)[0] != '-';
  CPayTexts texts;
  CPriceOptions price;
  int checkOnly = 0;
  for (int index = hasTag ? 2 : 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const int priceOption = ReadPriceOption(call, &index, &price);
    if (priceOption == 0) return 0;
    if (priceOption == 1) continue;
    if (IsWord(word, "-BASIC")) {
      texts.credit = texts.shortage = texts.partPayment = nullptr;
    } else if (IsWord(word, "-MCREDIT")) {
      if (!TakeText(call, &index, "-MCREDIT", &texts.credit)) return 0;
    } else if (IsWord(word, "-MLOW")) {
      if (!TakeText(call, &index, "-MLOW", &texts.shortage)) return 0;
    } else if (IsWord(word, "-MPARTIAL")) {
      if (!TakeText(call, &index, "-MPARTIAL", &texts.partPayment)) return 0;
    } else if (IsWord(word, "-CHECKONLY")) {
      checkOnly = 1;
    } else {
      return call.InvalidOption(word);
    }
  }
  // A negative cost would hand money over instead of taking it.
  if (cost < 0) return call.Fail("Invalid cost %lld", static_cast<long long>(cost));

  CGItem* currency = GetCurrencyItem(game);
  const int64_t money = currency ? currency->quantity : 0;
  CGCreature* storekeeper = game->killedCreature;
  const int64_t credit = storekeeper && storekeeper->credit >= 1 ? storekeeper->credit : 0;

  if (price.useFactor) cost = ScaleByFactor(cost, GetPriceFactor(game, price.percent));
  if (price.multiply && !MultiplyByScriptAmount(call, &cost)) return 0;
  if (!CheckAmount(call, cost)) return 0;
  if (texts.credit && credit != 0) TDPrintLineRaw(FillNumberValues(texts.credit, {credit, cost}).c_str());

  if (money + credit < cost) {
    if (texts.shortage) TDPrintLineRaw(FillNumberValues(texts.shortage, {cost, money + credit}).c_str());
    if (texts.partPayment && storekeeper && money > 0 && !checkOnly) {
      TDPrint("%s", FillNumberValues(texts.partPayment, {money}).c_str());
      if (AskYesNo()) {
        const int32_t paid = static_cast<int32_t>(money < CreditRoom(storekeeper) ? money : CreditRoom(storekeeper));
        storekeeper->credit = static_cast<int16_t>(storekeeper->credit + paid);
        TakeStackUnits(game, currency, paid);
      }
    }
    return hasTag ? call.JumpToText(1) : 1;
  }
  if (checkOnly) return 1;

  if (credit >= cost) {
    if (storekeeper && cost > 0) storekeeper->credit = static_cast<int16_t>(credit - cost);
    return 1;
  }
  if (storekeeper && credit > 0) storekeeper->credit = 0;
  const int64_t rest = cost - credit;
  if (rest > 0) TakeStackUnits(game, currency, static_cast<int32_t>(rest));
  return 1;
}

int ScriptPMessage(CScriptCall& call) {
  CGame* game = call.game;
  int selling = 0;
  CPriceOptions options;
  for (int index = 0; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const int priceOption = word[0] == '-' ? ReadPriceOption(call, &index, &options) : -1;
    if (priceOption == 0) return 0;
    if (priceOption == 1) continue;
    if (word[0] != '-') {
      TDPrint("%s", word);
    } else if (IsWord(word, "-NL")) {
      TDNewLine();
    } else if (IsWord(word, "-PRICE")) {
      if (!call.TakeOptionValues(&index, "-PRICE", 1)) return 0;
      int64_t price = call.Int(index);
      if (price < 1) return call.FailOption("-PRICE", "Invalid cost %lld", static_cast<long long>(price));
      if (options.useFactor) {
        const float factor = GetPriceFactor(game, options.percent);
        price = selling ? DivideByFactor(price, factor) : ScaleByFactor(price, factor);
      }
      if (options.multiply && !MultiplyByScriptAmount(call, &price)) return 0;
      TDPrint("%lld", static_cast<long long>(price));
    } else if (IsWord(word, "-SELL")) {
      selling = 1;
    } else {
      return call.InvalidOption(word);
    }
  }
  return 1;
}
