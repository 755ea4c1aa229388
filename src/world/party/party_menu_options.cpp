// The party options of the party command: create, disband, reorder,
// remove, delete and the view-change switch.
#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/combat/attack.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/objects/creature_list.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_list.h"
#include "world/party/party_map.h"
#include "world/party/party_menu.h"
#include "world/party/party_menu_members.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/turn_cycle.h"

namespace {

// The member of the slot the player names; none after its message (or
// for an empty answer).
CGPC* AskMember(CGame* game, int* slot) {
  // A number outside the list finds nobody and gets the same message as an empty slot. No prompt
  // is printed here, so the caller must print it, unlike with AskOccupiedSlot.
  if (!AskPartySlot(game, slot)) return nullptr;
  CGPC* member = GetPartyMemberByPos(game->party, *slot);
  if (!member) TDPrintLine("Could not get character %d", *slot);
  return member;
}

// Follows only those refusals that DeleteOption may get round, not the ones for the active
// character or an occupied cell.
const char kMayDelete[] = "You may delete it from the party (although it will be lost if you do so)";

int CreatePartyOption(CGame* game) {
  if (game->party) return Answer(game, "Party already exists");
  TDPrintLine("NOTE: This is entirely optional and is not required in order to allow new party members to join.");
  TDPrint("Create party? ");
  if (!AskYesNo()) return Prompt(game);
  if (!CreateParty(game)) {
    TDPrintLine("ERROR: Could not create party");
    return Prompt(game, 0);
  }
  // A nonzero result from CreateParty does not by itself mean there is a party, so the pointer is
  // tested too, and its absence is not reported as a failure.
  if (!game->party) return Answer(game, "Party not created");
  UpdatePartyDisplay(game);
  return Answer(game, "Done");
}

int DisbandOption(CGame* game) {
  if (!game->party) return Answer(game, "No party to disband");
  if (IsSplit(game)) return Answer(game, "Not when party is split");
  // FreeParty deletes whoever is still in the list, and only one member is taken out of it below,
  // so nobody else may be left.
  if (CountPartyMembers(game->party, kCountPresent) >= 2)
    return Answer(game, "You must first remove or delete all but one character");
  TDPrint("Disband party? ");
  if (!AskYesNo()) return Prompt(game);
  CGPC* last = nullptr;
  int slot = 0;
  // Finds only a member who is on the map and alive. If the sole member is neither, last stays
  // null and the disband stops with the party unchanged.
  GetPartyMember(game->party, 1, &last, &slot, nullptr);
  if (!last) return Answer(game, "Could not get main character; aborted");
  // The survivor must be the active character before the list goes, since afterwards the game
  // reaches it only in that role.
  if (last != game->activeChar) {
    ChangeActiveMember(game, last);
    ShowActiveMember(game);
  }
  // Emptying the slot takes the character out of the list's ownership. Without it FreeParty would
  // delete the character who is to stay active, so a failure here must stop the disband.
  if (!game->party->Set(slot, nullptr)) return Answer(game, "Could not remove main char from party; disband aborted");
  // The last member lives on as the lone active character; the list goes.
  FreeParty(game->party);
  // Cleared at once, because the party commands test this pointer to learn whether there is a
  // party.
  game->party = nullptr;
  game->partyOptionBits |= kPartyOptionDisbanded;
  ClearPartyDisplay(game);
  game->RedrawAll();
  return Answer(game, "Done");
}

// Asks for an occupied slot within the list; false after the prompt for an
// empty line, or after "NONE!" for a slot that holds nobody.
bool AskOccupiedSlot(CGame* game, const char* question, int* slot) {
  TDPrint("%s", question);
  if (!TDInputInt(slot)) {
    Prompt(game);
    return false;
  }
  if (!GetPartyMemberByPos(game->party, *slot)) {
    Answer(game, "NONE!");
    return false;
  }
  return true;
}

int ReorderOption(CGame* game) {
  if (!game->party) return Answer(game, "NO PARTY!");
  if (IsSplit(game)) return Answer(game, "Not when party is split");
  // The size and the slot array are checked before the player is asked anything, as MovePartySlot
  // can do nothing without them.
  if (game->party->GetSize() <= 0) {
    TDPrintLine("ERROR: Could not get party size");
    return Prompt(game, 0);
  }
  if (!game->party->GetSlots()) {
    TDPrintLine("ERROR: GetList failed");
    return Prompt(game, 0);
  }
  PrintPartyList(game->party, 0);
  int from = 0, to = 0;
  // AskOccupiedSlot has already printed its message and the prompt, so a plain 1 is returned.
  if (!AskOccupiedSlot(game, "Move which? ", &from)) return 1;
  if (!AskOccupiedSlot(game, "To where? ", &to)) return 1;
  // Both slots are known to be occupied and so lie within the list. Moving slot 4 to slot 2 turns
  // A B C D into A D B C.
  if (!MovePartySlot(game->party, from, to)) return Answer(game, "Failed");
  PrintPartyList(game->party, 0);
  UpdatePartyDisplay(game);
  return Prompt(game);
}

// Why the party cannot leave a member on this map now, or null.
const char* RemoveHereRefusal(CGame* game) {
  // The first reason that applies is the one shown. The missing party comes first, and the danger
  // test, which goes through the creatures, runs only when nothing else refuses.
  if (!game->party) return "NO PARTY!";
  if (IsSplit(game)) return "Not when party is split";
  if (game->activeChar && game->activeChar->vehicle) return "Not when party is in a vehicle";
  // The character will live inside a creature on this map, so on a map that is not saved it would
  // be lost.
  if (!game->mapGameData || !game->mapGameData->save) return "Not here (this map is not saved)";
  if (!game->closestTarget) return "Not here";
  if (IsDangerNearby(game, 0)) return "Not when danger nearby";
  return nullptr;
}

// Why this member cannot be left behind; the second line, when one, follows.
int RefuseRemoval(CGame* game, const CGPC* member) {
  // Prints the reason and gives 1, or gives 0 when the member may go. The order matters: a missing
  // body is caught before the hit points are read, and the type ID must be set because
  // LeaveMemberOnMap creates the creature from it.
  const CGCreature* body = member->body;
  if (member->id == 0) {
    TDPrintLine("You may not remove a main character");
    TDPrintLine("%s", kMayDelete);
  } else if (member == game->activeChar) {
    TDPrintLine("You may not remove the active character");
  } else if (!body || body->defID == 0) {
    TDPrintLine("This character cannot be removed from the party (missing creature type ID)");
    TDPrintLine("%s", kMayDelete);
  } else if (body->hp <= 0 || body->poisoned != 0) {
    TDPrintLine("This character is dead or going to die without help and therefore cannot be removed from the party");
    // The creature is put on the party's own cell, so that cell must hold no object.
    TDPrintLine("%s", kMayDelete);
  } else if (!game->objectMap || !game->objectMap->IsEmpty(game->partyColumn, game->partyRow)) {
    TDPrintLine("Not here");
  } else {
    return 0;
  }
  return 1;
}

int RemoveOption(CGame* game) {
  if (const char* refusal = RemoveHereRefusal(game)) return Answer(game, refusal);
  int slot = 0;
  CGPC* member = AskMember(game, &slot);
  if (!member) return Prompt(game);
  if (RefuseRemoval(game, member)) return Prompt(game);
  TDPrint("Are you sure you wish to remove %s from the party? ", MemberName(member));
  if (!AskYesNo()) return Prompt(game);
  // LeaveMemberOnMap has printed its own error by then, so only the prompt is left to do.
  if (!LeaveMemberOnMap(game, slot)) return Prompt(game);
  TDPrintLine("Done");
  // The list is shorter now, so the display is cleared before it is drawn again; a reorder keeps
  // the number of members and only updates it.
  ClearPartyDisplay(game);
  UpdatePartyDisplay(game);
  return Prompt(game);
}

int ToggleViewOption(CGame* game) {
  // Flips the one bit and leaves the other option bits as they are; the line then shows the new
  // state, 1 for on.
  game->partyOptionBits ^= kPartyOptionQuietHindered;
  TDPrintLine("Skip view change of disabled characters: %d", (game->partyOptionBits & kPartyOptionQuietHindered) ? 1 : 0);
  return Prompt(game);
}

// An ID of 0 marks a main character. With two of them either passes this test for the other; once
// one is deleted, the remaining one no longer does.
int OtherMainCharacter(const CGame* game, const CGPC* member) {
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    const CGPC* other = GetPartyMemberByPos(game->party, slot);
    if (other && other != member && other->id == 0) return 1;
  }
  return 0;
}

