/*
 * Moves units of an item between the inventories of party members through console dialogues.
 * Taking, gathering and sharing each let the player pick a stack, work out how many units may go,
 * and leave the transfer to MovePartyUnits. That function adds to the receiving stack before it
 * takes from the source, so a refused addition loses nothing. Adding works on whoever is the
 * acting character, which is why sharing switches to the receiver first. A living member's
 * equipped item keeps at least one unit.
 */
#include "world/party/party_inventory.h"

#include <algorithm>
#include <vector>

#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/party/acting_member.h"
#include "world/party/party_input.h"
#include "world/party/party_list.h"
#include "world/party/stats/status_panel.h"

namespace {

constexpr int kListNumbered = 3;  // ListInventory's numbered format

// The inventory listed with "0: None" and a number read; the stack it
// names, or none (empty input, 0 or a number beside no stack).
CGItem* PickItem(CGame* game, const CGPC* member) {
  // Automatic pausing is off while the list and its question are printed, and is resumed before
  // the number is read.
  TDSetAutoPause(0);
  TDPrintLine("0: None");
  ListInventory(member->inventory, kListNumbered, 0, game->invOrder);
  TDPrint("Which? ");
  game->ResumeTextPause();
  int16_t n = 0;
  if (!TDInputShort(&n) || n < 1) return nullptr;
  return GetNthInventoryItem(member->inventory, 0, n, game->invOrder);
}

CGItem* HeldItem(const CGPC* member, uint16_t defID) {
  return member && member->inventory ? member->inventory->GetChecked(defID, 1) : nullptr;
}

// Rounded half up, at least 1.
int ShareOf(int amount, int parts) { return ClampToInt32(std::max<int64_t>(1, (2 * int64_t{amount} + parts) / (2 * int64_t{parts}))); }

}  // namespace

// The receiving stack must belong to the character acting at the time of the call, since the
// limits and the addition are those of the game's current character.
int MovePartyUnits(CGame* game, CGPC* source, CGItem* from, CGItem* to, int count) {
  if (!game || !source || !from || !to || count < 1) return 0;
  // The units that would not fit. With count 10 and 3 over the limit, 7 are moved; when none fit,
  // nothing is changed.
  const int over = game->OverMaxInvItem(to, count);
  if (over >= count) return 0;
  const int moving = count - over;
  const int everything = moving >= from->quantity;
  const int16_t charges = everything ? from->charges : (from->def ? from->def->charges : 0);
  CGVehicle* vehicle = nullptr;
  // The vehicle is taken off the source before the addition so that it never hangs on two stacks.
  // It has to be put back if the addition is refused.
  if (from->GetVehicle()) {
    uint16_t kind = 0;
    vehicle = static_cast<CGVehicle*>(from->ReleaseAttached(&kind));
  }
  if (!game->ApplyIncInvItem(to, moving, charges, vehicle)) {
    if (vehicle) from->Attach(vehicle);  // refused: the vehicle stays where it was
    return 0;
  }
  // From here the source member acts, so that the removal is done on that member's side. It must
  // follow the addition, which needs the receiver acting.
  CActingMember acting(game, source);
  game->DecInvItem(from, moving);
  return moving;
}

int PartyTakeInv(CGame* game, int slot) {
  if (!game || !game->party) {
    TDPrintLine("ERROR (PartyTakeInv): No party");
    return 0;
  }
  CGPC* member = GetPartyMemberByPos(game->party, slot);
  if (!member) {
    TDPrintLine("NONE!");
    return 1;
  }
  if (member == game->activeChar) {
    TDPrintLine("You cannot trade to yourself!");
    return 1;
  }
  CGItem* item = PickItem(game, member);
  if (!item) {
    TDPrintLine("NONE!");
    return 1;
  }
  CGItem* mine = game->GetInvItemObj(item->defID);
  if (!mine) return 0;
  int amount = item->quantity;
  if (item->quantity >= 2) {
    TDPrintLine("There are %d; move how many (A=ALL)", item->quantity);
    TDPrint("? ");
    // An empty line stores nothing, so the preset 0 is what makes it end as "NONE!" below.
    amount = 0;
    InputAmount(&amount, item->quantity);
    if (amount < 1 || amount > item->quantity) {
      TDPrintLine("NONE!");
      return 1;
    }
  }
  // Only taking the whole stack is refused: of 3 equipped units 2 may go. A dead member's equipped
  // item may be taken entirely.
  if (amount == item->quantity && IsMemberAlive(member) && IsItemEquipped(item, member)) {
    TDPrintLine("In use!  You may not take this item.");
    return 1;
  }
  const int moved = MovePartyUnits(game, member, item, mine, amount);
  if (moved > 0 && moved < amount) TDPrintLine("You are only able to take %d", moved);
  UpdateStatusForItem(game, mine);
  return 1;
}

