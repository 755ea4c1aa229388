// Drawing the status panel on the sidebar.
#include "world/party/stats/status_panel.h"

#include <cstdio>

#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "world/game/game.h"

namespace {

// Paints the sidebar's labels and values and later refreshes single values in place. A full draw
// starts at row 0 and walks down by line ends, while an update works out its row from the value
// kind and moves the cursor there. Both end in DrawValueField, which blanks the value field,
// prints the number and sets or removes the highlight. The rows fixed in UpdateStatusValue must
// therefore match the order in which DrawStatusPanel prints its lines. A bit in the game's
// statusBits records that the S.P. line was drawn, and S.P. updates depend on it.
constexpr int kValueColumn = 5;
constexpr int kHighlightEndColumn = 9;
constexpr int32_t kFoodMaximum = 100;
constexpr uint8_t kStatusBitSPShown = 1;

// Indexed by the game's currentWind. Every text is padded to ten characters, so a shorter one
// fully covers a longer one.
const char* const kWindTexts[] = {"WIND=NONE ", "WIND=NORTH", "WIND=EAST ", "WIND=SOUTH", "WIND=WEST ", "WIND=CALM "};

CTextDisplay* Sidebar(CGame* game) { return game ? game->sidebarText : nullptr; }

int32_t ItemQuantity(const CGame* game, uint16_t itemType) {
  const CGPC* pc = game->activeChar;
  if (!pc || !pc->inventory) return 0;
  const CGItem* item = pc->inventory->FindType(itemType);
  return item ? item->quantity : 0;
}

// The vehicle the active character is aboard, when its definition has hit points.
const CGVehicle* VehicleWithHP(const CGame* game) {
  const CGPC* pc = game->activeChar;
  // A vehicle without maximum hit points counts as none, so row 0 then falls back to the body.
  if (!pc || !pc->vehicle || !pc->vehicle->def || pc->vehicle->def->hpMax <= 0) return nullptr;
  return pc->vehicle;
}

int32_t BodyMaxHP(const CGame* game) {
  const CGPC* pc = game->activeChar;
  return pc && pc->body && pc->body->def ? pc->body->def->hpMax : 0;
}

// The vehicle's hit points take the place of the body's while one is boarded. Without a body the
// result is 0 of 0, which is drawn without highlight.
void HPValue(const CGame* game, int32_t* value, int32_t* maximum) {
  if (const CGVehicle* vehicle = VehicleWithHP(game)) {
    *value = vehicle->hp;
    *maximum = vehicle->def->hpMax;
    return;
  }
  const CGPC* pc = game->activeChar;
  *value = pc && pc->body ? pc->body->hp : 0;
  *maximum = BodyMaxHP(game);
}

int HasSpellPoints(const CGame* game) { return game->activeChar && game->activeChar->maxSpellPoints > 0; }

// The row showing an optional kind: 4 for SBFIELD 4, else 5, else -1.
int RowOfKind(const CGame* game, uint8_t kind) {
  // SBFIELD 4 is tested first, so a kind chosen for both fields is found on row 4 only.
  if (game->statusField4 == kind) return 4;
  if (game->statusField5 == kind) return 5;
  return -1;
}

// The column is set only after the row was accepted, and callers use the result to skip a row the
// display refuses.
int MoveTo(CTextDisplay* display, int row, int column) { return display->SetRow(row) && display->SetColumn(column); }

void Label(CTextDisplay* display, const char* text) { display->PrintClipped(text, 0, 0); }

void Highlight(CTextDisplay* display, int row, unsigned char attribute) {
  MoveTo(display, row, kValueColumn);
  display->SetAttribute(attribute);
  MoveTo(display, row, kHighlightEndColumn);
  display->SetAttribute(attribute);
}


// The value field of the cursor's row blanked, then the number from column
// 5; with the highlight mark 1 the number is drawn with the colours swapped
// (the mark at column 5 swaps them, the one at column 9 swaps them back).
int DrawValueField(CTextDisplay* display, int32_t value, int marked, unsigned char attribute) {
  // The row is kept because each later move has to return to the same line.
  const int line = display->GetBufferLine();
  MoveTo(display, line, kValueColumn);
  // Without the blanking old digits would stay behind: 0042 printed over 12345 would read 00425.
  display->PrintClipped("     ", 0, 0);
  MoveTo(display, line, kValueColumn);
  // Attribute 0 is written too, which removes the mark left from when the value was below its
  // maximum.
  if (marked) display->SetAttribute(attribute);
  char text[16];
  FormatStatusNumber(text, sizeof text, value);
  display->PrintClipped(text, 0, 0);
  if (marked) {
    int16_t ringLine = 0, column = 0;
    // Setting the second mark moves the cursor, so its column is saved here and put back, leaving
    // it just after the number.
    display->GetCursor(&ringLine, &column);
    MoveTo(display, line, kHighlightEndColumn);
    display->SetAttribute(attribute);
    display->SetColumn(column);
  }
  return 1;
}

}  // namespace

