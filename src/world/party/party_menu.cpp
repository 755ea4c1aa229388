/*
 * Runs the player's party command: one key picks a branch, which checks its own conditions, asks
 * for what it needs and hands the work to the party operations. Branches that cost no turn finish
 * through Prompt or Answer, so the player gets the prompt back with the result. Those that spend a
 * turn end it with EndPlayerTurn and print no prompt of their own. Whether the party is split
 * decides much of the flow: choosing a member, gathering and sharing need it whole, waiting needs
 * it split, and trading and passing work differently in the two states.
 */
#include "world/party/party_menu.h"

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/party/acting_member.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_input.h"
#include "world/party/party_inventory.h"
#include "world/party/party_list.h"
#include "world/party/party_map.h"
#include "world/party/party_split.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/party_turns.h"
#include "world/turns/turn_cycle.h"

namespace {


// The slot of a set key: 1-9 and A-F, 0 for none.
int SetKeySlot(int key) {
  // Letters carry on after the digits: '9' gives 9, 'A' gives 10 and 'F' gives 15. '0' gives 0
  // like an unknown key, which is why IsSetKey names it separately.
  if (key >= '1' && key <= '9') return key - '0';
  if (key >= 'A' && key <= 'F') return key - 'A' + 10;
  return 0;
}

int IsSetKey(int key) { return key == '0' || SetKeySlot(key) || key == VK_LEFT || key == VK_RIGHT; }

// The key already read by PartyCommand is the choice itself: '0' asks for a number, an arrow steps
// from the active slot, and the others name a slot directly.
int SetMember(CGame* game, int key) {
  if (IsSplit(game)) {
    TDPrintLine("SET");
    return Answer(game, "Not when party is split");
  }
  TDPrint("SET ");
  if (!game->party) return Answer(game, "NO PARTY!");
  int slot = 0;
  if (key == '0') {
    TDPrintLine("--");
    if (!AskPartySlot(game, &slot)) return Prompt(game);
  } else if (key == VK_LEFT || key == VK_RIGHT) {
    // There is no wrap here: left from slot 1 passes 0 to SetActiveChar, and right from slot 4 of
    // 4 passes 5.
    slot = GetPartyPosition(game->party, game->activeChar) + (key == VK_LEFT ? -1 : 1);
  } else {
    slot = SetKeySlot(key);
    TDPrint("%d -- ", slot);
  }
  const int result = SetActiveChar(game, slot);
  return Prompt(game, result ? 1 : 0);
}

int ListParty(CGame* game) {
  TDPrintLine("LIST");
  if (!game->party) return Answer(game, "NO PARTY!");
  TDPrintLine("Active: %s", MemberName(game->activeChar));
  TDPrintLine(IsSplit(game) ? "Party: (split)" : "Party: (unsplit)");
  PrintPartyList(game->party, 1);
  return Prompt(game);
}

int ShowActive(CGame* game) {
  TDPrintLine("%s", MemberName(game->activeChar));
  if (IsSplit(game)) FlashActiveChar(game);
  return Prompt(game);
}

// The first living member on the map after the active one's slot (no wrap)
// on the party's cell.
CGPC* MemberHereAfterActive(const CGame* game) {
  // With the active member in slot 2 of 4, slots 3 and 4 are tried. An active character who is not
  // in the list has position 0, so the search then starts at slot 1.
  const int from = GetPartyPosition(game->party, game->activeChar) + 1;
  for (int slot = from; slot <= game->party->GetSize(); ++slot) {
    CGPC* member = GetLivingPartyMember(game, slot);
    if (member && member->body->head.x == game->partyColumn && member->body->head.y == game->partyRow) return member;
  }
  return nullptr;
}

int Trade(CGame* game) {
  TDPrint("TRADE FROM --");
  if (!game->party) {
    TDNewLine();
    return Answer(game, "NO PARTY!");
  }
  if (!IsSplit(game)) {
    TDNewLine();
    int slot = 0;
    if (!AskPartySlot(game, &slot)) return Prompt(game);
    const int result = PartyTakeInv(game, slot);
    return Prompt(game, result ? 1 : 0);
  }
  // Split: only a member beside the active one, or on its cell, can trade.
  TDPrint(" ");
  int dx = 0, dy = 0, nothing = 0;
  GetDirection(&dx, &dy, &nothing, 1);
  if (nothing) return Prompt(game);
  // No offset means the active member's own cell, where a plain lookup by cell could find the
  // active member itself, so only later slots are searched.
  CGPC* member = dx || dy ? GetPartyMemberAt(game, game->partyColumn + dx, game->partyRow + dy)
                          : MemberHereAfterActive(game);
  if (!member) {
    TDPrint(" -- ");
    return Answer(game, "NONE!");
  }
  TDPrintLine(" -- %s", MemberName(member));
  const int result = PartyTakeInv(game, GetPartyPosition(game->party, member));
  EndPlayerTurn(game);  // the trade uses the member's turn
  // The turn is spent even when PartyTakeInv gave 0; only the returned result tells the two apart.
  return result ? 1 : 0;
}

int Gather(CGame* game) {
  TDPrint("GATHER ITEM");
  if (IsSplit(game)) {
    TDNewLine();
    return Answer(game, "Not when party is split");
  }
  TDPrintLine(" START FROM --");
  if (!game->party) return Answer(game, "NO PARTY!");
  int slot = 0;
  if (!AskPartySlot(game, &slot)) return Prompt(game);
  const int result = PartyGatherInv(game, slot);
  return Prompt(game, result ? 1 : 0);
}

int Share(CGame* game) {
  TDPrint("SHARE ITEM");
  if (IsSplit(game)) {
    TDNewLine();
    return Answer(game, "Not when party is split");
  }
  TDPrintLine(" --");
  if (!game->party) return Answer(game, "NO PARTY!");
  const int result = PartyShareInv(game);
  return Prompt(game, result ? 1 : 0);
}

// A map without game data counts as one that gives no split rule, which ties both splitting and
// joining to the danger test.
uint8_t MapSplitMode(const CGame* game) { return game->mapGameData ? game->mapGameData->partySplit : kSplitNotGiven; }

int Join(CGame* game) {
  TDPrintLine("UNSPLIT");
  const uint8_t mode = MapSplitMode(game);
  if (mode == kSplitAlways) return Answer(game, "NOT HERE!");
  // Joining in these modes needs quiet around the party, within the default radius that 0 selects.
  // In the remaining modes danger does not matter.
  if ((mode == kSplitNotGiven || mode == kSplitECheck || mode == kSplitHostile) && IsDangerNearby(game, 0))
    return Answer(game, "NOT HERE!");
  if (!UnsplitPartyValid(game)) return Answer(game, "You must gather your party before you can unsplit");
  UnsplitParty(game);
  // The delays are merged after the party is whole and before EndPlayerTurn, so the turn ends with
  // the merged values.
  MergePartyDelays(game);
  game->RedrawAll();
  FlashActiveChar(game);
  EndPlayerTurn(game);
  return 1;
}

int Split(CGame* game) {
  TDPrint("SPLIT -- ");
  if (!game->party) {
    TDNewLine();
    return Answer(game, "NO PARTY!");
  }
  // Mostly the reverse of Join: with no rule given or kSplitECheck, splitting needs danger nearby
  // and joining needs none. kSplitHostile has no danger test here, though Join has one. Without a
  // closest target the party cannot split in any mode.
  const uint8_t mode = MapSplitMode(game);
  const int refused = !game->closestTarget || mode == kSplitNever ||
                      ((mode == kSplitNotGiven || mode == kSplitECheck) && !IsDangerNearby(game, 0));
  if (refused) {
    TDNewLine();
    return Answer(game, "NOT HERE!");
  }
  if (game->activeChar && game->activeChar->vehicle) {
    TDNewLine();
    return Answer(game, "NOT IN VEHICLE!");
  }
  int direction = 0;
  if (!GetDirKey(&direction)) return Prompt(game);
  const int result = SplitPartyAndRedraw(game, direction);
  // 0 is a failure and goes back to the caller; kSplitRefused is an ordinary outcome, told to the
  // player and returned as 1.
  if (result == 0) return Prompt(game, 0);
  if (result == kSplitRefused) TDPrintLine("Could not split party");
  return Prompt(game);
}

int SplitOrJoin(CGame* game) { return IsSplit(game) ? Join(game) : Split(game); }

int Stats(CGame* game) {
  TDPrintLine("STATS --");
  // Read before the slot is asked for, because the player may have let go of Ctrl by the time the
  // number is typed.
  const int ctrl = TDGetInput() && TDGetInput()->IsCtrlDown();
  if (!game->party) return Answer(game, "NO PARTY!");
  int slot = 0;
  if (!AskPartySlot(game, &slot)) return Prompt(game);
  CGPC* member = GetPartyMemberByPos(game->party, slot);
  if (!member) return Answer(game, "NONE!");
  if (ctrl) {
    // The list is of the active character: the member is shown as if it were.
    const CActingMember shown(game, member);
    // Must run while shown is alive, so the two share this block.
    return game->DisplayStatsList();
  }
  game->StatsFS(game->statsType, member);
  DrawStatusPanel(game);
  return Prompt(game);
}

int Pass(CGame* game) {
  TDPrintLine("PASS");
  if (!IsSplit(game)) return game->PassTurn();
  // Ends turns until the split slot is no longer above the starting one, which means the cycle has
  // come round. If each call moves one slot on, a start at 2 of 4 goes to 3, 4 and 1 and stops
  // after three calls. A split slot of 0 stops it too, and the party size bounds the loop when the
  // slot keeps rising.
  const int start = game->splitSlot;
  for (int i = 0; i < game->party->GetSize(); ++i) {
    if (!EndPlayerTurnPM(game)) return 0;
    TDPrintLine("PASS");
    if (game->splitSlot <= start) break;
  }
  return Prompt(game);
}

// Someone other than the active member who could still take a turn.
int OtherReadyMember(const CGame* game) {
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    const CGPC* member = GetLivingPartyMember(game, slot);
    if (member && member != game->activeChar && !(member->pcFlags & kPCWaiting)) return 1;
  }
  return 0;
}