int PartyGatherInv(CGame* game, int slot) {
  if (!game || !game->party) {
    TDPrintLine("ERROR (PartyGatherInv): No party");
    return 0;
  }
  CGPC* chosen = GetPartyMemberByPos(game->party, slot);
  // The slot serves only to choose the kind of item. It may be the active character's own, whose
  // stack the loop below then skips.
  CGItem* item = chosen ? PickItem(game, chosen) : nullptr;
  if (!item || item->defID == 0) {
    TDPrintLine("NONE!");
    return 1;
  }
  const uint16_t defID = item->defID;
  CGItem* mine = game->GetInvItemObj(defID);
  if (!mine) return 0;
  int total = 0;
  for (int i = 1; i <= game->party->GetSize(); ++i) {
    CGPC* member = GetPartyMemberByPos(game->party, i);
    CGItem* theirs = member != game->activeChar ? HeldItem(member, defID) : nullptr;
    if (!theirs || theirs->quantity <= 0) continue;
    const int held = theirs->quantity;
    TDPrintLine("%s has %d", MemberName(member), held);
    int wanted = held;
    // One unit stays with a living member who has the item equipped: of 4 held 3 are wanted, and
    // of 1 held none, so the loop goes on to the next member.
    if (IsMemberAlive(member) && IsItemEquipped(theirs, member)) {
      TDPrintLine("In use!  You must leave 1 of this item.");
      if (--wanted < 1) continue;
    }
    const int moved = MovePartyUnits(game, member, theirs, mine, wanted);
    // When nothing can be moved the active character can take no more, so asking the remaining
    // members would be useless. The same holds below when fewer units moved than wanted.
    if (moved == 0) break;
    total += moved;
    if (moved < held) TDPrintLine("You are only able to take %d", moved);
    if (moved < wanted) break;
  }
  TDPrintLine("%s gains %d (total %d)", MemberName(game->activeChar), total, mine->quantity);
  UpdateStatusForItem(game, mine);
  return 1;
}

namespace {

// The share menu until C (1) or Q (0). The share each receiver gets and the
// verify switch are the player's to change.
int ShareMenu(int most, int* share, int* verify) {
  for (;;) {
    TDPrintLine("C: Continue");
    TDPrintLine("Q: Quit");
    TDPrintLine("A: Change amount (%d)", *share);
    TDPrintLine("V: Toggle verify %s", *verify ? "(on)" : "(off)");
    TDPrint("Which? ");
    int key = 0;
    // Other keys are passed over in silence. A posted quit also ends the wait, and with a key
    // outside the four it falls through to the QUIT branch instead of looping on.
    while ((key = TDGetKey()) != 'C' && key != 'Q' && key != 'A' && key != 'V' && !IsQuitPosted()) {
    }
    if (key == 'C') return 1;
    if (key != 'A' && key != 'V') {
      TDPrintLine("QUIT");
      return 0;
    }
    if (key == 'V') {
      *verify = !*verify;
      TDPrintLine("VERIFY %s", *verify ? "ON" : "OFF");
      continue;
    }
    TDPrintLine("AMOUNT");
    TDPrint("New amount (max %d)? ", most);
    int amount = 0;
    // Input without a number returns to the menu, and an amount below 1 leaves the share as it
    // was.
    if (!TDInputInt(&amount)) continue;
    if (amount > most) {
      TDPrintLine("You do not have that much!");
      PressAnyKey();
    } else if (amount >= 1) {
      *share = amount;
    }
  }
}

}  // namespace

int PartyShareInv(CGame* game) {
  if (!game || !game->party) {
    TDPrintLine("ERROR (PartyShareInv): No party");
    return 0;
  }
  CGPC* giver = game->activeChar;
  CGItem* item = giver ? PickItem(game, giver) : nullptr;
  if (!item) {
    TDPrintLine("NONE!");
    return 1;
  }
  if (item->quantity <= 1) {
    TDPrintLine("You do not have enough!");
    return 1;
  }
  std::vector<CGPC*> receivers;
  for (int i = 1; i <= game->party->GetSize(); ++i) {
    CGPC* member = GetPartyMemberByPos(game->party, i);
    if (!member || member == giver) continue;
    if (CanReceiveItems(member->body, 1)) receivers.push_back(member);
    else TDPrintLine("%s is unable to receive items", MemberName(member));
  }
  if (receivers.empty()) {
    TDPrintLine("No other valid party members!");
    return 1;
  }
  // The giver keeps one unit of an equipped item, so most can be 0 only if the quantity check
  // above is changed.
  int most = item->quantity - (IsItemEquipped(item, giver) ? 1 : 0);
  if (most <= 0) {
    TDPrintLine("You do not have enough!");
    return 1;
  }
  // The giver counts as one part. With 10 units and 3 receivers there are 4 parts: (20 + 4) / 8
  // gives 3 each, and the giver is left with 1.
  int share = ShareOf(most, static_cast<int>(receivers.size()) + 1);
  TDPrintLine("The other(s) will each gain about %d", share);
  int verify = 0;
  if (!ShareMenu(most, &share, &verify)) return 1;
  TDPrintLine("CONTINUE");
  const uint16_t defID = item->defID;
  for (CGPC* receiver : receivers) {
    // The last receiver may get less than a share: 10 units at 4 each go out as 4, 4 and 2.
    const int count = std::min(most, share);
    if (verify) {
      TDPrint("Give %d/%d to %s (Yes/No/Quit)? ", count, most, MemberName(receiver));
      // Q ends the sharing but keeps what was already given; a key other than Y passes over this
      // receiver alone.
      const int key = TDGetKey();
      if (key == 'Q') {
        TDPrintLine("QUIT");
        break;
      }
      if (key != 'Y') {
        TDPrintLine("NO");
        continue;
      }
      TDPrintLine("YES");
    }
    int moved = 0;
    CGItem* theirs = nullptr;
    {
      // The receiver acts within this block, so the stack looked up and the units added are the
      // receiver's. MovePartyUnits nests the giver inside it for the removal.
      CActingMember acting(game, receiver);
      theirs = game->GetInvItemObj(defID);
      if (!theirs) return 0;
      moved = MovePartyUnits(game, giver, item, theirs, count);
    }
    if (moved <= 0) continue;
    TDPrintLine("%s gained %d (%d total)", MemberName(receiver), moved, theirs->quantity);
    // Units actually moved are subtracted, not the count offered, so what one receiver could not
    // carry remains for the next.
    most -= moved;
    if (most < 1) break;
  }
  TDPrintLine("%s now has %d", MemberName(giver), item->quantity);
  UpdateStatusForItem(game, item);
  return 1;
}
