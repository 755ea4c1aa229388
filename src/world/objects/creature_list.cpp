// The creature list of the current map.
#include "world/objects/creature_list.h"

#include <memory>
#include <new>
#include <utility>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/encounter_table.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"
#include "world/objects/vehicle_list.h"
#include "world/zoom/zm_enc_info.h"

namespace {

constexpr uint8_t kRidesVehicle = 2;  // CGCreatureDef::boardFlags: VEHICLE:

uint16_t CreatureOverlayTile(const CGame* game, const CGCreatureDef* def) {
  return def ? FilterOverlayTile(game, def->head.tile, def->head.viewTile) : 0;
}

// A creature that fights unless told otherwise attacks the party; one whose
// targets were read (ATTACKTARGET:) keeps them.
void SetDefaultTargets(CGCreature* creature) {
  if (creature->attackTargets == 0 && !IsCreaturePeaceful(creature)) creature->attackTargets = kTargetsParty;
}

void MarkNotDrawn(const CGame* game, CGCreature* creature) {
  if (CreatureOverlayTile(game, creature->def) == 0) creature->flags2 |= kCreatureNoOverlayTile;
}

// The creature's position in the list: its ID, or wherever the list holds it.
int ListPosition(const CGame* game, const CGCreature* creature) {
  if (ObjectAt<CGCreature>(game->creatures, creature->head.id) == creature) return creature->head.id;
  for (int position = 1; position <= game->creatures->GetSize(); ++position)
    if (ObjectAt<CGCreature>(game->creatures, position) == creature) return position;
  return 0;
}

// The NPC definition linked, its AI mode taken when the creature has none:
// this runs before the creature definition binds, so the NPC's mode wins.
int BindNPC(CGame* game, CGCreature* creature, uint16_t npcID, const char* operation) {
  auto* npc = DefinitionByID<CGNPCDef>(game->npcDefs, npcID);
  if (!npc) {
    TDPrintLine("ERROR (%s): Could not get definition %d", operation, npcID);
    return 0;
  }
  creature->npcID = npcID;
  creature->npc = npc;
  if (npc->aiMode != 0 && creature->aiMode == 0) creature->aiMode = npc->aiMode;
  return 1;
}

// The NPC definition first (when one is named), then the creature's own.
int SetUpNamed(CGame* game, CGCreature* creature, uint16_t definitionID, uint16_t npcID) {
  if (npcID && !SetUpNPC(game, creature, npcID)) return 0;
  return SetUpCreature(game, creature, definitionID);
}

// Its set-up takes an NPC definition as well: CreateApplyCreature makes it
// itself, and only adds and pushes it the common way.
const PlacedKind<CGCreature> kPlacedCreature = {&CGame::creatures,
                                                "CreateApplyCreature",
                                                "creature",
                                                kCreatureListGrowth,
                                                [](CGCreature* creature, uint16_t id) { creature->head.id = id; },
                                                PushCreatureToMap,
                                                nullptr,
                                                nullptr};

}  // namespace

int LoadCreatureList(CGame* game) { return ReloadKindList<FreeCreatureList>(game, &CGame::creatures, 'C'); }

int ApplyCreatureList(CGame* game) {
  if (!game) return 1;
  // A TEMPDEF creature is bound and placed later, by the script that
  // defines its definition; until then it is held off the map.
  auto holdTemporary = [](CGCreature* creature) {
    if (!(creature->flags2 & kCreatureTempDef)) return false;
    creature->head.state = kObjectOffMap;
    return true;
  };
  // A creature whose definitions cannot be bound is held off the map: it
  // is reported once here, and the turns, the redraw and every look at a
  // cell pass over it instead of failing on it each turn.
  auto holdUnbound = [](CGCreature* creature) { creature->head.state = kObjectOffMap; };
  ForEachWithDefinition<CGCreature, CGCreatureDef>(
      game->creatures, game->creatureDefs, "ApplyCreatureList", holdTemporary,
      [game, holdUnbound](CGCreature* creature, CGCreatureDef* def, uint16_t position) {
        if (!ApplyCreature(game, creature, def, position) && !creature->def) holdUnbound(creature);
      },
      holdUnbound);
  return 1;
}

