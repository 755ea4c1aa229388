// PosItem: the item at a cell, found, tested and its script run by options
// taken in order. A test that holds marks the result (and with -STOPTRUE
// jumps at once); one that fails stops the options unless -NOSTOPFALSE.
#include <cstring>

#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/positions/position_commands.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/item_list.h"
#include "world/objects/object_list_support.h"

namespace {

constexpr uint8_t kItemRefScript = 3;  // CGItem::refType SCRIPT

struct CItemChain {
  int16_t x = 0, y = 0;
  CGItem* item = nullptr;
  uint16_t tag = 0;
  int result = 0;
  int stopOnTrue = 0;
  int keepOnFalse = 0;
};

enum class Step { kGoOn, kEvaluate, kJump, kFailed };

// The script an item on the ground runs: its own script reference, else
// its definition's ground script; 0 for none.
uint16_t GroundScriptOf(const CGItem* item) {
  if (!item) return 0;
  if (item->refType == kItemRefScript && item->refID) return item->refID;
  return item->def ? item->def->getScript : 0;
}

Step Test(CItemChain* chain, int holds) {
  if (holds) {
    chain->result = 1;
    return chain->stopOnTrue ? Step::kJump : Step::kGoOn;
  }
  return chain->keepOnFalse ? Step::kGoOn : Step::kEvaluate;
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
  game->sflag = item->param ? item->param : item->def ? item->def->param : 0;
  const int ran = RunScriptByID(game, script, kScriptTypeNone);
  game->sflag = sflag;
  game->redrawAfterCommand = redraw;
  if (!ran) return 0;
  if (game->items != list || ObjectAt<CGItem>(game->items, slot) != item) {
    chain->item = nullptr;
    return 1;
  }
  if (game->lastScriptState == kScriptNorm) item->flags |= kItemUsed;
  return 1;
}

Step RunOption(CScriptCall& call, int* index, CItemChain* chain) {
  CGame* game = call.game;
  const char* word = call.Text(*index);
  if (strcmp(word, "-TAG") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    chain->tag = call.UShort(*index);
  } else if (strcmp(word, "-XOS") == 0 || strcmp(word, "-YOS") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    int16_t* axis = word[1] == 'X' ? &chain->x : &chain->y;
    *axis = static_cast<int16_t>(*axis + call.Int(*index));
  } else if (strcmp(word, "-GET") == 0) {
    chain->item = GetItemAt(game, chain->x, chain->y, 1);
  } else if (strcmp(word, "-GETGI") == 0) {
    TakeScriptItem(game, chain);
  } else if (strcmp(word, "-VERIFY") == 0) {
    return Test(chain, chain->item != nullptr);
  } else if (strcmp(word, "-CHECKDEF") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    return Test(chain, chain->item && chain->item->defID == call.UShort(*index));
  } else if (strcmp(word, "-CHECKUSED") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    const uint8_t used = chain->item && (chain->item->flags & kItemUsed) ? 1 : 0;
    return Test(chain, chain->item && used == call.Byte(*index));
  } else if (strcmp(word, "-GSCRIPT") == 0) {
    if (chain->item && !RunItemScript(game, chain)) return call.FailQuiet(), Step::kFailed;
  } else if (strcmp(word, "-STOPTRUE") == 0) {
    chain->stopOnTrue = 1;
  } else if (strcmp(word, "-NOSTOPFALSE") == 0) {
    chain->keepOnFalse = 1;
  } else if (strcmp(word, "-STOPTRUEONLY") == 0) {
    chain->stopOnTrue = chain->keepOnFalse = 1;
  } else if (strcmp(word, "-CHECKMATCH") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    if (chain->result == call.Int(*index)) return Step::kEvaluate;
  } else {
    call.InvalidOption(word);
    return Step::kFailed;
  }
  return Step::kGoOn;
}

}  // namespace

int ScriptPosItem(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  CItemChain chain;
  int next = 0;
  if (!call.Position(0, &chain.x, &chain.y, &next)) return 0;
  for (int index = next; index < call.Count(); ++index) {
    const Step step = RunOption(call, &index, &chain);
    if (step == Step::kFailed) return 0;
    if (step != Step::kGoOn) break;
  }
  return chain.result ? JumpToTagValue(call, nullptr, chain.tag) : 1;
}
