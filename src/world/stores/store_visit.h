// The store visit and what trade and gifts hand over: the price factor of
// the active character, the visit of store n of stores.dat (buying,
// selling or vehicle repair, and the payment), and the giving of a result
// (items, hit points, a vehicle, a flag or an attribute).
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;
struct CGStore;

// Result kinds of store entries, gifts and offers.
inline constexpr uint16_t kResultNone = 0;
inline constexpr uint16_t kResultItem = 1;
inline constexpr uint16_t kResultXHP = 2;
inline constexpr uint16_t kResultVehicle = 3;
inline constexpr uint16_t kResultFlag = 4;
inline constexpr uint16_t kResultAttrib = 5;

// Store visit modes.
inline constexpr uint8_t kStoreAskOrBuy = 0;
inline constexpr uint8_t kStoreBuyOnly = 1;
inline constexpr uint8_t kStoreSellOnly = 2;

// 1 - ((INT + CHA) / 2 + PCATTRIBMOD) x 0.005, or with a percentage p
// 1 - that x p x 0.01 x 0.005. 1 without an active character.
float GetPriceFactor(const CGame* game, uint8_t percent);
// Hands the result to the active character. 1 given, 0 error.
int GiveResult(CGame* game, uint16_t kind, uint16_t id, int32_t amount);
// Store n for the active character; the storekeeper may be none. 1 done
// (also refused or declined), 0 error.
int DoStore(CGame* game, uint16_t storeID, CGCreature* storekeeper, uint8_t mode);
// The selling dialogue and the sale carried out: the units leave the
// inventory and the earnings come as currency. 1 done or declined, 0 error.
int Sell(CGame* game, const CGStore* store, float factor);
