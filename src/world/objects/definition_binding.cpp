/*
 * Points creatures back at definitions by ID after lists have changed, and keeps definitions taken
 * out of those lists until they can be freed. Retiring or deleting one empties its position and
 * hands the pointer to game->retiredDefs, which then owns it. Rebinding compares each creature's
 * pointer with the list, the revert list and the definitions kept for creatures, and replaces it
 * only when none of them accounts for it. FreeRetiredDefinitions ties the two together: it must
 * release, rebind and free in that order, or creatures would be left pointing at deleted memory.
 */
#include "world/objects/definition_binding.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/maps/buffered_map.h"
#include "world/maps/revert_list.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"

namespace {

// A replaced definition waiting in the revert list is alive: creatures a
// script left on it (-NOREPUPDATE) keep it until the revert puts it back.
int IsKept(const CGame* game, uint8_t kind, uint16_t id, const void* definition) {
  const CTCRevList* list = game->tcRevList.get();
  if (!list || !definition) return 0;
  for (int position = 1; position <= list->GetSize(); ++position) {
    const CTCRevEntry* entry = list->Get(position);
    // Kind, ID and address must all agree, so a definition kept for one ID does not vouch for a
    // creature that names another.
    if (entry && entry->kind == kind && entry->id == id && entry->kept == definition) return 1;
  }
  return 0;
}

// The bound pointer is only compared here, not read. Example: creatures use definition 12, it is
// deleted with DeleteCreatureDefKeepingCreatures, and a new one is put at 12. The old pointer
// differs from the listed one but is found among the kept ones, so it stays; after
// ReleaseKeptByCreatures the same call returns the new definition.
template <class Def>
Def* Rebound(const CGame* game, const CVPList* definitions, uint8_t kind, uint16_t id, Def* bound) {
  Def* listed = DefinitionByID<Def>(definitions, id);
  if (bound == listed || IsKept(game, kind, id, bound)) return bound;
  // Only creature definitions can be kept this way, and IsKeptByCreatures takes no other type, so
  // the test must be compiled out for NPC definitions.
  if constexpr (std::is_same_v<Def, CGCreatureDef>)
    if (bound && game->retiredDefs.IsKeptByCreatures(bound)) return bound;
  return listed;
}

void RebindList(const CGame* game, CVPList* creatures) {
  if (!creatures) return;
  for (int position = 1; position <= creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(creatures, position);
    if (!creature) continue;
    // A creature that owns its definition skips only this step; its NPC definition is shared and
    // is still bound below.
    if (!(creature->flags2 & kCreatureOwnsDef))
      creature->def = Rebound(game, game->creatureDefs, kTCRevCreatureDef, creature->defID, creature->def);
    creature->npc = creature->npcID ? Rebound(game, game->npcDefs, kTCRevNPCDef, creature->npcID, creature->npc)
                                    : nullptr;
  }
}

// A held creature is no longer anything a power or the kill result may name.
void ForgetCreature(CGame* game, const CGCreature* creature) {
  if (game->powerTarget.Get() == creature) game->powerTarget = nullptr;
  if (game->powerUser.Get() == creature) game->powerUser = nullptr;
  if (game->scriptCreature.Get() == creature) game->scriptCreature = nullptr;
}

}  // namespace

void RebindCreatureDefinitions(CGame* game) {
  if (!game) return;
  RebindList(game, game->creatures);
  if (!game->mapBuffers) return;
  // Slots of the buffer list count from 0 through GetAt, while creature positions count from 1
  // through ObjectAt, which subtracts the 1 itself.
  for (int slot = 0; slot < game->mapBuffers->GetSize(); ++slot)
    if (auto* held = static_cast<CMapBuffer*>(game->mapBuffers->GetAt(slot))) RebindList(game, held->creatures.get());
}

void MakeNPCsPlain(CGame* game, int id) {
  if (!game) return;
  auto makePlain = [id](CVPList* creatures) {
    for (int position = 1; creatures && position <= creatures->GetSize(); ++position) {
      auto* creature = ObjectAt<CGCreature>(creatures, position);
      if (!creature || creature->npcID != id) continue;
      // ID and pointer go together: with the ID left in place, the next rebinding would look it up
      // and tie the creature to whatever NPC definition stands there by then.
      creature->npcID = 0;
      creature->npc = nullptr;
    }
  };
  makePlain(game->creatures);
  if (!game->mapBuffers) return;
  for (int slot = 0; slot < game->mapBuffers->GetSize(); ++slot)
    if (auto* held = static_cast<CMapBuffer*>(game->mapBuffers->GetAt(slot))) makePlain(held->creatures.get());
}

