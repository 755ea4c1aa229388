// The area power: the power a CIRCLE power names, on its centre and on every
// target within the circle's radius, ring by ring in the circle's order.
#include <memory>

#include "display/overhead/fx_records.h"
#include "framework/text/text_console.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/combat/area_iterators.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/combat/powers_support.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_split.h"
#include "world/game/view/map_fx.h"
#include "world/objects/creature_list.h"
#include "world/turns/line_of_sight.h"
#include "world/turns/terrain_beyond.h"

using namespace powers;

namespace {

constexpr int kMaxAreaCells = 256;
// An area power may name another, or itself: as deep as the treasure tables
// go, then the chain fails (and with it every level above).
constexpr int kMaxAreaDepth = 64;
int g_areaDepth = 0;

struct CAreaDepth {
  CAreaDepth() { ++g_areaDepth; }
  ~CAreaDepth() { --g_areaDepth; }
  CAreaDepth(const CAreaDepth&) = delete;
  CAreaDepth& operator=(const CAreaDepth&) = delete;
};
constexpr uint8_t kCellEffectKind = 1;
constexpr uint8_t kAreaCellMode = 5;

const CFXTypeColour kAreaColours[] = {
    {1, 255, 0, 0}, {2, 0, 255, 0}, {3, 0, 0, 255}, {4, 255, 255, 255}, {5, 63, 63, 63},
};

int ShowArea(CGame* game, const CGCreaturePower* circle, const CGCreature* centre, int radius) {
  CFXColour colour;
  colour.kind = kCellEffectKind;
  colour.mode = kAreaCellMode;
  for (const CFXTypeColour& c : kAreaColours)
    if (c.type == circle->fx[0]) colour.red = c.red, colour.green = c.green, colour.blue = c.blue;
  colour.soundId = circle->fx[1];
  return FXCircleIteratorEx(game, centre->head.x, centre->head.y, radius, 1, &colour);
}

// The active body on the party's cell while the party is whole.
CGCreature* BodyAt(CGame* game, int column, int row) {
  CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  return body && column == game->partyColumn && row == game->partyRow && body->hp > 0 ? body : nullptr;
}

struct CAreaRun {
  CGame* game;
  CGCreaturePower* spread;
  CSubject user;
  const uint8_t* modifier;
  int onlyEnemies;  // FLAG1 with a user: who the user is at war with

  // 1 when the target passes the filter.
  int Hits(const CGCreature* target, int isBody) const {
    if (!onlyEnemies) return 1;
    const CGCreature* u = user.Get();
    if (!u) return 1;
    const int friendlyUser = IsCreatureNotEnemy(game, u);
    const int friendlyTarget = isBody || IsCreatureNotEnemy(game, target);
    return friendlyUser ? !friendlyTarget : friendlyTarget;
  }

  int Apply(CGCreature* target, int isBody, int column, int row) {
    if (!target || !Hits(target, isBody)) return 1;
    int ok = 1;
    if (isBody) {
      // A sleep on a character lasts its own turns, as SLEEPEX does.
      const uint16_t kind = spread->kind;
      if (kind == kPowerSleep) spread->kind = kPowerSleepEx;
      if (!game->party || game->splitSlot) ok = DoPower(game, spread, user.Get(), target, nullptr) != PowerResult::kError;
      else ok = DoPowerParty(game, spread, user.Get());
      spread->kind = kind;
    } else {
      ok = DoPowerNPC(game, spread, target, user.Get(), modifier) != 0;
    }
    if (!ok) TDPrintLine("ERROR (DoAreaPowerCircle): Effect %d failed for pos %d %d", spread->ownerEffect, column, row);
    return ok;
  }
};

// The spread on every living member at the cell but the one already hit:
// a split party's members each (several may share a cell), else the whole
// party once through the active body. 0 when a member's power failed.
int ApplyToBodiesAt(CAreaRun& run, int column, int row, const CGCreature* done) {
  CGame* game = run.game;
  if (!game->party || !game->splitSlot) {
    CGCreature* body = BodyAt(game, column, row);
    return !body || body == done || run.Apply(body, 1, column, row);
  }
  const CPartyLoopWatch watch(game);
  for (int slot = 1; watch.Holds() && slot <= game->party->GetSize(); ++slot) {
    CGPC* member = GetLivingPartyMember(game, slot);
    if (!member || member->body == done || member->body->head.x != column || member->body->head.y != row) continue;
    if (!run.Apply(member->body, 1, column, row)) return 0;
  }
  return 1;
}

}  // namespace

int DoAreaPowerCircle(CGame* game, int mode, CGCreaturePower* circle, CGCreature* centre, CGCreature* user,
                      const uint8_t* modifier) {
  if (!game || !circle || !centre) return 0;
  if (g_areaDepth >= kMaxAreaDepth) {
    TDPrintLine("ERROR (DoAreaPowerCircle): Too many recursive calls");
    return 0;
  }
  const CAreaDepth depth;
  CGCreaturePower* spread = GetEffectPower(game, circle->param1);
  if (!spread) {
    TDPrintLine("ERROR (DoAreaPowerCircle): Undefined referenced power %d", circle->param1);
    return 0;
  }
  const int radius = circle->param2 & 0xFF;
  const int16_t centreX = centre->head.x, centreY = centre->head.y;
  CSubject centreHolder(game, centre);
  if (circle->fx[0] && !ShowArea(game, circle, centre, radius)) return 0;
  auto iterator = std::make_unique<CCircleIterator>();
  if (!iterator->Init(1, radius)) {
    TDPrintLine("ERROR (DoAreaPowerCircle): Could not create iterator object");
    return 0;
  }
  iterator->SetCentre(centreX, centreY);
  CAreaRun run{game, spread, CSubject(game, user), modifier, (circle->flags & kPowerFlag1) && user};
  // A script power that moved the party on ends the spread: the cells
  // around the centre are another map's.
  const CMapContext context;
  CGCreature* first = centreHolder.Get();
  if (first && !run.Apply(first, mode == kAreaPartySide, centreX, centreY)) return 0;
  // The members of a split party who share the centre's cell are in the
  // circle as well, each once.
  if (first && mode == kAreaPartySide && game->party && game->splitSlot && context.Holds() &&
      !ApplyToBodiesAt(run, centreX, centreY, first))
    return 0;
  for (int cell = 0; cell < kMaxAreaCells && context.Holds(); ++cell) {
    int16_t x = 0, y = 0;
    if (iterator->Next(&x, &y) != CircleStep::kCell) break;
    if (GetTerrainBeyondShort(game, &x, &y, nullptr) != 0) continue;
    if (spread->checkLOS && iterator->GetRadius() > 1) {
      uint8_t sight = kSightClear;
      CheckLineOfSight(game, &sight, centreX, centreY, x, y);
      if (sight != kSightClear) continue;
    }
    // Looked up afresh on every cell: a script run on an earlier cell may
    // have moved or removed what stood here.
    if (CGCreature* creature = GetCreatureAt(game, x, y, 0)) {
      if (!run.Apply(creature, 0, x, y)) return 0;
    } else if (!ApplyToBodiesAt(run, x, y, nullptr)) {
      return 0;
    }
  }
  return 1;
}
