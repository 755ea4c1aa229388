/*
 * Builds and edits the menu's initial party through console prompts, then starts a new game from
 * it or from a single character. Functions that may create or free the list take a pointer to the
 * menu's pointer, so the caller sees the change. The list has partySize slots, but adding stops at
 * the lower limit GetInitialPartySize works out. Both start functions follow one order: open a
 * save stage, prepare the game, save the characters, load, commit. The menu's own records are
 * freed only after the commit, so a failed start leaves them with the caller.
 */
#include "world/party/party_setup.h"

#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/saves/game_save.h"
#include "world/maps/map_entry.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_files.h"
#include "world/party/party_list.h"
#include "world/party/party_menu_members.h"
#include "world/party/stats/stats_pages.h"

namespace {

// The list, a line end, the cancel hint and the question; the slot read.
// 0 for an empty line.
int AskInitialSlot(CGame* game, CVPList* party, const char* hint, const char* question, int* slot) {
  UIPartyList(game, party);
  TDNewLine();
  TDPrintLine("%s", hint);
  TDPrint("%s", question);
  return TDInputInt(slot);
}

// Returns 0 so that a caller can report and leave in one statement. The text goes through "%s", so
// a percent sign in it prints as it is.
int FailWithKey(const char* line) {
  TDPrintLine("%s", line);
  PressAnyKey();
  return 0;
}

}  // namespace

int IsCharSetupAvailable(CGame* game) { return game && game->scenarioID != nullptr; }

int GetInitialPartySize(CGame* game) {
  if (!game || game->partySize == 0) return 0;
  // With partySize 6 and partyCreateCount 4 the limit is 4; with 4 and 6 it is 4 as well. A
  // partyCreateCount of 0 gives 0, which UIPartyAddChar refuses.
  return game->partyCreateCount < game->partySize ? game->partyCreateCount : game->partySize;
}

int UIPartyAddChar(CGame* game, CVPList** party, CGPC* pc) {
  if (!game || !party || !pc) {
    TDPrintLine("ERROR (UIPartyAddChar): Missing param(s)");
    return 0;
  }
  if (game->partySize == 0) {
    TDPrintLine("ERROR (UIPartyAddChar): Party not allowed in this scenario");
    return 0;
  }
  const int allowed = GetInitialPartySize(game);
  if (allowed == 0) {
    TDPrintLine("ERROR: Initial party not allowed in this scenario");
    return 0;
  }
  if (!*party) {
    std::unique_ptr<CVPList> made(new (std::nothrow) CVPList);
    if (!made) {
      TDPrintLine("ERROR (UIPartyAddChar): Failed to create party object");
      return 0;
    }
    // Sized by partySize, not by the initial limit, so free slots alone don't mean that another
    // member is allowed. Until release the unique_ptr owns the list, and a failed Init leaves
    // *party null.
    if (!made->Init(game->partySize)) {
      TDPrintLine("ERROR (UIPartyAddChar): Failed to init party object");
      return 0;
    }
    *party = made.release();
  }
  const int count = (*party)->CountUsed();
  // With a limit of 4, the fourth character passes at a count of 3 and a fifth is refused at 4.
  if (count >= allowed) {
    TDPrintLine("ERROR: Could not add new party member; max initial exceeded (%d/%d)", count, allowed);
    return 0;
  }
  if (!(*party)->Add(nullptr, pc)) {
    TDPrintLine("ERROR: Failed to add new char (reached party maximum of %d?)", game->partySize);
    return 0;
  }
  return 1;
}

int UIPartyList(CGame* game, CVPList* party) {
  // The switch sends the prompts that callers print after the list to the same display. A null
  // game is tolerated: the allowed number is then shown as 0.
  if (game && game->fullScreenText) {
    game->fullScreenText->Clear();
    TDSwitch(game->fullScreenText);
  }
  TDPrintLine("Party:");
  TDPrintLine("Allowed: %d", GetInitialPartySize(game));
  TDNewLine();
  PrintPartyList(party, 0);
  return 1;
}

