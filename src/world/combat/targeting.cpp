/*
 * Joins target selection to the ranged attack and draws shots. SelectAndAttackTarget takes the
 * range from the active character's body, lets SelectTargetKeepLast run the cursor and hands the
 * chosen map cell to PCAttackAt. The last target is kept in CGame as a map cell, while the cursor
 * works in offsets from the party, so it is converted both ways. DrawProjectileLine stands apart
 * from these: it steps two CShotAxis values together from cell to cell.
 */
#include "world/combat/targeting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/maps/map.h"
#include "display/overhead/fx_records.h"
#include "display/overhead/map_display.h"
#include "display/overhead/tile_overlay.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "world/combat/attack.h"
#include "world/combat/ranged_target.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/turns/line_of_sight.h"
#include "world/turns/turn_cycle.h"

namespace {

constexpr unsigned kProjectileCellDelay = 100;  // ms a cell of a projectile shows
constexpr int16_t kRangedMissSound = 10;
constexpr int16_t kRangedHitSound = 11;

// LINEBROWN to LINEDGREY: dashes in their colour.
const CFXTypeColour kLineColours[] = {
    {16, 127, 63, 0}, {17, 255, 0, 0},     {18, 0, 255, 0},  {19, 0, 0, 255},
    {20, 127, 127, 127}, {21, 191, 191, 191}, {22, 63, 63, 63},
};

// One axis of the projectile: position, step and the edges that wrap.
struct CShotAxis {
  // Measured in cells, with whole numbers at cell centres, so cell 3 covers 2.5 up to 3.5.
  float position;
  float step;
  int size;
  int lowerWraps, upperWraps;
  // Steps on; 0 when the step leaves the map over an edge that does not wrap.
  int Advance() {
    // On a size of 20, a step of 1 from 19 reaches 20 and wraps to 0 if the upper edge allows it.
    // One correction is enough, as a step is never longer than one cell. After a 0 the position is
    // off the map and must not be used.
    position += step;
    const float cell = position + 0.5f;
    if (cell < 0) {
      if (!lowerWraps) return 0;
      position += static_cast<float>(size);
    } else if (cell >= static_cast<float>(size)) {
      if (!upperWraps) return 0;
      position -= static_cast<float>(size);
    }
    return 1;
  }
  int Cell() const { return static_cast<int>(std::floor(position + 0.5f)); }
};

}  // namespace

int SelectTargetKeepLast(CGame* game, int16_t* x, int16_t* y, uint8_t* cancelled, int range) {
  if (!game || !x || !y || !cancelled) return 0;
  int dx = 0, dy = 0;
  // A negative column or row means no last target, and the cursor starts on the party. With the
  // party at 10, 10 and a last target at 13, 8 the offset is 3, -2.
  if (game->lastTargetColumn >= 0 && game->lastTargetRow >= 0) {
    dx = game->lastTargetColumn - game->partyColumn;
    dy = game->lastTargetRow - game->partyRow;
  }
  if (!SelectRangedTarget(game, &dx, &dy, cancelled, range)) return 0;
  // A cancelled choice leaves the last target and *x, *y untouched.
  if (*cancelled) return 1;
  game->lastTargetColumn = FitCode<int16_t>(game->partyColumn + dx);
  game->lastTargetRow = FitCode<int16_t>(game->partyRow + dy);
  *x = game->lastTargetColumn;
  *y = game->lastTargetRow;
  return 1;
}

PartyAttack SelectAndAttackTarget(CGame* game, const char* verb) {
  if (!game) return PartyAttack::kFailed;
  TDNewLine();
  const CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  const int range = body && body->def ? body->def->range : 0;
  int16_t x = 0, y = 0;
  uint8_t cancelled = 0;
  if (!SelectTargetKeepLast(game, &x, &y, &cancelled, range)) return PartyAttack::kFailed;
  if (!verb) verb = "ATTACK";
  if (cancelled) {
    TDPrintLine(game->verbosity == 4 ? "%s -- NONE!" : "%s--NONE!", verb);
    PromptCommand(game);
    return PartyAttack::kNoTurn;
  }
  TDPrint("%s", verb);
  // Set just before the attack, so a cancelled choice leaves the earlier sounds in place.
  game->attackMissSound = kRangedMissSound;
  game->attackHitSound = kRangedHitSound;
  return PCAttackAt(game, x, y, 1);
}

int DrawProjectileLine(CGame* game, int x1, int y1, int x2, int y2, uint16_t colour) {
  if (!game) return 0;
  if (!game->displayActive || !game->overhead) return 1;
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  if (colour == 0) colour = kMarkCross;
  // Without this return count would be 0 and the steps below would divide by it.
  if (x1 == x2 && y1 == y2) return 1;
  const CGMap* map = game->map;
  CShotAxis ax{static_cast<float>(x1), 0, game->mapWidth, SightWraps(map, kBorderW), SightWraps(map, kBorderE)};
  CShotAxis ay{static_cast<float>(y1), 0, game->mapHeight, SightWraps(map, kBorderN), SightWraps(map, kBorderS)};
  // Across wrapping edges the shot takes the shorter way: on a width of 20, from column 18 to 1 is
  // 3 steps east, not 17 west.
  const int dx = ShorterWrappedDelta(x2 - x1, ax.size, ax.upperWraps, ax.lowerWraps);
  const int dy = ShorterWrappedDelta(y2 - y1, ay.size, ay.upperWraps, ay.lowerWraps);
  // The longer axis moves one whole cell a step and the other a fraction: dx 4 and dy -2 give
  // count 4 and steps 1 and -0.5.
  const int count = std::max(std::abs(dx), std::abs(dy));
  ax.step = static_cast<float>(dx) / static_cast<float>(count);
  ay.step = static_cast<float>(dy) / static_cast<float>(count);

  CTileOLColour spec;
  const CTileOLColour* specToUse = nullptr;
  int mark = colour;
  // A type in the table becomes a dash in its colour; any other value is used directly as the
  // mark.
  for (const CFXTypeColour& line : kLineColours)
    if (line.type == colour) {
      spec.red = line.red, spec.green = line.green, spec.blue = line.blue;
      specToUse = &spec;
      mark = kMarkDash;
    }
  if (mark == kMarkDash && std::abs(dx) < std::abs(dy)) mark = kMarkVerticalDash;

  std::unique_ptr<CTileOL> overlay;
  int ok = 1;
  for (int i = 0; i <= count && ok; ++i) {
    const int column = ax.Cell(), row = ay.Cell();
    int screenColumn = 0, screenRow = 0;
    // Cells outside the view are passed over without a delay, and the overlay is created at the
    // first visible one.
    if (game->overhead->MapToScreen(&screenColumn, &screenRow, column, row)) {
      if (!overlay) {
        overlay = std::make_unique<CTileOL>();
        ok = overlay->Init(game->overhead);
      }
      ok = ok && overlay->DrawCell(screenColumn, screenRow, mark, specToUse);
      if (!ok) break;
      NoteFX("SHOT " + std::to_string(column) + " " + std::to_string(row) + " mark " + std::to_string(mark));
      ASleep(kProjectileCellDelay);
    }
    // Leaving the map over a closed edge ends the line early but still counts as success.
    if (!ax.Advance() || !ay.Advance()) break;
  }
  // Drawing errors break out of the loop instead of returning, so the marks are removed then as
  // well.
  if (overlay) overlay->Remove();
  return ok;
}