// The split party's way out for an active member who is stuck: it dies.
int KillActiveMember(CGame* game) {
  TDPrintLine("However, you may kill this character.  This option is intended for if it is stuck.  Keep in mind "
              "that you could instead reload from your most recent save.");
  PressAnyKey();
  TDPrint("Do you wish to kill this character? ");
  if (!AskYesNo()) return Prompt(game);
  // Set before ShowHitFXAt so that it is in place when the hit is shown.
  game->attackHitSound = kCreatureHitSound;
  ShowHitFXAt(game, game->partyColumn, game->partyRow);
  // Only the hit points and their status value change here. The member is neither deleted nor
  // taken out of its slot, and the turn then ends.
  if (game->activeChar->body) game->activeChar->body->hp = 0;
  UpdateStatusValue(game, kStatusHP, 0);
  EndPlayerTurn(game);
  return 1;
}

int DeleteOption(CGame* game) {
  if (!game->party) return Answer(game, "NO PARTY!");
  int slot = 0;
  CGPC* member = AskMember(game, &slot);
  if (!member) return Prompt(game);
  // Tested before the active check, so the last main character cannot be killed through
  // KillActiveMember either, even while the party is split.
  if (member->id == 0 && !OtherMainCharacter(game, member)) return Answer(game, "You may not delete the last main character");
  if (member == game->activeChar) {
    TDPrintLine("You may not delete the active character");
    return IsSplit(game) ? KillActiveMember(game) : Prompt(game);
  }
  TDPrintLine("!!!WARNING: This option is for special purposes only.  It will not only remove the character from "
              "the party, but it will be PERMANENTLY DELETED.  Use the Remove option instead to allow the "
              "character to potentially rejoin the party again later.");
  PressAnyKey();
  TDPrint("Are you sure you wish to delete %s from the party? ", MemberName(member));
  if (!AskYesNo()) return Prompt(game);
  // The slot is emptied before the delete below, so the list never holds a pointer to a deleted
  // member. When that fails, the character is kept.
  if (!game->party->Set(slot, nullptr)) return Answer(game, "ERROR: Could not remove character from party");
  // While split the gap stays, so the turn cycle's slots do not move.
  if (!IsSplit(game)) ClosePartyGap(game->party, slot - 1);
  delete member;
  TDPrintLine("Done");
  ClearPartyDisplay(game);
  UpdatePartyDisplay(game);
  return Prompt(game);
}

}  // namespace

// Has no party test of its own, because creating a party needs there to be none and the view
// switch works either way; the other options check for themselves.
int PartyOptions(CGame* game) {
  static const struct {
    int key;
    int (*run)(CGame* game);
  } kOptions[] = {
      {'O', ReorderOption}, {'R', RemoveOption}, {'D', DisbandOption},
      {'C', CreatePartyOption}, {'X', DeleteOption}, {'V', ToggleViewOption},
  };
  TDSetAutoPause(0);
  static const char* const kLines[] = {
      "OPTIONS", "O: Reorder party", "R: Remove character from party", "D: Disband party", "C: Create party",
      "X: Delete character from party", "V: Skip disabled character view change (toggle on/off)"};
  for (const char* line : kLines) TDPrintLine("%s", line);
  TDPrint("Which? ");
  game->ResumeTextPause();
  const int key = TDGetKey();
  for (const auto& option : kOptions) {
    // The key is echoed only when it belongs to an option; any other key just ends the line and
    // brings the prompt back.
    if (option.key != key) continue;
    TDPrintLine("%c", key);
    return option.run(game);
  }
  TDNewLine();
  return Prompt(game);
}
