// CreateTile and DeleteTile: a tile added to the overhead tile set or put in
// the place of one, and a tile taken out of it. CreateTile reads its options
// twice: first what makes the tile (-COPY, -FCOUNT), then, with the tile in
// the set and its revert entry made, what sets its values; a bad or missing
// value leaves the tile there with what the options before it set.
#include <cstdint>
#include <memory>
#include <new>

#include "display/maps/tile.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/assets/frame_tile_sound_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"
#include "world/maps/set_changes.h"

namespace {

// What the options make the tile from; the tile itself once it is made.
struct CreateTileOptions {
  uint16_t id = 0;
  uint16_t copyID = 0;
  int frameCount = 1;
  int replace = 0;
  int noRevert = 0;
  CTile* tile = nullptr;  // none while the options are first read
};

// The value options act on the tile in the set, on the second pass.
int SetTileFrame(CreateTileOptions& o, CScriptOption& option) {
  if (!o.tile) return kOptionNext;
  uint16_t frame = 0;
  if (!option.Name(1, &frame, "frame")) return kOptionFailed;
  if (!o.tile->SetFrame(option.Int(0), frame))
    return option.call.FailOption(option.word, "Could not add frame %d to tile %d", frame, o.id);
  return kOptionNext;
}

int SetTileName(CreateTileOptions& o, CScriptOption& option) {
  if (!o.tile) return kOptionNext;
  if (!o.tile->SetName(option.Text(0)))
    return option.call.FailOption(option.word, "Could not set name \"%s\"", option.Text(0));
  return kOptionNext;
}

int SetTileView(CreateTileOptions& o, CScriptOption& option) {
  if (o.tile) o.tile->blockState = FitCode<uint8_t>(ParseBlockState(option.Text(0)));
  return kOptionNext;
}

int SetTileTerrain(CreateTileOptions& o, CScriptOption& option) {
  if (o.tile) o.tile->terrain = FitCode<uint16_t>(ParseTerrainType(option.Text(0)));
  return kOptionNext;
}

int SetTileValue(CreateTileOptions& o, CScriptOption& option) {
  if (o.tile) o.tile->value = option.UShort(0);
  return kOptionNext;
}

constexpr ScriptOptionRow<CreateTileOptions> kCreateTileOptions[] = {
    {"-COPY", SetOptionName<&CreateTileOptions::copyID, kNamedID>, 1},
    {"-FCOUNT", SetOptionNumber<&CreateTileOptions::frameCount>, 1},
    {"-FRAME", SecondPassOption<&CreateTileOptions::tile, 2, SetTileFrame>, 0},
    {"-NAME", SecondPassOption<&CreateTileOptions::tile, 1, SetTileName>, 0},
    {"-VIEW", SecondPassOption<&CreateTileOptions::tile, 1, SetTileView>, 0},
    {"-TERRAIN", SecondPassOption<&CreateTileOptions::tile, 1, SetTileTerrain>, 0},
    {"-GID", SecondPassOption<&CreateTileOptions::tile, 1, SetTileValue>, 0},
    {"-REPLACE", SetOptionFlag<&CreateTileOptions::replace>, 0},
    {"-NOREV", SetOptionFlag<&CreateTileOptions::noRevert>, 0},
};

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
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CreateTileOptions options;
  options.id = id;
  if (!ReadScriptOptions(call, kCreateTileOptions, options, 1)) return 0;
  CTileSet* tiles = call.game->overheadTiles;
  std::unique_ptr<CTile> tile(new (std::nothrow) CTile);
  if (!tile || !tiles) return call.Fail("Could not create tile object");
  if (!MakeTile(call, tiles, options, tile.get())) return 0;
  CTile* made = tile.get();
  CTile* replaced = nullptr;
  if (options.replace) {
    if (!ReplaceTile(call, tiles, id, &tile, &replaced)) return 0;
  } else {
    if (!tiles->AddInFreeSlot(id, tile.get())) return call.Fail("Could not add tile %d to tileset", id);
    tile.release();
  }
  if (options.noRevert) {
    delete replaced;
  } else if (!RecordTCRevChange(&call.game->tcRevList, call.Name(), kTCRevTile, id, replaced)) {
    if (options.replace) RefreshOverheadCells(call.game);
    return call.FailQuiet();
  }
  // The values are set on the tile in the set: a failing option leaves it
  // there, with its revert entry and what the earlier options set.
  options.tile = made;
  const int set = ReadScriptOptions(call, kCreateTileOptions, options, 1);
  if (options.replace) RefreshOverheadCells(call.game);  // no cell may keep the old tile once it goes
  return set ? 1 : 0;
}

int ScriptDeleteTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CTileSet* tiles = call.game->overheadTiles;
  if (!tiles || !tiles->Remove(id, 1)) return call.Fail("Could not delete ID %d", id);
  RefreshOverheadCells(call.game);
  return 1;
}