void RemoveUnboundCreatures(CGame* game, int reportEach) {
  if (!game || !game->creatures) return;
  for (int position = 1; position <= game->creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (!creature || creature->def) continue;
    // Done for held and removed creatures alike, and before RemoveCreature, while the pointer can
    // still be compared with the game's references.
    ForgetCreature(game, creature);
    if (creature->flags2 & kCreatureTempDef) {
      // A creature already off the map has no cell entry to take out, so repeated calls leave a
      // held one as it is. It keeps its list position and ID for when its definition is made
      // again.
      if (creature->head.state != kObjectOffMap)
        RemoveKindFromCell(game, creature->head.x, creature->head.y, kQMapCreature, FitCode<uint16_t>(position));
      creature->head.state = kObjectOffMap;
      RequestRedraw(game);
      continue;
    }
    if (reportEach)
      TDPrintLine("ERROR (RemoveUnboundCreatures): Creature %d missing definition %d; deleting creature", position,
                  creature->defID);
    RemoveCreature(game, creature);
    RequestRedraw(game);
  }
}

// Ownership passes to this object, and Free deletes each entry, so a definition must already be
// out of its list and be added only once.
void CRetiredDefinitions::Add(CGCreatureDef* definition) {
  if (definition) creatures_.push_back(definition);
}

void CRetiredDefinitions::Add(CGNPCDef* definition) {
  if (definition) npcs_.push_back(definition);
}

void CRetiredDefinitions::AddKeptByCreatures(CGCreatureDef* definition) {
  if (definition) keptByCreatures_.push_back(definition);
}

int CRetiredDefinitions::IsKeptByCreatures(const CGCreatureDef* definition) const {
  return std::find(keptByCreatures_.begin(), keptByCreatures_.end(), definition) != keptByCreatures_.end();
}

// Nothing is freed here. Clearing the kept list after the copy leaves each pointer in one vector,
// so Free deletes it once.
void CRetiredDefinitions::ReleaseKeptByCreatures() {
  creatures_.insert(creatures_.end(), keptByCreatures_.begin(), keptByCreatures_.end());
  keptByCreatures_.clear();
}

void CRetiredDefinitions::Free() {
  // Brings the kept creature definitions into creatures_, so the one loop below covers both sets.
  ReleaseKeptByCreatures();
  for (CGCreatureDef* definition : creatures_) delete definition;
  for (CGNPCDef* definition : npcs_) delete definition;
  creatures_.clear();
  npcs_.clear();
}

namespace {

template <class Def>
int Retire(CGame* game, CVPList* list, int id) {
  auto* definition = DefinitionByID<Def>(list, FitCode<uint16_t>(id));
  // The list must let go before the definition is handed over, or both would own it. GetAt counts
  // from 0 and Set from 1: ID 12 is read at index 11 and cleared with Set(12).
  if (!definition || !list->Set(id, nullptr)) return 0;
  game->retiredDefs.Add(definition);
  return 1;
}

}  // namespace

int RetireCreatureDef(CGame* game, int id) {
  // The range is checked while id is still an int, because the look-up narrows it to 16 bits;
  // 65535 is the last ID accepted.
  return game && id >= 1 && id <= 0xFFFF ? Retire<CGCreatureDef>(game, game->creatureDefs, id) : 0;
}

int DeleteCreatureDefKeepingCreatures(CGame* game, int id) {
  if (!game || id < 1 || id > 0xFFFF) return 0;
  auto* definition = DefinitionByID<CGCreatureDef>(game->creatureDefs, FitCode<uint16_t>(id));
  if (!definition || !game->creatureDefs->Set(id, nullptr)) return 0;
  // The one difference from RetireCreatureDef: in this store the definition passes the test in
  // Rebound, so creatures bound to it are left alone.
  game->retiredDefs.AddKeptByCreatures(definition);
  return 1;
}

int RetireNPCDef(CGame* game, int id) {
  return game && id >= 1 && id <= 0xFFFF ? Retire<CGNPCDef>(game, game->npcDefs, id) : 0;
}

void FreeRetiredDefinitions(CGame* game) {
  if (!game) return;
  // Must come before the rebinding, which would otherwise leave creatures on the kept definitions
  // that Free then deletes.
  game->retiredDefs.ReleaseKeptByCreatures();
  RebindCreatureDefinitions(game);
  // In a set-up a script's Teleport causes, the running script, or the
  // command that started it, may be a power of a retired definition: they
  // are freed by the next set-up outside a script. The turn script's
  // portion runs at no depth of its own, yet it is a script all the same.
  if (game->scriptDepth > 0 || game->turnScriptRunning) return;
  game->retiredDefs.Free();
}

void RebindCurrentCreatures(CGame* game) {
  // Has to run first, since it is what sets def to null for a creature whose ID has no definition,
  // and the removal looks for just that.
  RebindCreatureDefinitions(game);
  RemoveUnboundCreatures(game);
}
