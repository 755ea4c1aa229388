// The object-state view and the command that chooses its filter.
#include "world/game/object_state.h"

#include <memory>
#include <new>

#include "display/overhead/cell_effects.h"
#include "display/overhead/map_display.h"
#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/effects.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"
#include "world/turns/turn_cycle.h"

namespace {

struct CodeColour {
  uint8_t red, green, blue;
};
// By code 1 to 8.
constexpr CodeColour kCodeColours[] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0},   {255, 0, 0},
    {0, 255, 0},     {0, 0, 255},     {255, 255, 0}, {127, 127, 127},
};
// A code is one more than its index in kCodeColours: kRed is 4 and reads entry 3, {255, 0, 0}.
// Code 0 is kept for "no mark". The table's black, code 3, has no constant here because none of
// the filters gives it.
constexpr uint8_t kWhite = 1, kWhiteToo = 2, kRed = 4, kGreen = 5, kBlue = 6, kYellow = 7, kGrey = 8;

// Matches by body pointer, the active character first, so that test works even without a party.
// Party slots count from 1 to GetSize(), and a slot that gives null is skipped.
int IsPartyBody(const CGame* game, const CGCreature* creature) {
  if (game->activeChar && game->activeChar->body == creature) return 1;
  if (!game->party) return 0;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    const auto* member = static_cast<const CGPC*>(game->party->Get(slot));
    if (member && member->body == creature) return 1;
  }
  return 0;
}

int IsDelayed(const CGCreature* creature) { return creature->delay != 0; }
int IsAsleep(const CGCreature* creature) { return creature->asleep != 0; }
int IsAttackLocked(const CGCreature* creature) { return creature->armsParalysed != 0; }
int IsMoveLocked(const CGCreature* creature) { return creature->legsParalysed != 0; }

// The first test that holds decides the colour, so the order is the rule: an ally who is asleep is
// blue, not white, and a peaceful creature under a delay is green. A creature that passes every
// test gets 0 and stays unmarked, as one with nothing here to keep it from attacking.
uint8_t NotAttackingCode(const CGame* game, const CGCreature* creature) {
  if (IsPartyBody(game, creature) || IsPartyAlly(creature)) return kBlue;
  if (IsCreaturePeaceful(creature)) return kGreen;
  if (IsDelayed(creature) || IsAttackLocked(creature) || IsAsleep(creature)) return kWhiteToo;
  if (ShownAIBehaviour(creature->aiMode) == AIBehaviourShown::kRetreating) return kYellow;
  return 0;
}

// The percentage is a whole number rounded down: 49 of 99 gives 49 and is red, 1 of 2 gives 50 and
// is yellow, 199 of 200 gives 99 and is still yellow. Full or higher hit points give 0. The test
// on the maximum must stay ahead of the division, as it also covers a creature without a
// definition.
uint8_t HPCode(const CGCreature* creature) {
  const int maximum = creature->def ? creature->def->hpMax : 0;
  if (maximum <= 0) return 0;
  const int percent = creature->hp * 100 / maximum;
  if (percent < 50) return kRed;
  return percent < 100 ? kYellow : 0;
}

// One cause is shown for each creature: a delay hides sleep, and sleep hides paralysis. Among the
// paralysed, arms alone are red, arms and legs together white, and legs alone grey.
uint8_t DisabledCode(const CGCreature* creature) {
  if (IsDelayed(creature)) return kGreen;
  if (IsAsleep(creature)) return kBlue;
  if (IsAttackLocked(creature)) return IsMoveLocked(creature) ? kWhiteToo : kRed;
  return IsMoveLocked(creature) ? kGrey : 0;
}

// A creature the view shows: its definition has a tile, and no hidden effect.
int IsShown(const CGame* game, const CGCreature* creature) {
  if (!creature->def || creature->def->head.tile == 0) return 0;
  const uint16_t effectID = GetTileEffect(game, creature->def->head.tile);
  // No effect on the tile, no effects table or no entry for the ID all leave this null, and the
  // creature then counts as shown.
  const auto* effect =
      effectID && game->effects ? static_cast<const CGEffect*>(game->effects->Get(effectID)) : nullptr;
  return !effect || effect->type != kEffectHidden;
}

