#include "world/creatures/creature_targets.h"

#include <algorithm>

#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/attack_targets.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/party/party_active.h"
#include "world/turns/terrain_beyond.h"

namespace {

CGCreature* PartyBody(const CGame* game) { return game->activeChar ? game->activeChar->body : nullptr; }

// Rules 2 on: the party's bodies first, then the creature on top of the cell.
CGCreature* TargetOnCell(CGame* game, const CGCreature* searcher, int x, int y, uint8_t* isParty) {
  if (AttacksParty(searcher) || AttacksAll(searcher)) {
    if (x == game->partyColumn && y == game->partyRow && PartyBody(game)) {
      if (isParty) *isParty = 1;
      return PartyBody(game);
    }
    if (game->splitSlot != 0) {
      CGPC* member = GetPartyMemberAt(game, x, y);
      if (member && member->body && member->body->def) {
        // The body's definition names its character again, which it does
        // not own: the party list does.
        member->body->def->pc = member;
        member->body->def->defFlags &= static_cast<uint8_t>(~kDefOwnsCharacter);  // narrow: a mask of the record's own bits
        if (isParty) *isParty = 1;
        return member->body;
      }
    }
  }
  CGCreature* candidate = GetCreatureAt(game, x, y, 0);
  if (!candidate || candidate == searcher) return nullptr;
  if (AttacksAll(searcher)) return AttacksAll(candidate) ? nullptr : candidate;
  if (AttacksDefenders(searcher) && IsDefender(candidate)) return candidate;
  if (AttacksParty(searcher) && IsPartyAlly(candidate)) return candidate;
  if (searcher->targetGroup != 0 && searcher->targetGroup == candidate->groupID) return candidate;
  if (IsCreaturePeaceful(candidate)) return nullptr;
  if (AttacksAll(candidate)) return candidate;
  if (IsDefender(searcher) && AttacksDefenders(candidate)) return candidate;
  if (IsPartyAlly(searcher) && AttacksParty(candidate)) return candidate;
  return nullptr;
}

}  // namespace

CGCreature* GetCreatureTargetAt(CGame* game, const CGCreature* searcher, int x, int y, uint8_t* isParty) {
  if (!game || !searcher || !game->map) return nullptr;
  if (GetTerrainBeyond(game, &x, &y, nullptr)) return nullptr;
  return TargetOnCell(game, searcher, x, y, isParty);
}

CGCreature* FindCreatureTarget(CGame* game, CGCreature* searcher, uint8_t* isParty) {
  if (isParty) *isParty = 0;
  if (!game || !searcher) return nullptr;
  int radius = game->findEnemyDistOnMap;
  if (searcher->aiMode == ai_mode::kHostile && searcher->aiDist > 0 && searcher->aiDist < radius)
    radius = searcher->aiDist;
  // Every cell of the map lies within a ring of the map's extent (a wrap
  // only repeats cells nearer by the other side): rings past it find nothing.
  const int extent = std::max<int>(game->mapWidth, game->mapHeight) - 1;
  if (radius > extent) radius = extent;
  const int x = searcher->head.x, y = searcher->head.y;
  auto at = [&](int cx, int cy) { return GetCreatureTargetAt(game, searcher, cx, cy, isParty); };
  for (int b = 1; b <= radius; ++b) {
    const int straight[4][2] = {{x, y - b}, {x + b, y}, {x, y + b}, {x - b, y}};
    for (const auto& cell : straight)
      if (CGCreature* target = at(cell[0], cell[1])) return target;
    // Each side from its corner clockwise over 2b cells, its middle (tried
    // above) left out: (start, step) for north, east, south and west.
    const int sides[4][4] = {{x - b, y - b, 1, 0}, {x + b, y - b, 0, 1}, {x + b, y + b, -1, 0}, {x - b, y + b, 0, -1}};
    for (const auto& side : sides) {
      for (int i = 0; i < 2 * b; ++i) {
        if (i == b) continue;
        if (CGCreature* target = at(side[0] + i * side[2], side[1] + i * side[3])) return target;
      }
    }
  }
  return nullptr;
}
