// Wrong states planted in the key-stream target's second build
// (key_stream_planted_check), never in the engine: the linker hands three
// engine functions to the wrappers here (--wrap, fuzz/CMakeLists.txt), and
// PLANTED_FAULT chooses which of them does wrong:
//   store  the second purchase of a game takes no gold (the purse as it
//          was before it);
//   named  a load of a named save (a directory or a packed file) drops one
//          of the first held stack of the active character's pack;
//   once   a fired ONCE trigger is written to the save as not fired;
//   twice  a fired ONCE trigger stepped on runs its script again, its mark
//          kept (no save, load or digest tells it from a trigger held);
//   mapgold a map change (a location entered, a map's edge crossed) takes a
//          gold piece of the active character's purse;
//   loadgold a load by the load prompt takes one (the state check's round
//          trip and the start point's load go another way).
// Each leaves every rule of a moment intact; only the checks of what
// changes across a command, a save or a load, or of what a game printed,
// can find it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/trigger_list.h"
#include "selftest/planted_states.h"
#include "gamedata/objects/objects.h"
#include "gamedata/stores/stores.h"
#include "world/game/game.h"
#include "world/maps/map_switch.h"
#include "world/turns/map_triggers.h"

namespace {

bool Planted(const char* fault) {
  const char* chosen = std::getenv("PLANTED_FAULT");
  return chosen && std::strcmp(chosen, fault) == 0;
}

int g_purchases = 0;

// One of the active character's gold pieces gone after a map change done.
int TakeAGoldPiece(CGame* game, int switched) {
  if (!Planted("mapgold") || switched != kSwitchDone || !game || !game->activeChar || !game->activeChar->inventory)
    return switched;
  if (CGItem* currency = game->activeChar->inventory->FindType(kItemTypeCurrency))
    if (currency->quantity > 0) game->DecInvItem(currency, 1);
  return switched;
}

}  // namespace

// Each run of the program is a game of its own: the purchases count anew.
void PlantedKeyFaultsNewRun() { g_purchases = 0; }

extern "C" {
int __real__Z12BuyFromStoreRK7CGStoreP12CGStoreEntryPifP10CGCreature(const CGStore&, CGStoreEntry*, int32_t*, float,
                                                                      CGCreature*);
int __real__ZN5CGame12LoadGameFromEPKc(CGame*, const char*);
int __real__Z15SaveTriggerListttPK8CVPIListPK6CGQMap(uint16_t, uint16_t, const CVPIList*, const CGQMap*);
TriggerResult __real__Z16CheckPosTriggersP5CGameP10CGCreaturet(CGame*, CGCreature*, uint16_t);
int __real__Z11SwitchToMapP5CGamet(CGame*, uint16_t);
int __real__ZN5CGame14LoadGamePromptEv(CGame*);

int __wrap__ZN5CGame14LoadGamePromptEv(CGame* game) {
  const int loaded = __real__ZN5CGame14LoadGamePromptEv(game);
  if (!Planted("loadgold") || !loaded || !game || !game->activeChar || !game->activeChar->inventory) return loaded;
  if (CGItem* currency = game->activeChar->inventory->FindType(kItemTypeCurrency))
    if (currency->quantity > 0) game->DecInvItem(currency, 1);
  return loaded;
}
int __real__Z11SwitchToMapP5CGametiPFvS0_PvES1_(CGame*, uint16_t, int, void (*)(CGame*, void*), void*);

int __wrap__Z11SwitchToMapP5CGamet(CGame* game, uint16_t mapID) {
  return TakeAGoldPiece(game, __real__Z11SwitchToMapP5CGamet(game, mapID));
}

int __wrap__Z11SwitchToMapP5CGametiPFvS0_PvES1_(CGame* game, uint16_t mapID, int forceSave,
                                                void (*betweenMaps)(CGame*, void*), void* context) {
  return TakeAGoldPiece(
      game, __real__Z11SwitchToMapP5CGametiPFvS0_PvES1_(game, mapID, forceSave, betweenMaps, context));
}

TriggerResult __wrap__Z16CheckPosTriggersP5CGameP10CGCreaturet(CGame* game, CGCreature* mover, uint16_t id) {
  auto* trigger = Planted("twice") && game && game->triggers
                      ? static_cast<CGTrigger*>(game->triggers->GetByID(static_cast<int16_t>(id)))
                      : nullptr;
  // Its mark is lifted only for the check, and set again after it.
  const CVPIList* list = game ? game->triggers : nullptr;
  const bool lifted = trigger && (trigger->flags & kTriggerOnce) && (trigger->flags & kTriggerFired);
  if (lifted) trigger->flags = static_cast<uint8_t>(trigger->flags & ~kTriggerFired);
  const TriggerResult result = __real__Z16CheckPosTriggersP5CGameP10CGCreaturet(game, mover, id);
  if (lifted && game->triggers == list)
    if (auto* again = static_cast<CGTrigger*>(game->triggers->GetByID(static_cast<int16_t>(id))))
      again->flags |= kTriggerFired;
  return result;
}

int __wrap__Z12BuyFromStoreRK7CGStoreP12CGStoreEntryPifP10CGCreature(const CGStore& store, CGStoreEntry* result,
                                                                      int32_t* money, float factor,
                                                                      CGCreature* storekeeper) {
  const int32_t before = money ? *money : 0;
  const int bought =
      __real__Z12BuyFromStoreRK7CGStoreP12CGStoreEntryPifP10CGCreature(store, result, money, factor, storekeeper);
  if (Planted("store") && bought && money && ++g_purchases == 2) *money = before;
  return bought;
}

int __wrap__ZN5CGame12LoadGameFromEPKc(CGame* game, const char* path) {
  const int loaded = __real__ZN5CGame12LoadGameFromEPKc(game, path);
  if (Planted("named") && loaded && path) planted::DropOneHeldUnit(game);
  return loaded;
}

int __wrap__Z15SaveTriggerListttPK8CVPIListPK6CGQMap(uint16_t dataSet, uint16_t list, const CVPIList* triggers,
                                                      const CGQMap* qmap) {
  auto write = [&] { return __real__Z15SaveTriggerListttPK8CVPIListPK6CGQMap(dataSet, list, triggers, qmap); };
  if (!Planted("once")) return write();
  return planted::WriteWithOnceMarksLeftOut(triggers, write);
}
}