int ApplyCreature(CGame* game, CGCreature* creature, CGCreatureDef* definition, uint16_t position) {
  if (!game || !creature || !definition) return 0;
  // A missing NPC definition is reported once and holds the creature off
  // the map, as a missing creature definition does (the creatures of an NPC
  // definition a script deleted are plain ones, with no NPC ID to miss).
  if (!ApplyNPCDef(game, creature)) {
    creature->head.state = kObjectOffMap;
    return 0;
  }
  if (!creature->SetDef(position, definition)) {
    creature->head.state = kObjectOffMap;  // nothing places it
    return 0;
  }
  SetDefaultTargets(creature);
  const uint16_t tile = CreatureOverlayTile(game, definition);
  if (tile == 0) creature->flags2 |= kCreatureNoOverlayTile;
  if (creature->head.state == kObjectOffMap) return 0;
  CGQMapEntry* entry =
      ApplyObjectToCell(game, "ApplyCreatureList", creature->head.x, creature->head.y, tile, kQMapCreature, position);
  if (!entry) {
    // A cell that cannot take it (off the map) holds it off the map, reported once.
    creature->head.state = kObjectOffMap;
    return 0;
  }
  entry->mark = (definition->creatureFlags & kCreatureMoveEffect) ? 1 : 0;
  return 1;
}

int ApplyNPCDef(CGame* game, CGCreature* creature) {
  if (!game || !creature) return 0;
  return creature->npcID == 0 || BindNPC(game, creature, creature->npcID, "ApplyNPCDef");
}

int SetUpNPC(CGame* game, CGCreature* creature, uint16_t npcID) {
  if (!game || !creature) return 0;
  if (!game->npcDefs) {
    TDPrintLine("ERROR (SetUpNPC): Undefined NPC definition list");
    return 0;
  }
  return BindNPC(game, creature, npcID, "SetUpNPC");
}

int SetUpCreature(CGame* game, CGCreature* creature, uint16_t definitionID) {
  if (!game || !creature) return 0;
  if (!SetUpFromDefinition<CGCreatureDef>(game->creatureDefs, creature, definitionID, "SetUpCreature", "creature"))
    return 0;
  SetDefaultTargets(creature);
  MarkNotDrawn(game, creature);
  return 1;
}

CGCreature* CreateCreature(CGame* game, uint16_t definitionID, uint16_t npcID) {
  std::unique_ptr<CGCreature> creature = NewObject<CGCreature>("CreateCreature", "creature");
  if (!creature || !SetUpNamed(game, creature.get(), definitionID, npcID)) return nullptr;
  return creature.release();
}

CGCreature* CreateApplyCreature(CGame* game, uint16_t definitionID, int x, int y, uint16_t npcID) {
  if (!game) return nullptr;
  std::unique_ptr<CGCreature> creature = NewObject<CGCreature>("CreateApplyCreature", "creature");
  if (!creature) return nullptr;
  SetCreaturePos(creature.get(), x, y);
  if (!SetUpNamed(game, creature.get(), definitionID, npcID)) return nullptr;
  return AddAndPush(game, std::move(creature), kPlacedCreature);
}

int SetCreaturePos(CGCreature* creature, int x, int y) {
  if (!creature) return 0;
  creature->head.x = creature->anchorX = FitCode<int16_t>(x);
  creature->head.y = creature->anchorY = FitCode<int16_t>(y);
  return 1;
}

