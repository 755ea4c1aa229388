/*
 * Relates the party to the creatures on the current map and draws the members of a split party.
 * The danger test goes through the creature list and narrows it by place, enmity, distance and at
 * last line of sight, while the flanking test looks one cell past the defender, for a creature
 * first and for the party second. Both read the party's cell from the game. A nonzero split slot
 * means that members are looked up by their own cells; with 0 the active member's body stands for
 * the whole party.
 */
#include "world/party/party_map.h"

#include <cstdlib>

#include "display/overhead/map_display.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/combat/hostility.h"
#include "world/creatures/creature_targets.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/objects/creature_list.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/turns/line_of_sight.h"
#include "world/turns/terrain_beyond.h"

namespace {

constexpr int kDefaultDangerRadius = 11;
// The party's partner on the cell: a split party's living member there, or
// the whole party when it stands there.
CGCreature* PartyBodyAt(CGame* game, int x, int y) {
  if (game->splitSlot != 0) {
    CGPC* member = GetPartyMemberAt(game, x, y);
    return member ? member->body : nullptr;
  }
  if (game->activeChar && game->partyColumn == x && game->partyRow == y) return game->activeChar->body;
  return nullptr;
}

}  // namespace

int IsDangerNearby(CGame* game, int radius) {
  if (!game || !game->creatures) return 0;
  if (radius <= 0) radius = kDefaultDangerRadius;
  for (int index = 0; index < game->creatures->GetSize(); ++index) {
    const auto* creature = static_cast<const CGCreature*>(game->creatures->GetAt(index));
    if (!creature || creature->head.state == kObjectOffMap || creature->head.x < 0 || creature->head.y < 0) continue;
    if (IsCreatureNotEnemy(game, creature)) continue;
    if (ApproxDistance(creature->head.x - game->partyColumn, creature->head.y - game->partyRow) >= radius) continue;
    // Starts as blocked, so a check that stores nothing counts as not seen.
    uint8_t sight = kSightBlocked;
    CheckLineOfSight(game, &sight, creature->head.x, creature->head.y, game->partyColumn, game->partyRow);
    if (sight != kSightBlocked) return 1;
  }
  return 0;
}

CGCreature* CheckFlanking(CGame* game, int attackerX, int attackerY, int defenderX, int defenderY) {
  if (!game) return nullptr;
  const int stepX = defenderX - attackerX;
  const int stepY = defenderY - attackerY;
  // Passes one step along a row or column only: attacker (4,5) and defender (5,5) give 1, while a
  // diagonal gives 2 and a shared cell 0.
  if (std::abs(stepX) + std::abs(stepY) != 1) return nullptr;
  int beyondX = defenderX + stepX;
  int beyondY = defenderY + stepY;
  // A creature on the far cell settles the answer: if it does not target the defender's cell, the
  // result is none and the party is not tried.
  if (CGCreature* partner = GetCreatureAt(game, beyondX, beyondY, 1))
    return GetCreatureTargetAt(game, partner, defenderX, defenderY, nullptr) ? partner : nullptr;

  GetTerrainBeyond(game, &beyondX, &beyondY, nullptr);  // across a wrapping edge
  CGCreature* member = PartyBodyAt(game, beyondX, beyondY);
  if (!member) return nullptr;
  const CGCreature* defender = GetCreatureAt(game, defenderX, defenderY, 1);
  return defender && !IsCreatureNotEnemy(game, defender) ? member : nullptr;
}

int DrawPartyIcons(CGame* game) {
  if (!game || !game->party || !game->overhead) return 1;
  for (int slot = game->party->GetSize(); slot >= 1; --slot) {
    const CGPC* member = GetPartyMemberByPos(game->party, slot);
    // IsMemberOnMap is 0 for an empty slot and for a member without a body, so it must come before
    // the reads through member->body.
    if (!IsMemberOnMap(member) || member == game->activeChar || !member->body->def) continue;
    PutTileAtMapCell(game->overhead, member->body->head.x, member->body->head.y, member->body->def->head.tile);
  }
  return 1;
}