int Wait(CGame* game) {
  if (!IsSplit(game)) {
    TDPrintLine("WAIT");
    return Answer(game, "Party must be split");
  }
  TDSetAutoPause(0);
  static const char* const kLines[] = {"WAIT", "C: Current character", "A: All except current character",
                                       "U: Unwait all"};
  for (const char* line : kLines) TDPrintLine("%s", line);
  TDPrint("Which? ");
  game->ResumeTextPause();
  const int key = TDGetKey();
  if (key == 'A') {
    TDPrintLine("A");
    // The active member keeps its turn here, as it does after U; only C spends it.
    SetPartyWaiting(game->party, game->activeChar, kWaitingAllButOne);
  } else if (key == 'C') {
    TDPrintLine("C");
    // Someone else must still be living, on the map and not waiting, or the flag set below would
    // leave no member to take a turn.
    if (!OtherReadyMember(game)) return Answer(game, "The last character may not wait");
    game->activeChar->pcFlags |= kPCWaiting;
    EndPlayerTurn(game);
    return 1;
  } else if (key == 'U') {
    TDPrintLine("U");
    SetPartyWaiting(game->party, nullptr, kWaitingClearAll);
  } else {
    TDNewLine();
  }
  return Prompt(game);
}

int Options(CGame* game) { return PartyOptions(game); }

