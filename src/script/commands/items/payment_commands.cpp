// Pay and PMessage: money asked of the party with the storekeeper's credit
// paying first, and prices printed through the price factor. The texts a
// script gives for Pay's lines take their numbers at "%d" from the program;
// they are never used as a format. Money is reckoned in 64 bits.
#include <cstdint>
#include <string>

#include "framework/text/text_console.h"
#include "framework/text/text_fill.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/objects/objects.h"
#include "script/commands/items/item_payment_commands.h"
#include "script/commands/items/script_amounts.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/stores/store_visit.h"

namespace {

// Pay's three texts, each none when switched off.
struct CPayTexts {
  const char* credit = "You have already paid %d of %d.";
  const char* shortage = "You don't have that much (costs %d, you have %d).";
  const char* partPayment = "Pay %d now? ";
};

// How Pay and PMessage reckon a price: with the price factor (at a
// percentage) or exactly, and multiplied by the amount register or not.
struct CPriceOptions {
  int useFactor = 1;
  int multiply = 0;
  uint8_t percent = 0;
};

// -EXACT, -QMULT and -PMP n, which both commands take.
template <class State>
int PriceExact(State& state, CScriptOption&) {
  state.price.useFactor = 0;
  return kOptionNext;
}
template <class State>
int PriceMultiplied(State& state, CScriptOption&) {
  state.price.multiply = 1;
  return kOptionNext;
}
template <class State>
int PricePercent(State& state, CScriptOption& option) {
  state.price.percent = option.ByteAmount(0);
  return kOptionNext;
}

struct PayOptions {
  CPayTexts texts;
  CPriceOptions price;
  int checkOnly = 0;
};

int BasicTexts(PayOptions& o, CScriptOption&) {
  o.texts.credit = o.texts.shortage = o.texts.partPayment = nullptr;
  return kOptionNext;
}

// -MCREDIT, -MLOW and -MPARTIAL: the next argument (a Def reference
// allowed); NONE switches the text off.
template <const char* CPayTexts::*Text>
int TakeText(PayOptions& o, CScriptOption& option) {
  const char* value = option.call.Resolved(option.At(0));
  o.texts.*Text = IsWord(value, "NONE") ? nullptr : (value ? value : "");
  return kOptionNext;
}

constexpr ScriptOptionRow<PayOptions> kPayOptions[] = {
    {"-EXACT", PriceExact<PayOptions>, 0},
    {"-QMULT", PriceMultiplied<PayOptions>, 0},
    {"-PMP", PricePercent<PayOptions>, 1},
    {"-BASIC", BasicTexts, 0},
    {"-MCREDIT", TakeText<&CPayTexts::credit>, 1},
    {"-MLOW", TakeText<&CPayTexts::shortage>, 1},
    {"-MPARTIAL", TakeText<&CPayTexts::partPayment>, 1},
    {"-CHECKONLY", SetOptionFlag<&PayOptions::checkOnly>, 0},
};

struct PriceMessage {
  CGame* game = nullptr;
  CPriceOptions price;
  int selling = 0;
};

int PrintNewLine(PriceMessage&, CScriptOption&) {
  TDNewLine();
  return kOptionNext;
}

int PrintPrice(PriceMessage& m, CScriptOption& option) {
  int64_t price = option.Int(0);
  if (price < 1) return option.call.FailOption(option.word, "Invalid cost %lld", static_cast<long long>(price));
  if (m.price.useFactor) {
    const float factor = GetPriceFactor(m.game, m.price.percent);
    price = m.selling ? DivideByFactor(price, factor) : ScaleByFactor(price, factor);
  }
  if (m.price.multiply && !MultiplyByScriptAmount(option.call, &price)) return kOptionFailed;
  TDPrint("%lld", static_cast<long long>(price));
  return kOptionNext;
}

// A word that is no option is printed as it is.
int PrintWord(PriceMessage&, CScriptOption& option) {
  TDPrint("%s", option.word);
  return kOptionNext;
}

constexpr ScriptOptionRow<PriceMessage> kMessageOptions[] = {
    {"-EXACT", PriceExact<PriceMessage>, 0},
    {"-QMULT", PriceMultiplied<PriceMessage>, 0},
    {"-PMP", PricePercent<PriceMessage>, 1},
    {"-NL", PrintNewLine, 0},
    {"-PRICE", PrintPrice, 1},
    {"-SELL", SetOptionFlag<&PriceMessage::selling>, 0},
    {kScriptValueWords, PrintWord, 0},
};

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
  PayOptions options;
  if (!ReadScriptOptions(call, kPayOptions, options, hasTag ? 2 : 1)) return 0;
  const CPayTexts& texts = options.texts;
  const CPriceOptions& price = options.price;
  const int checkOnly = options.checkOnly;
  // A negative cost would hand money over instead of taking it.
  if (cost < 0) return call.Fail("Invalid cost %lld", static_cast<long long>(cost));

  CGItem* currency = GetCurrencyItem(game);
  const int64_t money = currency ? currency->quantity : 0;
  CGCreature* storekeeper = game->scriptCreature.Get();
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
        AddToField(storekeeper->credit, paid);
        TakeStackUnits(game, currency, paid);
      }
    }
    return hasTag ? call.JumpToText(1) : 1;
  }
  if (checkOnly) return 1;

  if (credit >= cost) {
    if (storekeeper && cost > 0) StoreClamped(storekeeper->credit, int64_t{credit} - cost);
    return 1;
  }
  if (storekeeper && credit > 0) storekeeper->credit = 0;
  const int64_t rest = cost - credit;
  if (rest > 0) TakeStackUnits(game, currency, static_cast<int32_t>(rest));
  return 1;
}

int ScriptPMessage(CScriptCall& call) {
  PriceMessage message;
  message.game = call.game;
  return ReadScriptOptions(call, kMessageOptions, message) ? 1 : 0;
}