// Null means either an empty cell or a creature that must not be given away; ObjectStateCode turns
// both into 0, so the view marks neither.
const CGCreature* ShownCreatureAt(const CGame* game, int column, int row) {
  const CGCreature* creature = GetCreatureAt(game, column, row, 1);
  return creature && IsShown(game, creature) ? creature : nullptr;
}

int ObjectStateFailed(const char* what) {
  TDPrintLine("ERROR (ShowGObjectState): %s", what);
  return 0;
}

}  // namespace

// Accepts a null creature so that the result of a cell lookup can be passed straight in.
uint8_t ObjectStateCode(const CGame* game, const CGCreature* creature, uint8_t filter) {
  if (!game || !creature) return 0;
  switch (filter) {
    case kStateNotMet:
      return !IsPartyBody(game, creature) && !(creature->flags2 & kCreatureMet) ? kWhite : 0;
    case kStateNotAttacking:
      return NotAttackingCode(game, creature);
    case kStateHP:
      return HPCode(creature);
    case kStateDisabled:
      return DisabledCode(creature);
    case kStateDelayed:
      return IsDelayed(creature) ? kWhite : 0;
    case kStateAllies:
      if (IsPartyBody(game, creature)) return kBlue;
      return IsPartyAlly(creature) ? kWhite : 0;
    default:
      return kWhite;
  }
}

// Works in two passes over the view: the first stores a code for every cell, the second draws the
// codes that are not 0. The marks then stay up until a key is pressed.
int ShowGObjectState(CGame* game, uint8_t filter) {
  if (!game) return 0;
  if (game->dark) {
    TDPrintLine("IT IS TOO DARK!");
    return 1;
  }
  if (!game->displayActive) return 1;
  CMDisplay* display = game->overhead;
  const CBArray* screenTiles = display ? display->GetScreenTileMap() : nullptr;
  if (!screenTiles) return ObjectStateFailed("Could not get screen tile map");
  // The buffer is read as 16-bit tiles, row after row, and must hold at least columns * rows of
  // them for the sizes taken from the display below.
  const auto* tiles = reinterpret_cast<const uint16_t*>(screenTiles->GetBuffer());
  if (!tiles) return ObjectStateFailed("Could not get screen tile map array");
  int columns = 0, rows = 0, viewColumn = 0, viewRow = 0, centreColumn = 0, centreRow = 0;
  display->GetSize(&columns, &rows);
  display->GetPos(&viewColumn, &viewRow);
  display->GetCentre(&centreColumn, &centreRow);
  // The map cell under the view's top left corner. With the view at column 20 and its centre at 5,
  // left is 15, and screen column 3 is map column 18.
  const int left = viewColumn - centreColumn, top = viewRow - centreRow;
  // The closing parentheses set every code to 0, which the first pass relies on when it skips a
  // cell. The nothrow form gives null instead of throwing, so a failed allocation ends in a
  // message.
  std::unique_ptr<uint8_t[]> codes(new (std::nothrow) uint8_t[static_cast<size_t>(columns) * rows]());
  if (!codes) return ObjectStateFailed("Could not init FX map");

  // The party's members stand on the map as their bodies, so a split
  // party's other members are found at their cells like any creature.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int cell = column + row * columns;
      if (tiles[cell] == 0) continue;  // nothing seen there
      const CGCreature* creature = ShownCreatureAt(game, left + column, top + row);
      codes[cell] = ObjectStateCode(game, creature, filter);
    }

  CCellFX effect;
  if (!effect.Init(display)) return ObjectStateFailed("Could not init FX object");
  effect.SetMode(kCellFXModeDotGrid);
  int result = 1;
  // No drawn code is 0, so the first marked cell always sets the colour; after that it is set only
  // when the code changes.
  uint8_t lastCode = 0;
  for (int row = 0; row < rows && result; ++row)
    for (int column = 0; column < columns; ++column) {
      const uint8_t code = codes[column + row * columns];
      if (code == 0) continue;
      if (code != lastCode) {
        // Codes here run from 1 to 8, as 0 was skipped above, so the index stays within 0 to 7. A
        // new code needs its own row in the table.
        const CodeColour& colour = kCodeColours[code - 1];
        effect.SetColour(colour.red, colour.green, colour.blue);
        lastCode = code;
      }
      if (!effect.Apply(column, row)) {
        TDPrintLine("ERROR (ShowGObjectState): Error in draw function at pos %d %d", column, row);
        result = 0;
        // This leaves the column loop only; the row loop ends because its condition also tests
        // result.
        break;
      }
    }
  // A failed cell still gives the map and its animation back; a quit met
  // in the wait leaves the window to close, with nothing to draw on.
  if (result) PressAnyKey();
  if (!IsQuitPosted()) game->RedrawAll();
  effect.Restore();
  return result;
}

