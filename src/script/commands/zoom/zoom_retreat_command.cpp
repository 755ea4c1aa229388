// SetZMRetreat: the overland creature that the survivors of a scripted
// battle are remembered by, placed on the waiting overland map at the
// party's place there.
#include <cstring>
#include <memory>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/terrain_groups.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"
#include "world/zoom/battle_state.h"

namespace {

constexpr uint16_t kQMapCreatureKind = 1;

// The tile tables are chosen by the game's display type; the waiting map's
// tiles are read in its own for as long as this lives.
class CDisplayTypeAs {
 public:
  CDisplayTypeAs(CGame* game, uint8_t displayType) : game_(game), kept_(game->displayType) {
    game->displayType = displayType == kDisplayFirstPerson ? kDisplayFirstPerson : 1;
  }
  ~CDisplayTypeAs() { game_->displayType = kept_; }
  CDisplayTypeAs(const CDisplayTypeAs&) = delete;
  CDisplayTypeAs& operator=(const CDisplayTypeAs&) = delete;

 private:
  CGame* game_;
  uint8_t kept_;
};

int Fail(CScriptCall& call, const char* text) { return call.FailOption("-CREATURE", "%s", text); }

// One -CREATURE value: the creature made, put on the waiting map and made
// the overland creature. 1, or the error path.
int PlaceRetreatCreature(CScriptCall& call, uint16_t type) {
  CGame* game = call.game;
  std::unique_ptr<CGCreature> creature(CreateCreature(game, type, 0));
  if (!creature || !creature->def) return call.FailOption("-CREATURE", "Could not create creature object for type %d", type);
  uint16_t map = 0;
  int16_t x = 0, y = 0;
  if (!GetReturnPosition(game, &map, &x, &y) || map == 0) return Fail(call, "Could not get exit map");
  SetCreaturePos(creature.get(), x, y);
  CMapBuffer* record = GetReturnMapBuffer(game);
  if (!record) return Fail(call, "Could not get map buffer");
  if (!record->creatures || !record->map || !record->objectMap || !record->overlay)
    return Fail(call, "Map buffer missing required object");

  int slot = 0;
  if (!record->creatures->AddGrow(&slot, creature.get(), kCreatureListGrowth)) return Fail(call, "Could not add to list");
  CGCreature* placed = creature.release();  // the record's list owns it now
  placed->head.id = FitCode<uint16_t>(slot);
  if (!record->objectMap->AddObject(x, y, kQMapCreatureKind, FitCode<uint16_t>(slot)))
    return Fail(call, "Could not add to qmap");
  CDisplayTypeAs display(game, record->map->displayType);
  const uint16_t tile = FilterOverlayTile(game, placed->def->head.tile, placed->def->head.viewTile);
  if (!record->overlay->SetCell(&tile, x, y)) return Fail(call, "Could not add to overlay map");

  SetBattleCreature(game, FitCode<int16_t>(slot));
  CBArray* cells = record->map->GetArray();
  if (!cells) return Fail(call, "Could not get map from OMap");
  uint16_t ground = 0;
  if (!cells->GetCell(&ground, x, y)) return Fail(call, "Could not get OMap tile");
  const int value = GetTerrainGroupValue(game->terrainGroups, placed->def->moveClass, GetTileTerrain(game, ground));
  placed->delay = FitAmount<uint8_t>(1 + value);
  // Its group was the script's: beating it earns no group treasure.
  placed->flags2 |= kCreatureNoGroupRewards;
  return 1;
}

// -CREATURE type, or TARGET for the type in the number register: one more placed.
int PlaceCreature(CGame& game, CScriptOption& option) {
  uint16_t type = FitCode<uint16_t>(game.scriptNumber & 0xFFFF);
  if (strcmp(option.Text(0), "TARGET") != 0 && !option.Name(0, &type, "type")) return kOptionFailed;
  return PlaceRetreatCreature(option.call, type) ? kOptionNext : kOptionFailed;
}

constexpr ScriptOptionRow<CGame> kOptions[] = {{"-CREATURE", PlaceCreature, 1}};

}  // namespace

int ScriptSetZMRetreat(CScriptCall& call) { return ReadScriptOptions(call, kOptions, *call.game) ? 1 : 0; }