int PushCreatureToMap(CGame* game, CGCreature* creature) {
  if (!game || !creature || !creature->def) return 0;
  CGQMapEntry* entry = PushObjectEntry(game, creature->head.x, creature->head.y,
                                       CreatureOverlayTile(game, creature->def), kQMapCreature, creature->head.id);
  if (!entry) return 0;
  entry->mark = (creature->def->creatureFlags & kCreatureMoveEffect) ? 1 : 0;
  return 1;
}

CGCreature* GetCreatureAt(const CGame* game, int x, int y, int wrap) {
  return GetCreature(game, game ? GetQMapObject(game, x, y, kQMapCreature, wrap) : nullptr);
}

CGCreature* GetCreature(const CGame* game, const CGQMapEntry* entry) {
  if (!game || !entry || entry->kind != kQMapCreature) return nullptr;
  return ObjectAt<CGCreature>(game->creatures, entry->index);
}

int RunCreatureStepScript(CGame* game) {
  if (!game) return 0;
  CGCreature* creature = GetCreatureAt(game, game->partyColumn, game->partyRow, 1);
  if (!creature || !creature->def || creature->def->refID == 0) return 0;
  if (!game->RedrawAll()) return 0;
  return RunScriptByID(game, creature->def->refID, kScriptTypeNone);
}

int RemoveCreature(CGame* game, CGCreature* creature) {
  if (!game || !creature || !game->creatures) return 0;
  const int position = ListPosition(game, creature);
  if (position == 0) return 0;
  // The creature's own entry, not whatever lies on top of its cell: an item
  // dropped on it or a stack put back in its saved order may be above it.
  // A creature held off the map has no entry to take.
  const int offMap = creature->head.state == kObjectOffMap;
  const int offCell =
      offMap || RemoveKindFromCell(game, creature->head.x, creature->head.y, kQMapCreature, FitCode<uint16_t>(position));
  const int offList = game->creatures->Set(position, nullptr);
  // Survivors kept for the creature's group go with it.
  RemoveZMEncInfo(game->zmEncounters, FitCode<int16_t>(position));
  delete creature;
  if (game->encounters) game->encounters->DecCount();
  return offCell && offList;
}

int RemoveCreatureLeaveVehicle(CGame* game, CGCreature* creature, CGVehicle** vehicle) {
  if (vehicle) *vehicle = nullptr;
  if (!game || !creature) return 0;
  const int x = creature->head.x, y = creature->head.y;
  const int hp = creature->hp;
  const CGCreatureDef* def = creature->def;
  if (!RemoveCreature(game, creature)) return 0;
  if (!def || !(def->boardFlags & kRidesVehicle) || hp <= 0) return 1;
  // The rider's share of its hit points passes to the vehicle. A definition
  // without a maximum gives no share to scale by: the vehicle keeps its own.
  double share = def->hpMax > 0 ? static_cast<double>(hp) / def->hpMax : 1.0;
  if (share > 1.0) share = 1.0;
  CGVehicle* left = CreateApplyVehicle(game, def->board1, x, y);
  if (!left) return 0;
  left->hp = ClampRealTo<int16_t>(left->hp * share);
  if (vehicle) *vehicle = left;
  return 1;
}

int RemoveAllCreatures(CGame* game) {
  if (!game || !game->creatures) return 1;
  for (int position = 1; position <= game->creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (creature && !RemoveCreature(game, creature)) {
      TDPrintLine("ERROR (RemoveAllCreatures): Could not remove object %d", position);
      RequestRedraw(game);
      return 0;
    }
  }
  RequestRedraw(game);
  return 1;
}

int VerifyCreatureList(CGame* game) {
  if (!game || !game->creatures) return 1;
  for (int position = 1; position <= game->creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (!creature || creature->def) continue;
    // One held off the map waits for the script that makes its definition
    // (TEMPDEF), or was reported when its list was applied.
    if (creature->head.state == kObjectOffMap) continue;
    TDPrintLine("ERROR (VerifyCreatureList): Creature %d missing definition; deleting creature", position);
    RemoveCreature(game, creature);
  }
  return 1;
}
