// Player options that change how the game presents itself, none of which
// takes a turn: the overhead view's screen lock (F8, Ctrl+F8), the order of
// the known spells and the casting mode.
#include <cstdint>

#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/tables/complex_spells.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/turns/turn_cycle.h"

namespace {

// On a refusal the message and the prompt are already done here, so a caller only has to return 1.
int NotInFirstPerson(CGame* game) {
  if (game->displayType != kDisplayFirstPerson) return 0;
  TDPrintLine("NOT HERE!");
  PromptCommand(game);
  return 1;
}

// The spell a listed number names, as a 0-based position in the known list;
// -1 for an empty answer, -2 for a number that names none.
int AskListedSpell(CGame* game, const char* question, const uint16_t* known, int count) {
  TDPrint("%s", question);
  uint16_t number = 0;
  if (!TDInputWord(&number)) return -1;
  // The list, count and spell point limit are the same ones ListSpells is given, so that a typed
  // number refers to the spell shown beside it.
  const int index = GetNthSpellIndex(game->spells, known, count, game->activeChar->maxSpellPoints, number);
  // Any negative result becomes -2, which keeps -1 for the empty answer: the caller leaves on -1
  // and asks again on -2.
  return index < 0 ? -2 : index;
}

}  // namespace

int CGame::ToggleScreenLock() {
  if (NotInFirstPerson(this)) return 1;
  if (viewLocked) {
    // The lock is cleared before the view is centred on the party again and redrawn.
    ClearScreenLocking(this);
    if (!SetViewPos(this, partyColumn, partyRow)) return 0;
    RedrawAll();
    return RefuseCommand(this, "Screen unlocked");
  }
  if (!overhead) return 0;
  int columns = 0, rows = 0, column = 0, row = 0;
  overhead->GetSize(&columns, &rows);
  // The lock sizes below are one less than the view's, so a single column or row would give 0.
  if (columns < 2 || rows < 2) return 0;
  overhead->GetCentre(&column, &row);
  // The party's cell on the screen is taken from the view's centre. A view of 11 by 9 cells gives
  // a lock width of 10 and a height of 8.
  partyScreenColumn = FitCode<int16_t>(column);
  partyScreenRow = FitCode<int16_t>(row);
  lockWidth = FitAmount<int16_t>(columns - 1);
  lockHeight = FitAmount<int16_t>(rows - 1);
  viewLocked = 1;
  partyDrawnAtCell = 1;
  return RefuseCommand(this, "Screen locked");
}

int CGame::ScreenLockOptions() {
  if (NotInFirstPerson(this)) return 1;
  TDPrintLine("Screen locking options");
  TDPrintLine("C: Center");
  TDPrintLine("M: Set/reset map default position");
  TDPrintLine("F: Fit by map and position");
  TDPrint("? ");
  const int key = TDGetKey();
  // C and F adjust a lock that is already active, while M can be chosen without one. The choices
  // that succeed fall through to the shared redraw and prompt at the end; refusals return before
  // it.
  if (key == 'C') {
    TDPrintLine("CENTER");
    if (!viewLocked) return RefuseCommand(this, "Screen locking not active");
    // The view is moved onto the party and the party's screen cell is set to the view's centre in
    // the same step, so that the two agree.
    if (!overhead || !overhead->SetPos(partyColumn, partyRow)) return 0;
    int column = 0, row = 0;
    overhead->GetCentre(&column, &row);
    partyScreenColumn = FitCode<int16_t>(column);
    partyScreenRow = FitCode<int16_t>(row);
  } else if (key == 'F') {
    TDPrintLine("FIT");
    if (!viewLocked) return RefuseCommand(this, "Screen locking not active");
    if (!UpdateScreenLocking(this)) return 0;
  } else if (key == 'M') {
    TDPrintLine("MAP");
    int columns = 0, rows = 0;
    if (overhead) overhead->GetSize(&columns, &rows);
    // The whole map must fit in the view: a map of 20 by 20 is refused in a view of 15 by 15.
    // Without an overhead view both sizes stay 0, which refuses any map that has cells.
    if (columns < mapWidth || rows < mapHeight) return RefuseCommand(this, "Not here");
    if (!SetScreenLockingByMap(this)) return 0;
  } else {
    return RefuseCommand(this, "NONE!");
  }
  if (!RedrawAll()) return 0;
  return PromptCommand(this);
}

int CGame::ReorderKnownSpellList() {
  if (!spells) return RefuseCommand(this, "Complex spells are not defined");
  CWList* known = activeChar ? activeChar->knownSpells : nullptr;
  if (!known || !known->GetItems()) return RefuseCommand(this, "No list of known spells");
  const int count = known->GetCount();
  // A missing list is an ordinary refusal, but a list that exists with no entries is reported as
  // an error and returns 0.
  if (count <= 0) {
    TDPrintLine("ERROR (ReorderKnownSpellList): Invalid list size %d", count);
    PromptCommand(this);
    return 0;
  }
  // The list is printed again on each round, so the numbers asked for match the order after the
  // last move. An empty answer to either question leaves.
  for (;;) {
    // The automatic pause is off only while the list is printed; ResumeTextPause follows before
    // the questions.
    if (mainText) mainText->SetAutoPause(0);
    ListSpells(spells, known->GetItems(), count, activeChar->maxSpellPoints);
    TDPrintLine("(<RETURN> to exit)");
    ResumeTextPause();
    const int from = AskListedSpell(this, "Move which? ", known->GetItems(), count);
    if (from == -1) return PromptCommand(this);
    if (from < 0) continue;
    const int to = AskListedSpell(this, "To where? ", known->GetItems(), count);
    if (to == -1) return PromptCommand(this);
    // A wrong number here also drops the first choice, and the round starts over from the list.
    if (to < 0) continue;
    if (from >= count || to >= count) {
      TDPrintLine("ERROR (ReorderKnownSpellList): Value out of range");
      PromptCommand(this);
      return 0;
    }
    // The entry is moved within the character's own list, so each move takes effect at once and
    // leaving afterwards does not undo it.
    if (!MoveEntry16(known->GetItems(), count, from, to)) {
      TDPrintLine("ERROR (ReorderKnownSpellList): Reordering failed");
      PromptCommand(this);
      return 0;
    }
  }
}

int CGame::CastingModeOptions() {
  TDPrintLine("*** Switch Casting Mode ***");
  TDPrintLine("Current=%d", castingMode);
  TDPrintLine("0: Select by standard list position");
  TDPrintLine("1: Select by spell ID");
  TDPrintLine("(none to exit)");
  TDPrint("Which? ");
  uint8_t mode = 0;
  // Only 0 and 1 are accepted; an empty answer or a larger number leaves the current mode as it
  // was.
  if (TDInputByte(&mode) && mode <= 1) {
    castingMode = mode;
    TDPrintLine("Cast mode=%d", castingMode);
  } else {
    TDPrintLine("None");
  }
  return PromptCommand(this);
}
