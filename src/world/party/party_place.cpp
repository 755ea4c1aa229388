#include "world/party/party_place.h"

#include <cstdint>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "world/game/game.h"
#include "world/party/party_list.h"
#include "world/party/party_split.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/turn_timers.h"

namespace {

uint16_t BodyTile(const CGPC* member) {
  return member->body && member->body->def ? member->body->def->head.tile : 0;
}

CGCreature* ActiveBody(const CGame* game) {
  return game && game->activeChar ? game->activeChar->body : nullptr;
}

}  // namespace

void SetPartyCell(CGame* game, int32_t column, int32_t row) {
  if (!game) return;
  game->partyColumn = column;
  game->partyRow = row;
}

void SetPartyCellToBody(CGame* game, const CGCreature* body) {
  if (body) SetPartyCell(game, body->head.x, body->head.y);
}

void SetPartyFacing(CGame* game, uint8_t facing) {
  if (game) game->partyFacing = facing;
}

void SetPartyFacingOrKeep(CGame* game, uint8_t facing) {
  if (facing != kFacingNone) SetPartyFacing(game, facing);
}

void TurnPartyFacing(CGame* game, int quarterTurns) {
  if (game) SetPartyFacing(game, TurnedFacing(game->partyFacing, quarterTurns));
}

void SetPartyIcon(CGame* game, uint16_t tile) {
  if (game) game->partyIcon = FitCode<int16_t>(tile);
}

void ShowActiveBodyAsPartyIcon(CGame* game) {
  if (game) SetPartyIcon(game, game->activeChar ? BodyTile(game->activeChar) : 0);
}

void SetMovedThisTurn(CGame* game, uint8_t moved) {
  if (game) game->movedThisTurn = moved;
}

void MoveActiveBodyToPartyCell(CGame* game) {
  CGCreature* body = ActiveBody(game);
  if (!body) return;
  body->head.x = FitCode<int16_t>(game->partyColumn);
  body->head.y = FitCode<int16_t>(game->partyRow);
}

void TurnActiveBodyToPartyFacing(CGame* game) {
  if (CGCreature* body = ActiveBody(game)) body->head.facing = game->partyFacing;
}

void PlaceActiveBody(CGame* game) {
  MoveActiveBodyToPartyCell(game);
  TurnActiveBodyToPartyFacing(game);
}

void SetActiveCharacter(CGame* game, CGPC* member) {
  if (game) game->activeChar = member;
}

ActiveChange ChangeActiveMember(CGame* game, CGPC* member) {
  if (!game || !member) return ActiveChange::kDone;
  // The party rides with whoever leads it: a vehicle the old active member
  // sits in passes to the new one (a member who fell aboard included), so
  // the party is never left on foot in the water with its boat in a dead
  // member's record.
  CGPC* old = game->activeChar;
  CGVehicle* vehicle = old && old != member ? old->vehicle : nullptr;
  if (vehicle && !LeaveVehicle(game)) {
    old->vehicle = vehicle;
    return ActiveChange::kExitFailed;
  }
  if (old && old != member) SwapPMData(old, member);
  game->activeChar = member;
  SetPartyIcon(game, BodyTile(member));
  // A whole party stands in one cell, which only the active member's body
  // follows: the new one's body takes the party's cell and facing (a member
  // who joined may still stand where it joined). While the party is split
  // the caller moves the party to the body instead.
  if (!IsSplit(game)) PlaceActiveBody(game);
  if (vehicle && !BoardVehicle(game, vehicle)) return ActiveChange::kBoardFailed;
  return ActiveChange::kDone;
}

void KeepActiveTurnInBody(CGame* game) {
  CGCreature* body = ActiveBody(game);
  if (!body) return;
  if (body->def) body->def->head.tile = FitCode<uint16_t>(game->partyIcon);
  MoveActiveBodyToPartyCell(game);
  body->delay = game->autoTurns;
}

int SwitchActivePCTemp(CGame* game, CGPC* member) {
  if (!game || !member || !member->body) return 0;
  KeepActiveTurnInBody(game);
  game->activeChar = member;
  SetPartyIcon(game, BodyTile(member));
  SetPartyCellToBody(game, member->body);
  SetAutoTurns(game, member->body->delay);
  return 1;
}

int MakeActiveMember(CGame* game, CGPC* member) { return SwitchActivePCTemp(game, member); }

void HandOverTurn(CGame* game, CGPC* member) {
  CGPC* old = game->activeChar;
  if (old && old->body) {
    if (old->body->def) old->body->def->head.tile = FitCode<uint16_t>(game->partyIcon);
    old->body->delay = game->autoTurns;
    old->turnState.moved = game->movedThisTurn;
    old->turnState.terrainDelay = game->terrainEffectDelay;
    old->turnState.terrainEffect = game->terrainEffectID;
    old->turnState.delayPoints = game->terrainEffect.bankedDelay;
    old->turnState.ratePoints = game->terrainEffect.frequency;
  }
  ChangeActiveMember(game, member);
  CGCreature* body = member->body;
  SetPartyCellToBody(game, body);
  if (IsCompassFacing(body->head.facing)) SetPartyFacing(game, body->head.facing);
  SetAutoTurns(game, body->delay);
  SetMovedThisTurn(game, member->turnState.moved);
  TakeTerrainEffectState(game, member->turnState);
}
