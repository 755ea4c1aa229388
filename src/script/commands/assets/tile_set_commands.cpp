// CreateTile and DeleteTile: a tile added to the overhead tile set or put in
// the place of one, and a tile taken out of it. CreateTile reads its options
// twice: first what makes the tile (-COPY, -FCOUNT) with every option's
// values checked, then what sets its values; the tile is whole before it
// enters the set, so a bad value leaves the set as it was.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "display/maps/tile.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/assets/frame_tile_sound_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"
#include "world/maps/set_changes.h"

namespace {

const ScriptOption kCreateTileOptions[] = {
    {"-COPY", 1}, {"-FCOUNT", 1}, {"-FRAME", 2},   {"-NAME", 1},  {"-VIEW", 1},
    {"-TERRAIN", 1}, {"-GID", 1}, {"-REPLACE", 0}, {"-NOREV", 0},
};

struct CreateTileOptions {
  uint16_t copyID = 0;
  int frameCount = 1;
  int replace = 0;
  int noRevert = 0;
};

int ReadCreateTileOptions(CScriptCall& call, CreateTileOptions* options) {
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const ScriptOption* option = CScriptCall::FindOption(word, kCreateTileOptions);
    if (!option) return call.InvalidOption(word);
    if (!call.TakeOptionValues(&index, option->word, option->values)) return 0;
    if (strcmp(word, "-COPY") == 0) options->copyID = call.UShort(index);
    else if (strcmp(word, "-FCOUNT") == 0) options->frameCount = call.Int(index);
    else if (strcmp(word, "-REPLACE") == 0) options->replace = 1;
    else if (strcmp(word, "-NOREV") == 0) options->noRevert = 1;
  }
  return 1;
}

// The value options on the new tile, in the order written; their values
// are known to be there.
int SetTileValues(CScriptCall& call, uint16_t id, CTile* tile) {
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const ScriptOption* option = CScriptCall::FindOption(word, kCreateTileOptions);
    const int at = index + 1;
    index += option->values;
    if (strcmp(word, "-FRAME") == 0) {
      const uint16_t frame = call.UShort(at + 1);
      if (!tile->SetFrame(call.Int(at), frame)) return call.FailOption(word, "Could not add frame %d to tile %d", frame, id);
    } else if (strcmp(word, "-NAME") == 0) {
      if (!tile->SetName(call.Text(at))) return call.FailOption(word, "Could not set name \"%s\"", call.Text(at));
    } else if (strcmp(word, "-VIEW") == 0) {
      tile->blockState = static_cast<uint8_t>(ParseBlockState(call.Text(at)));
    } else if (strcmp(word, "-TERRAIN") == 0) {
      tile->terrain = static_cast<uint16_t>(ParseTerrainType(call.Text(at)));
    } else if (strcmp(word, "-GID") == 0) {
      tile->value = call.UShort(at);
    }
  }
  return 1;
}

int MakeTile(CScriptCall& call, CTileSet* tiles, const CreateTileOptions& options, CTile* tile) {
  if (options.copyID != 0) {
    const CTile* source = tiles->Find(options.copyID);  // the default tile for an ID the set lacks
    if (!source) return call.Fail("Could not get copy tile %d", options.copyID);
    if (!tile->Copy(*source)) return call.Fail("Could not init tile by copy");
    return 1;
  }
  if (!tile->InitFrames(options.frameCount)) return call.Fail("Could not init tile");
  return 1;
}

// The new tile in the slot of the one it replaces, which goes to *replaced;
// on failure the old tile stays in its slot.
int ReplaceTile(CScriptCall& call, CTileSet* tiles, uint16_t id, std::unique_ptr<CTile>* tile, CTile** replaced) {
  const int slot = tiles->FindSlot(id);
  if (slot < 0) return call.Fail("Could not find replace tile %d", id);
  CTile* old = tiles->GetAt(slot);
  if (!old) return call.Fail("Could not get replace tile %d", id);
  if (!tiles->RemoveAt(slot, 0)) return call.Fail("Could not remove replace tile %d", id);
  if (!tiles->SetAt(slot, id, tile->get())) {
    tiles->SetAt(slot, id, old);
    return call.Fail("Could not add tile %d to tileset", id);
  }
  tile->release();
  *replaced = old;
  return 1;
}

}  // namespace

int ScriptCreateTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  const uint16_t id = call.UShort(0);
  CreateTileOptions options;
  if (!ReadCreateTileOptions(call, &options)) return 0;
  CTileSet* tiles = call.game ? call.game->overheadTiles : nullptr;
  std::unique_ptr<CTile> tile(new (std::nothrow) CTile);
  if (!tile || !tiles) return call.Fail("Could not create tile object");
  if (!MakeTile(call, tiles, options, tile.get()) || !SetTileValues(call, id, tile.get())) return 0;
  CTile* replaced = nullptr;
  if (options.replace) {
    if (!ReplaceTile(call, tiles, id, &tile, &replaced)) return 0;
    RefreshOverheadCells(call.game);  // no cell may keep the old tile once it goes
  } else {
    if (!tiles->AddInFreeSlot(id, tile.get())) return call.Fail("Could not add tile %d to tileset", id);
    tile.release();
  }
  if (options.noRevert) {
    delete replaced;
    return 1;
  }
  if (!RecordTCRevChange(&call.game->tcRevList, call.Name(), kTCRevTile, id, replaced)) return call.FailQuiet();
  return 1;
}

int ScriptDeleteTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  const uint16_t id = call.UShort(0);
  CTileSet* tiles = call.game ? call.game->overheadTiles : nullptr;
  if (!tiles || !tiles->Remove(id, 1)) return call.Fail("Could not delete ID %d", id);
  RefreshOverheadCells(call.game);
  return 1;
}