int UIStartGameWithParty(CGame* game, CVPList** party) {
  if (!game || !party || !*party) return 0;
  const int count = (*party)->CountUsed();
  // A short party may start once the player confirms; a refusal returns before any save work, with
  // the list untouched.
  if (count < game->partyCreateCount) {
    TDPrintLine("Warning: Your party of %d is less than the %d allowed", count, game->partyCreateCount);
    TDPrint("Are you sure you wish to proceed? ");
    if (!AskYesNo()) return 0;
  }
  CSaveStage stage;  // the running save stays until the new game stands
  StartSaveReport();
  // The tests run left to right and the first failure skips the rest, so the party is saved only
  // into a stage that was begun and a game that was prepared.
  if (!stage.Begin(game->dataSet) || !PrepNewGame(game) || !SaveParty(game, *party)) return ReportGameNotSaved();
  if (!game->LoadCurrentGame()) return 0;
  if (!stage.Commit("UIStartGameWithParty")) return ReportGameNotSaved();
  SetMapEntryReason(game, kEntryNewGame);
  // The game has read its own records from the save; these are the menu's.
  FreeParty(*party);
  *party = nullptr;
  return 1;
}

int UIPartyRemoveChar(CGame* game, CVPList** party, CGPC** out) {
  if (!game || !party || !out) {
    TDPrintLine("ERROR (UIPartyRemoveChar): Missing param(s)");
    return 0;
  }
  if (!*party) return FailWithKey("No party");
  int slot = 0;
  CGPC* member = nullptr;
  while (!member) {
    if (!AskInitialSlot(game, *party, "(Return to cancel)", "Which? ", &slot)) return 0;
    member = GetPartyMemberByPos(*party, slot);
    if (!member) {
      TDPrintLine("Could not get character %d", slot);
      // The next prompt clears the full-screen display, so without this wait the error would
      // vanish unread.
      PressAnyKey();
    }
  }
  // The member pointer was fetched before this clears the slot, and from here the list no longer
  // refers to it.
  if (!(*party)->Set(slot, nullptr)) {
    TDPrintLine("ERROR: Could not remove character %d from party", slot);
    PressAnyKey();
    return 0;
  }
  // Slots count from 1 here, but ClosePartyGap is given one less: slot 3 is passed as 2.
  ClosePartyGap(*party, slot - 1);
  *out = member;
  // The removed member's slot is already empty, so freeing the list can't take the member now held
  // by *out with it.
  if ((*party)->CountUsed() == 0) {
    FreeParty(*party);
    *party = nullptr;
  }
  TDPrintLine("Done");
  PressAnyKey();
  return 1;
}

int UIPartyReorder(CGame* game, CVPList* party) {
  if (!party) return FailWithKey("ERROR (UIPartyReorder): Missing param(s)");
  if (party->GetSize() <= 0) return FailWithKey("ERROR (UIPartyReorder): Could not get party size");
  if (!party->GetSlots()) return FailWithKey("ERROR (UIPartyReorder): GetList failed");
  for (;;) {
    int from = 0, to = 0;
    if (!AskInitialSlot(game, party, "(Return to exit)", "Move which? ", &from)) return 1;
    // A slot without a member gets no message: the list is shown again and both questions start
    // over.
    if (!GetPartyMemberByPos(party, from)) continue;
    TDPrint("To where? ");
    if (!TDInputInt(&to)) return 1;
    if (!GetPartyMemberByPos(party, to)) continue;
    if (!MovePartySlot(party, from, to)) return FailWithKey("Failed");
  }
}

int UIPartyStats(CGame* game, CVPList* party) {
  if (!party) return FailWithKey("ERROR (UIPartyStats): Missing param(s)");
  for (;;) {
    int slot = 0;
    if (!AskInitialSlot(game, party, "(Return to cancel)", "Which? ", &slot)) return 0;
    if (CGPC* member = GetPartyMemberByPos(party, slot)) {
      DisplayCharStats(game, member);
      return 1;
    }
    TDPrintLine("Could not get character %d", slot);
    PressAnyKey();
  }
}

int UIStartGameWithChar(CGame* game, CGPC** holder) {
  if (!game || !holder || !*holder) return 0;
  CSaveStage stage;  // the running save stays until the new game stands
  StartSaveReport();
  if (!stage.Begin(game->dataSet) || !PrepNewGame(game) || !SavePCDefault(*holder, game->dataSet))
    return ReportGameNotSaved();
  if (!game->LoadCurrentGame()) return 0;
  if (!stage.Commit("UIStartGameWithChar")) return ReportGameNotSaved();
  SetMapEntryReason(game, kEntryNewGame);
  // The caller keeps ownership on every earlier return; the character is deleted only once the
  // commit has succeeded.
  delete *holder;
  *holder = nullptr;
  return 1;
}
