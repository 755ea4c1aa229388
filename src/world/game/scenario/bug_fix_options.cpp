/*
 * Runs one of four interactive repairs on the game in memory, picked by number from a table of
 * functions, then passes control to PromptCommand. Each repair prints its title and asks for
 * confirmation before it changes the game, so a refusal leaves the exit points, flags, weights and
 * derived values as they were. The repairs return 1 whether they acted, were refused or did not
 * apply, and the dispatcher ignores that value.
 */
#include "world/game/scenario/bug_fix_options.h"

#include <cstdint>
#include <iterator>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/party_list.h"
#include "world/turns/turn_cycle.h"

namespace {

void PrintExplanation(const char* what) {
  // The text goes through "%s" so that a percent sign in an explanation is printed rather than
  // read as a format.
  TDPrintLine("%s", what);
  TDPrintLine("This option only helps a save made by an older version of the game. Back up your save "
              "before you go on.");
}

void PrintTopExitPoint(const CGame* game) {
  // The zeros are what gets printed if GetReturnPosition leaves its outputs alone, since its
  // result is not looked at here.
  uint16_t map = 0;
  int16_t column = 0, row = 0;
  GetReturnPosition(game, &map, &column, &row);
  TDPrintLine("Map %d at position %d %d", map, column, row);
}

int RemoveInvalidExitPoint(CGame* game) {
  TDPrintLine("!!! BUG FIX OPTION: REMOVE INVALID EXIT POINT !!!");
  if (game->exitPoints[0].map == 0 && game->exitPoints[1].map == 0 && game->exitPoints[2].map == 0) {
    TDPrintLine("You have no exit maps defined; this fix does not apply to this save");
    return 1;
  }
  // Only the first point is in use here, and that one must stay, so there is nothing to remove.
  if (game->exitPoints[1].map == 0 && game->exitPoints[2].map == 0) {
    TDPrintLine("You have only 1 exit map defined; this fix does not apply to this save");
    return 1;
  }
  PrintExplanation("An exit point is where the party returns to when it leaves a location. A save of an "
                   "older version may hold one that no longer leads anywhere; this removes the top one.");
  TDPrintLine("The following exit value will be removed:");
  PrintTopExitPoint(game);
  TDPrint("Are you sure you wish to proceed? ");
  if (!AskYesNo()) return 1;
  // With three points in use, this leaves the second one filled and the code below offers another
  // removal. With two in use, the second is now empty and the repair ends there.
  PopReturnPosition(game);
  TDPrintLine("DONE");
  // The first exit point always stays: at most the two above it go.
  if (game->exitPoints[1].map == 0) return 1;
  TDPrintLine("There is still an additional exit value:");
  PrintTopExitPoint(game);
  TDPrint("Would you like to also remove it? ");
  if (!AskYesNo()) return 1;
  PopReturnPosition(game);
  TDPrintLine("DONE");
  return 1;
}

int RecalculateAttributeValues(CGame* game) {
  TDPrintLine("!!! BUG FIX OPTION: RECALCULATE ATTRIBUTE-RELATED VALUES !!!");
  PrintExplanation("The armour class, attack and damage bonuses, saves and carrying capacity are worked "
                   "out anew from the character's attributes, race, class and level.");
  TDPrint("Do you wish to proceed? ");
  if (!AskYesNo()) return 1;
  // Success or failure shows only in the printed word; the caller gets 1 either way.
  TDPrintLine(ResetAttribVals(game) ? "DONE" : "FAILED");
  return 1;
}

// The member's set flags; 1 when it is the one.
int ConfirmFlagsOf(const CGPC* member) {
  TDPrint("Flags (%s): ", MemberName(member));
  int set = 0;
  for (int position = 1; position <= member->flags->GetSize(); ++position) {
    uint8_t value = 0;
    if (member->flags->Get(position, &value) && value != 0) {
      TDPrint("%d %d  ", position, value);
      ++set;
    }
  }
  TDNewLine();
  if (set) TDPrintLine("Total set: %d", set);
  else TDPrintLine("None");
  TDPrint("Is this the character you wish to select? ");
  return AskYesNo();
}

int RestoreLostFlags(CGame* game) {
  TDPrintLine("!!! BUG FIX OPTION: RESTORE LOST FLAGS FROM PARTY MEMBER !!!");
  if (!game->party) {
    TDPrintLine("There is no party.  You may need to reload from a save prior to disbanding a party then try "
                "this option again (or reload from a save prior to losing the flags in the first place).");
    return 1;
  }
  PrintExplanation("The game's flags travel with the active character. A save of an older version may have "
                   "left them with another member; this swaps the flags of the two.");
  // An invalid choice, a member without flags or a "no" to the flag listing shows the list again.
  // Input without a number leaves, and so does either answer to the final question.
  for (;;) {
    TDPrintLine("Swap flags with:");
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      const CGPC* member = GetPartyMemberByPos(game->party, slot);
      if (member) TDPrintLine("%d: %s %s", slot, MemberName(member), member->flags ? "(has flags)" : "(no flags)");
    }
    TDPrintLine("(<RETURN> to exit)");
    TDPrint("Which? ");
    int slot = 0;
    if (!TDInputInt(&slot)) return 1;
    CGPC* member = GetPartyMemberByPos(game->party, slot);
    // The list above does not filter out the active character, so it can be picked; it is refused
    // here because a swap needs two different characters.
    if (!member || member == game->activeChar) {
      TDPrintLine("Invalid character");
      continue;
    }
    if (!member->flags) {
      TDPrintLine("This character has no flags");
      continue;
    }
    if (!ConfirmFlagsOf(member)) continue;
    TDPrintLine("This will swap the flags between %s and %s", MemberName(game->activeChar), MemberName(member));
    TDPrint("Are you sure you wish to proceed? ");
    if (AskYesNo()) {
      SwapPMData(game->activeChar, member);
      TDPrintLine("DONE");
    }
    return 1;
  }
}