int What(CGame* game) { return Answer(game, "WHAT?"); }

}  // namespace

int Prompt(CGame* game, int result) {
  PromptCommand(game);
  return result;
}

int Answer(CGame* game, const char* line) {
  TDPrintLine("%s", line);
  return Prompt(game);
}

int AskPartySlot(const CGame* game, int* slot) {
  // Needs a party, which callers check first. The number comes back as typed, with no range check,
  // so a caller that needs a member looks the slot up itself.
  PrintPartyList(game->party, 0);
  TDPrint("Which? ");
  return TDInputInt(slot);
}

int PartyCommand(CGame* game) {
  if (!game || !game->playing) return 1;
  static const struct {
    int key;
    int (*run)(CGame* game);
  } kKeys[] = {
      {'L', ListParty}, {'P', ShowActive}, {'T', Trade},  {'G', Gather}, {'H', Share},
      {'S', SplitOrJoin}, {'Z', Stats},  {'O', Options}, {VK_SPACE, Pass}, {'W', Wait},
  };
  TDPrint("PARTY -- ");
  const int key = TDGetKey();
  // Set keys are tested before the table, so a command letter from A to F in kKeys would never be
  // reached.
  if (IsSetKey(key)) return SetMember(game, key);
  for (const auto& entry : kKeys)
    if (entry.key == key) return entry.run(game);
  return What(game);
}
