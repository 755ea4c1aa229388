// PosItem: the item at a cell, found, tested and its script run by options
// taken in order. A test that holds marks the result (and with -STOPTRUE
// jumps at once); one that fails stops the options unless -NOSTOPFALSE.

#include "framework/utilities/map_context.h"
#include "gamedata/objects/object_map.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/objects.h"
#include "script/commands/positions/position_commands.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/item_list.h"
#include "world/objects/object_list_support.h"

namespace {


struct CItemChain {
  int16_t x = 0, y = 0;
  CGItem* item = nullptr;
  int32_t tag = 0;  // as written: JumpToTag refuses one past 16 bits
  int result = 0;
  int stopOnTrue = 0;
  int keepOnFalse = 0;
};


// The script an item on the ground runs: its own IREFID when set, else its
// definition's ground script; 0 for none.
uint16_t GroundScriptOf(const CGItem* item) {
  if (!item) return 0;
  if (item->refID) return item->refID;
  return item->def ? item->def->getScript : 0;
}

// A test that holds marks the result (and with -STOPTRUE stops the options
// there); one that fails stops them unless -NOSTOPFALSE.
int Test(CItemChain& chain, int holds) {
  if (holds) {
    chain.result = 1;
    return chain.stopOnTrue ? kOptionStop : kOptionNext;
  }
  return chain.keepOnFalse ? kOptionNext : kOptionStop;
}

// -GETGI: down the cell's stack to the first item with a ground script; an
// item without one passed on the way leaves none chosen.
void TakeScriptItem(const CGame* game, CItemChain* chain) {
  const CGQMapEntry* entry = GetQMapObject(game, chain->x, chain->y, 0, 0);
  while (entry) {
    if (entry->kind == kQMapItem) {
      chain->item = ObjectAt<CGItem>(game->items, entry->index);
      if (GroundScriptOf(chain->item)) return;
      chain->item = nullptr;
    }
    entry = entry->next && game->objectMap ? game->objectMap->GetEntry(entry->next) : nullptr;
  }
}

// -GSCRIPT: the item's script with its parameter as the SFLAG value; a run
// that ends NORM marks the item used. The script may take the item away or
// change the map, so the mark goes only to the item still in its slot.
int RunItemScript(CGame* game, CItemChain* chain) {
  CGItem* item = chain->item;
  const uint16_t script = GroundScriptOf(item);
  if (!script) return 1;
  const uint8_t sflag = game->sflag, redraw = game->redrawAfterCommand;
  const uint16_t slot = item->id;
  const CVPList* list = game->items;
  const CMapContext context;
  game->sflag = item->param ? item->param : item->def ? item->def->param : 0;
  const int ran = RunScriptByID(game, script, kScriptTypeNone);
  game->sflag = sflag;
  game->redrawAfterCommand = redraw;
  if (!ran) return 0;
  if (context.IsLeft() || game->items != list || ObjectAt<CGItem>(game->items, slot) != item) {
    chain->item = nullptr;
    return 1;
  }
  if (game->lastScriptState == kScriptNorm) item->flags |= kItemUsed;
  return 1;
}

int TakeTag(CItemChain& chain, CScriptOption& option) {
  chain.tag = option.Int(0);
  return kOptionNext;
}

// -XOS and -YOS: the cell moves along one axis.
template <int16_t CItemChain::*Axis>
int Offset(CItemChain& chain, CScriptOption& option) {
  AddToField(chain.*Axis, option.Int(0));
  return kOptionNext;
}

int GetItem(CItemChain& chain, CScriptOption& option) {
  chain.item = GetItemAt(option.call.game, chain.x, chain.y, 1);
  return kOptionNext;
}

int GetScriptItem(CItemChain& chain, CScriptOption& option) {
  TakeScriptItem(option.call.game, &chain);
  return kOptionNext;
}

int VerifyItem(CItemChain& chain, CScriptOption&) { return Test(chain, chain.item != nullptr); }

int CheckDefinition(CItemChain& chain, CScriptOption& option) {
  return Test(chain, chain.item && FitsField<uint16_t>(option.Int(0)) && chain.item->defID == option.UShort(0));
}

int CheckUsed(CItemChain& chain, CScriptOption& option) {
  const uint8_t used = chain.item && (chain.item->flags & kItemUsed) ? 1 : 0;
  return Test(chain, chain.item && used == option.Byte(0));
}

int RunGroundScript(CItemChain& chain, CScriptOption& option) {
  if (chain.item && !RunItemScript(option.call.game, &chain)) return option.call.FailQuiet();
  return kOptionNext;
}

int StopTrueOnly(CItemChain& chain, CScriptOption&) {
  chain.stopOnTrue = chain.keepOnFalse = 1;
  return kOptionNext;
}

// -CHECKMATCH: the options stop when the result so far is the value.
int CheckMatch(CItemChain& chain, CScriptOption& option) {
  return chain.result == option.Int(0) ? kOptionStop : kOptionNext;
}

constexpr ScriptOptionRow<CItemChain> kOptions[] = {
    {"-TAG", TakeTag, 1},
    {"-XOS", Offset<&CItemChain::x>, 1},
    {"-YOS", Offset<&CItemChain::y>, 1},
    {"-GET", GetItem, 0},
    {"-GETGI", GetScriptItem, 0},
    {"-VERIFY", VerifyItem, 0},
    {"-CHECKDEF", CheckDefinition, 1},
    {"-CHECKUSED", CheckUsed, 1},
    {"-GSCRIPT", RunGroundScript, 0},
    {"-STOPTRUE", SetOptionFlag<&CItemChain::stopOnTrue>, 0},
    {"-NOSTOPFALSE", SetOptionFlag<&CItemChain::keepOnFalse>, 0},
    {"-STOPTRUEONLY", StopTrueOnly, 0},
    {"-CHECKMATCH", CheckMatch, 1},
};

}  // namespace

int ScriptPosItem(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  CItemChain chain;
  int next = 0;
  if (!call.Position(0, &chain.x, &chain.y, &next)) return 0;
  if (!ReadScriptOptions(call, kOptions, chain, next)) return 0;
  return chain.result ? call.JumpToTag(chain.tag) : 1;
}
