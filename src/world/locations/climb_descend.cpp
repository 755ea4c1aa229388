// ClimbDescend and the E (enter) command (climb_descend.h).
#include "world/locations/climb_descend.h"

#include <cstdlib>
#include <memory>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/map_context.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/effects.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/current_map.h"
#include "world/game/game_codes.h"
#include "world/locations/use_location.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/objects/location_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/turns/border_move.h"
#include "world/turns/turn_cycle.h"

namespace {


CGLocation* FindLocationByID(const CGame* game, uint16_t id) {
  for (int i = 1; game->locations && i <= game->locations->GetSize(); ++i) {
    auto* location = static_cast<CGLocation*>(game->locations->Get(i));
    if (location && location->head.id == id) return location;
  }
  return nullptr;
}

// The map may be left upward (or downward) at all.
int CanLeaveThatWay(const CGame* game, int descend) {
  const uint16_t linked = game->mapGameData ? (descend ? game->mapGameData->downMap : game->mapGameData->upMap) : 0;
  const CGUDBorder* border = game->map ? (descend ? game->map->downBorder : game->map->upBorder) : nullptr;
  return linked != 0 || border != nullptr;
}

// What a climb or descent without a location finds in the ground: kGoOn
// with a temporary location made from the effect's definition, kEnded when
// the command ended here (a message, or nothing to climb).
CommandStep LocationFromTerrain(CGame* game, int descend, std::unique_ptr<CGLocation>* made) {
  const int column = game->partyColumn, row = game->partyRow;
  const CGEffect* effect = GetTerrainEffectAt(game, column, row);
  if (effect && effect->type == kEffectUpDown) {
    CGLocationDef* def = effect->refID ? DefinitionByID<CGLocationDef>(game->locationDefs, effect->refID) : nullptr;
    if (def && CanLeaveThatWay(game, descend)) {
      auto location = std::make_unique<CGLocation>();
      if (!location->SetDef(0, def)) {
        TDPrintLine("ERROR (ClimbDescend): Init of location object failed");
        return CommandStep::kFailed;
      }
      location->name = AllocString(GetTileName(game, GetTerrainIDAt(game, column, row)));
      *made = std::move(location);
      return CommandStep::kGoOn;
    }
    if (!def && effect->message) {
      TDNewLine();
      TDPrintLines(effect->message);
      TDNewLine();
      EndPlayerTurn(game);
      return CommandStep::kEnded;
    }
  }
  TDPrintLine("-WHAT?");
  PromptCommand(game);
  return CommandStep::kEnded;
}

// The location the climb or descent follows, by its definition's kind; null
// when it leads the other way.
CGLocation* ChooseByKind(CGame* game, CGLocation* location, int descend) {
  const uint16_t kind = location->def ? location->def->head.type : 0;
  if (kind == kLocationUp) return descend ? nullptr : location;
  if (kind == kLocationDown) return descend ? location : nullptr;
  if (kind != kLocationUpDown) return nullptr;
  if (location->autoFilled) location->linkMap = 0;
  if (descend && location->next)
    if (CGLocation* next = FindLocationByID(game, location->next)) return next;
  return location;
}

void FillLink(CGame* game, CGLocation* location, const CGUDBorder* border, int descend) {
  const CGMapGameData* data = game->mapGameData;
  if (location->linkMap == 0) {
    const uint16_t linked = data ? (descend ? data->downMap : data->upMap) : 0;
    location->linkMap = linked ? linked : (border ? border->targetMap : 0);
    location->autoFilled = 1;
  }
  if (location->linkType == 0 && data) {
    location->linkType = descend ? data->downActivation : data->upActivation;
    location->autoFilled = 1;
  }
}

}  // namespace

int ClimbDescend(CGame* game, int descend) {
  if (!game) return 0;
  if (!game->playing) return 1;
  if (descend != 0 && descend != 1) return 0;
  TDPrint(descend ? "DESCEND" : "CLIMB");
  std::unique_ptr<CGLocation> temporary;
  CGLocation* location = GetLocationAt(game, game->partyColumn, game->partyRow, 1);
  if (!location) {
    const CommandStep found = LocationFromTerrain(game, descend, &temporary);
    if (found != CommandStep::kGoOn) return found == CommandStep::kEnded ? 1 : 0;
    location = temporary.get();
  }
  if (!CheckVehicleUseLocation(game, location)) return PromptCommand(game);
  location = ChooseByKind(game, location, descend);
  if (!location) {
    TDPrintLine("-WHAT?");
    return PromptCommand(game);
  }
  TDPrintLine("-%s", location->GetName() ? location->GetName() : "");
  const CGUDBorder* border = game->map ? (descend ? game->map->downBorder : game->map->upBorder) : nullptr;
  FillLink(game, location, border, descend);
  if (border) {
    if (border->exit) {
      if (game->party) location->flags |= kLocationExit;
      else PopReturnPosition(game);
    }
    if (border->buffering) SetLeaveMapBufferOnly(game, 1);
  }
  // The location belongs to the map it leads from: what the check below
  // needs of it is read before the map changes.
  const uint16_t linkedMap = location->linkMap;
  const bool byExit = (location->flags & kLocationExit) != 0;
  const CGPC* climber = game->activeChar;
  const CMapContext context;
  const LocationUse result = UseLocation(game, location);
  if (result == LocationUse::kRefused) return PromptCommand(game);
  // A start script of the map it led to may have moved the party on: the
  // way up or down then belongs to a map the party is not on.
  const bool onLinkedMap = linkedMap == 0 || byExit || CurrentMapID(game) == linkedMap;
  // A member of a split party who went alone marks the way for the others:
  // a shaft of the terrain is no location they could find again.
  const bool wentAlone = context.Holds() && IsSplit(game) && climber && climber->body &&
                         climber->body->head.state == kObjectOffMap;
  if (result == LocationUse::kDone && (onLinkedMap || wentAlone)) {
    SetMovedThisTurn(game, descend ? kMovedDown : kMovedUp);
    SetBorderDirection(game, descend ? kBorderDown : kBorderUp);
  }
  EndPlayerTurn(game);
  return result == LocationUse::kDone ? 1 : 0;
}

int CGame::Climb() { return ClimbDescend(this, 0); }
int CGame::Descend() { return ClimbDescend(this, 1); }

int CGame::Enter() {
  if (!playing) return 1;
  TDPrint("ENTER");
  CGLocation* location = GetLocationAt(this, partyColumn, partyRow, 1);
  if (!location) {
    TDPrintLine(" WHAT?");
    return PromptCommand(this);
  }
  if (!CheckVehicleUseLocation(this, location)) return PromptCommand(this);
  const uint16_t kind = location->def ? location->def->head.type : 0;
  if (kind == 0 || kind == kLocationNormal) {
    TDPrintLine("-%s", location->GetName() ? location->GetName() : "");
    const LocationUse used = UseLocation(this, location);
    if (used == LocationUse::kRefused) return PromptCommand(this);  // the turn stays
    if (used == LocationUse::kFailed) return 0;
    SetMovedThisTurn(this, kMovedThroughLocation);
    EndPlayerTurn(this);
    return 1;
  }
  if (kind == kLocationSign) {
    TDPrintLine("-The sign reads:");
    if (location->message) TDPrintLines(location->message);
    TDNewLine();
    EndPlayerTurn(this);
    return 1;
  }
  TDPrintLine(" WHAT?");
  return PromptCommand(this);
}