// Null is accepted because the active character is passed in unchecked when there is no party.
void RecalculateWeightOf(CGPC* pc) {
  if (!pc) return;
  TDPrintLine("Current weight: %d", static_cast<int>(pc->carriedWeight));
  const int weight = GetInventoryWeight(pc->inventory);
  // The stored weight is unsigned, so a negative sum is held at 0; cast directly, -5 would become
  // 4294967295 - 4, a huge load.
  pc->carriedWeight = weight > 0 ? static_cast<uint32_t>(weight) : 0;
  TDPrintLine("New weight: %d", static_cast<int>(pc->carriedWeight));
}

int RecalculateEncumbrance(CGame* game) {
  TDPrintLine("!!! BUG FIX OPTION: RECALCULATE ENCUMBRANCE !!!");
  PrintExplanation("The weight each character carries is added up anew from its inventory.");
  TDPrint("Do you wish to proceed? ");
  if (!AskYesNo()) return 1;
  // With a party, its members are recalculated slot by slot; without one, the active character is
  // the only one done.
  if (game->party) {
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      CGPC* member = GetPartyMemberByPos(game->party, slot);
      if (!member) continue;
      TDPrintLine("%s:", MemberName(member));
      RecalculateWeightOf(member);
    }
  } else {
    RecalculateWeightOf(game->activeChar);
  }
  TDPrintLine("DONE");
  return 1;
}

// The order is the option numbering: option 1 runs the first row, option 4 the last. Moving a row
// changes what a menu number does.
int (*const kOptions[])(CGame*) = {RemoveInvalidExitPoint, RecalculateAttributeValues, RestoreLostFlags,
                                    RecalculateEncumbrance};

}  // namespace

int BugFixOptions(CGame* game, int option) {
  // Refused before anything is printed: with four rows, options 0 and 5 both return 0 and no
  // prompt follows.
  if (!game || option < 1 || option > static_cast<int>(std::size(kOptions))) return 0;
  kOptions[option - 1](game);
  return PromptCommand(game);
}