void FormatStatusNumber(char* buffer, int size, int32_t value) {
  // Padded with zeros to four digits, and the thousands are cut, not rounded: 42 gives 0042, 99999
  // stays whole, 123999 gives 0123K.
  if (value > 99999) snprintf(buffer, static_cast<size_t>(size), "%.4dK", value / 1000);
  else snprintf(buffer, static_cast<size_t>(size), "%.4d", value);
}

int DrawStatusNumber(CGame* game, int32_t value) {
  CTextDisplay* display = Sidebar(game);
  return display ? DrawValueField(display, value, 0, 0) : 0;
}

int DrawStatusFraction(CGame* game, int32_t value, int32_t maximum) {
  CTextDisplay* display = Sidebar(game);
  // Only a value strictly below the maximum is highlighted: 30 of 50 passes attribute 1, 50 of 50
  // passes 0.
  return display ? DrawValueField(display, value, 1, value < maximum ? 1 : 0) : 0;
}

int DrawStatusOptionalLine(CGame* game, uint8_t kind) {
  CTextDisplay* display = Sidebar(game);
  if (!display) return 0;
  switch (kind) {
    case kStatusTorches:
      display->NewLine();
      Label(display, "TRCH=");
      return DrawStatusNumber(game, ItemQuantity(game, kItemTypeLight));
    case kStatusWind:
      if (!game->wind) return 1;
      display->NewLine();
      // A wind value beyond the table leaves the line without text instead of reading past the
      // end.
      if (game->currentWind < sizeof kWindTexts / sizeof kWindTexts[0]) Label(display, kWindTexts[game->currentWind]);
      return 1;
    case kStatusSP:
      if (!HasSpellPoints(game)) return 1;
      display->NewLine();
      Label(display, "S.P.=");
      // Tells UpdateStatusValue that the S.P. line is on the panel; while the bit is clear, S.P.
      // updates are ignored.
      game->statusBits |= kStatusBitSPShown;
      return DrawStatusFraction(game, game->activeChar->spellPoints, game->activeChar->maxSpellPoints);
    default:
      return 1;
  }
}

int DrawStatusPanel(CGame* game) {
  CTextDisplay* display = Sidebar(game);
  if (!display) return 0;
  // The first four lines follow in fixed order with one line end between them, which puts hit
  // points, food, experience and gold on rows 0 to 3, where UpdateStatusValue expects them.
  MoveTo(display, 0, 0);
  int32_t hp = 0, hpMax = 0;
  HPValue(game, &hp, &hpMax);
  Label(display, "H.P.=");
  DrawStatusFraction(game, hp, hpMax);
  display->NewLine();
  Label(display, "FOOD=");
  DrawStatusFraction(game, ItemQuantity(game, kItemTypeFood), kFoodMaximum);
  display->NewLine();
  Label(display, "EXP.=");
  DrawStatusNumber(game, game->activeChar ? game->activeChar->experience : 0);
  display->NewLine();
  Label(display, "GOLD=");
  DrawStatusNumber(game, ItemQuantity(game, kItemTypeCurrency));
  DrawStatusOptionalLine(game, game->statusField4);
  DrawStatusOptionalLine(game, game->statusField5);
  return 1;
}