namespace {

struct StateFilterName {
  uint8_t filter;
  const char* name;
};
constexpr StateFilterName kFilterNames[] = {
    {kStateCreatures, "CREATURES"}, {kStateNotMet, "NOT MET"}, {kStateNotAttacking, "NOT ATTACKING"},
    {kStateHP, "HP"},               {kStateDisabled, "DISABLED"}, {kStateDelayed, "DELAYED"},
    {kStateAllies, "ALLIES"},
};

struct StateMenuKey {
  int key;
  uint8_t filter;
};
// The digits are accepted although the printed menu lists only the letters. The letters are
// compared as capitals, exactly as TDGetKey returns them.
constexpr StateMenuKey kMenuKeys[] = {
    {'0', kStateCreatures}, {'1', kStateDelayed}, {'2', kStateAllies},  {'A', kStateNotAttacking},
    {'D', kStateDisabled},  {'H', kStateHP},      {'M', kStateNotMet},
};

// Null for a filter without a row. ShowObjectState also uses this to tell whether the stored
// filter is valid, so a new filter without a row in kFilterNames would be replaced by
// kStateNotMet.
const char* FilterName(uint8_t filter) {
  for (const StateFilterName& entry : kFilterNames)
    if (entry.filter == filter) return entry.name;
  return nullptr;
}

// The menu's choice; 0 for a key that chooses nothing.
uint8_t AskStateFilter() {
  TDNewLine();
  TDPrintLine("M: Not met creatures");
  TDPrintLine("A: Non-attacking creatures");
  TDPrintLine("H: HP of wounded creatures");
  TDPrintLine("D: Disabled creatures");
  TDPrint("> ");
  const int key = TDGetKey();
  for (const StateMenuKey& entry : kMenuKeys)
    if (entry.key == key) return entry.filter;
  // Filters start at 1, which leaves 0 free to mean no choice.
  return 0;
}

}  // namespace

// Kind 1 asks for the filter, kind 2 takes the one passed in, and any other kind uses the stored
// one again. The heading has no line end, because the filter's name or the menu follows it.
int CGame::ShowObjectState(int kind, int filter) {
  TDPrint("SHOW OBJECT STATE");
  if (kind == 1) {
    const uint8_t chosen = AskStateFilter();
    if (chosen == 0) {
      // The stored filter is left as it was, so a later command can still use it.
      TDPrintLine("NONE!");
      return PromptCommand(this);
    }
    objectStateFilter = chosen;
    TDPrintLine("%s", FilterName(chosen));
  } else {
    if (kind == 2) objectStateFilter = FitCode<uint8_t>(filter);
    // A filter never chosen (or unknown) shows the creatures not met.
    if (!FilterName(objectStateFilter)) objectStateFilter = kStateNotMet;
    TDPrintLine(" - %s", FilterName(objectStateFilter));
  }
  // The prompt comes back even when the view failed, while the caller gets the view's own result.
  // The player's turn is not ended here.
  const int result = ShowGObjectState(this, objectStateFilter);
  PromptCommand(this);
  return result;
}
