/*
 * Runs a key loop around one CTargetCursor, which keeps the party's screen cell as a fixed origin
 * and a second cell that the keys move. After a handled key the loop prints the new distance,
 * redraws the mark if the cell changed and prompts again. Range and sight decide the mark's shape
 * and whether Enter is taken, but not where the cursor may go; just the grid's edge stops it. Init
 * must succeed before the first Mark, since both work on the same overlay.
 */
#include "world/combat/ranged_target.h"

#include <cstdlib>

#include "display/overhead/map_display.h"
#include "display/overhead/tile_overlay.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/view/screen_lock.h"
#include "world/turns/line_of_sight.h"
#include "world/turns/turn_cycle.h"

namespace {

constexpr int kMarkValid = kMarkBox;
constexpr int kMarkInvalid = kMarkCrossedBox;

struct CCursorMove {
  int key;
  const char* word;
  int dx, dy;
};

// Rows grow downward on the screen, so NORTH is -1 and SOUTH is 1.
const CCursorMove kCursorMoves[] = {
    {VK_LEFT, "WEST", -1, 0},
    {VK_UP, "NORTH", 0, -1},
    {VK_RIGHT, "EAST", 1, 0},
    {VK_DOWN, "SOUTH", 0, 1},
};

const CCursorMove* FindMove(int key) {
  for (const CCursorMove& move : kCursorMoves)
    if (move.key == key) return &move;
  return nullptr;
}

class CTargetCursor {
 public:
  CTargetCursor(CGame* game, int range) : game_(game), range_(range) {
    // Cells here are screen cells, and the grid size is read once, through an overhead display
    // that must exist; SelectRangedTarget checks it first.
    GetPartyScreenCell(game, &partyColumn_, &partyRow_);
    game->overhead->GetSize(&columns_, &rows_);
    column_ = partyColumn_;
    row_ = partyRow_;
  }

  // Kept apart from the constructor because it can fail, and the caller has to return 0 then.
  int Init() { return overlay_.Init(game_->overhead); }
  // Takes the mark off on every way out of SelectRangedTarget once the cursor exists, errors
  // included.
  ~CTargetCursor() { overlay_.Remove(); }

  int InGrid(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
  int Distance() const { return ApproxDistance(column_ - partyColumn_, row_ - partyRow_); }
  int InSight() const {
    uint8_t sight = kSightClear;
    CheckScreenLineOfSight(game_, &sight, partyColumn_, partyRow_, column_, row_);
    return sight == kSightClear;
  }
  // Range is tested first, so no sight line is traced for a cell too far away.
  int IsValid() const { return Distance() <= range_ && InSight(); }

  // The start cell, or the party's when it is off the grid, out of range or
  // out of sight. The distance to show: the start offset's (it tells the
  // player how far the last target was), 0 off the grid.
  int Start(int dx, int dy) {
    column_ = partyColumn_ + dx;
    row_ = partyRow_ + dy;
    if (!InGrid(column_, row_)) {
      Centre();
      return 0;
    }
    const int distance = Distance();
    if (!IsValid()) Centre();
    return distance;
  }
  void Centre() {
    column_ = partyColumn_;
    row_ = partyRow_;
  }
  int Move(const CCursorMove& move) {
    // Tested before anything changes, so a refused move leaves the cursor where it was.
    if (!InGrid(column_ + move.dx, row_ + move.dy)) return 0;
    column_ += move.dx;
    row_ += move.dy;
    return 1;
  }
  int Mark(int type) {
    CTileOLColour spec;
    spec.keep = 1;
    spec.frameId = 1;
    return overlay_.DrawCell(column_, row_, type, &spec);
  }
  void Offset(int* dx, int* dy) const {
    *dx = column_ - partyColumn_;
    *dy = row_ - partyRow_;
  }

 private:
  CGame* game_;
  int range_;
  int partyColumn_ = 0, partyRow_ = 0;
  int columns_ = 0, rows_ = 0;
  int column_ = 0, row_ = 0;
  CTileOL overlay_;
};

}  // namespace

int SelectRangedTarget(CGame* game, int* dx, int* dy, uint8_t* cancelled, int range) {
  uint8_t unused = 0;
  if (!cancelled) cancelled = &unused;
  // Comes before the check of dx and dy, so with the display off they may be null.
  if (!game || !game->displayActive) {
    *cancelled = 1;
    return 1;
  }
  if (!dx || !dy) {
    TDPrintLine("ERROR (SelectRangedTarget): Position required");
    return 0;
  }
  if (!game->overhead) return 0;
  CTargetCursor cursor(game, range);
  if (!cursor.Init()) return 0;
  const int distance = cursor.Start(*dx, *dy);
  if (!cursor.Mark(kMarkValid)) return 0;
  TDPrintLine("DIST: %d", distance);
  PromptCommand(game);

  for (;;) {
    const int key = TDGetKey();
    // Cancelling leaves *dx and *dy as the caller passed them.
    if (IsQuitPosted() || key == VK_ESCAPE) {
      *cancelled = 1;
      return 1;
    }
    if (key == VK_RETURN) {
      // Enter on a cell out of range or sight is ignored without a message.
      if (!cursor.IsValid()) continue;
      cursor.Offset(dx, dy);
      *cancelled = 0;
      return 1;
    }
    // Stays 0 for a refused arrow, which still prints the distance and prompts but needs no new
    // mark.
    int moved = 0;
    if (key == VK_SPACE) {
      TDPrintLine("CENTER");
      cursor.Centre();
      moved = 1;
    } else if (const CCursorMove* move = FindMove(key)) {
      TDPrintLine("%s", move->word);
      moved = cursor.Move(*move);
      if (!moved) {
        TDPrintLine("BLOCKED!");
        PlaySoundID(game, kRefusalSound, 0);
      }
    } else {
      continue;
    }
    const int inSight = cursor.InSight();
    // BLOCKED speaks of sight alone; a visible cell beyond the range shows a plain distance and
    // the crossed mark.
    TDPrintLine(inSight ? "DIST: %d" : "DIST: %d (BLOCKED)", cursor.Distance());
    if (moved && !cursor.Mark(cursor.IsValid() ? kMarkValid : kMarkInvalid)) return 0;
    PromptCommand(game);
  }
}