int DrawStatusValueAt(CGame* game, int row, int32_t value) {
  CTextDisplay* display = Sidebar(game);
  if (!display || !MoveTo(display, row, kValueColumn)) return 0;
  if (row == 0) return DrawStatusFraction(game, value, BodyMaxHP(game));
  if (row == 1) return DrawStatusFraction(game, value, kFoodMaximum);
  return DrawStatusNumber(game, value);
}

int UpdateStatusValue(CGame* game, uint8_t kind, int32_t value) {
  CTextDisplay* display = Sidebar(game);
  if (!display) return 1;
  int row = -1;
  int32_t maximum = -1;  // -1: no maximum
  switch (kind) {
    case kStatusHP:
      // Row 0 shows the vehicle's hit points now, so a change to the body's must not overwrite
      // them. The vehicle case below is the reverse.
      if (VehicleWithHP(game)) return 1;
      row = 0, maximum = BodyMaxHP(game);
      break;
    case kStatusFood: row = 1, maximum = kFoodMaximum; break;
    case kStatusExp: row = 2; break;
    case kStatusGold: row = 3; break;
    case kStatusVehicleHP:
      if (!VehicleWithHP(game)) return 1;
      row = 0, maximum = VehicleWithHP(game)->def->hpMax;
      break;
    case kStatusSP:
      // Without the drawn label a bare number would appear on the row.
      if (!(game->statusBits & kStatusBitSPShown)) return 1;
      row = RowOfKind(game, kind);
      maximum = game->activeChar ? game->activeChar->maxSpellPoints : 0;
      break;
    case kStatusTorches:
    case kStatusWind:
      row = RowOfKind(game, kind);
      break;
    default: return 1;
  }
  // An optional kind the scenario did not choose has row -1 and is skipped, still with result 1.
  if (row < 0 || !MoveTo(display, row, kValueColumn)) return 1;
  // A maximum of 0 still takes the highlighted path, so an old mark is cleared; only -1 means a
  // plain number.
  if (maximum >= 0) DrawStatusFraction(game, value, maximum);
  else DrawStatusNumber(game, value);
  return 1;
}

int ClearStatusLine(CGame* game, uint8_t kind) {
  if (kind != kStatusTorches && kind != kStatusWind && kind != kStatusSP) return 0;
  // Done before the sidebar is looked up, so the bit is cleared even when there is no display.
  if (kind == kStatusSP && game) game->statusBits &= static_cast<uint8_t>(~kStatusBitSPShown);  // narrow: a mask of the record's own bits
  CTextDisplay* display = Sidebar(game);
  if (!display) return 1;
  int row = RowOfKind(game, kind);
  if (row < 0 || !MoveTo(display, row, 0)) return 1;
  // Ten blanks cover the five columns of the label and the five of the value.
  display->PrintClipped("          ", 0, 0);
  // Of the three optional kinds only S.P. is drawn with highlight marks, and blanks alone would
  // leave them in place.
  if (kind == kStatusSP) Highlight(display, row, 0);
  return 1;
}

int UpdateStatusForItem(CGame* game, const CGItem* item) {
  if (!game || !item || !item->def) return 1;
  switch (item->def->head.type) {
    case kItemTypeCurrency: return UpdateStatusValue(game, kStatusGold, item->quantity);
    case kItemTypeFood: return UpdateStatusValue(game, kStatusFood, item->quantity);
    case kItemTypeLight: return UpdateStatusValue(game, kStatusTorches, item->quantity);
    default: return 1;
  }
}

void GetFacingOffset(const CGame* game, int* dx, int* dy, int length) {
  int x = 0, y = 0;
  // Rows grow southward, so north is negative: a length of 2 facing north gives 0, -2. A null game
  // counts as facing nowhere.
  switch (game ? game->partyFacing : uint8_t{kFacingNone}) {
    case kFacingNorth: y = -length; break;
    case kFacingEast: x = length; break;
    case kFacingSouth: y = length; break;
    case kFacingWest: x = -length; break;
    default: break;
  }
  // Either output may be null when the caller needs only one axis.
  if (dx) *dx = x;
  if (dy) *dy = y;
}
