/*
 * Runs the party cheats as short dialogues on the text console, answering 1 when a cheat is done
 * or called off and 0 when a step fails. Creating and adding meet only in a character file:
 * creation saves its character and frees it, while adding loads one and hands it to the party. A
 * loaded character belongs to the cheat until the party's Add accepts it, so the failure exits
 * before that delete it. For the maximum size, the dialogue only asks and warns; SetPartyMaxSize
 * makes the decision and the change.
 */
#include "tools/cheat/cheat_party.h"

#include <string>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/party/creation/character_creation.h"
#include "world/party/character_files.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_input.h"
#include "world/party/party_menu.h"
#include "world/party/party_split.h"
#include "world/party/pc_loading.h"
#include "world/turns/party_turns.h"

namespace {

// Slots count from 1 while GetAt counts from 0. Gaps between members are passed over, so the
// result is the last slot in use, not a head count; 0 for no party or an empty one.
int HighestMemberSlot(const CVPList* party) {
  int highest = 0;
  for (int slot = 1; party && slot <= party->GetSize(); ++slot)
    if (party->GetAt(slot - 1)) highest = slot;
  return highest;
}

}  // namespace

int CheatPartyAddMember(CGame* game) {
  if (!game->party && GetPartyMaxSize(game) == 0) {
    TDPrintLine("Party not allowed in this scenario");
    return 1;
  }
  TDPrint("File? ");
  char* text = nullptr;
  if (!TDEditDefault(&text, nullptr)) return 1;
  // Typed names stay inside the saves root, as every character file does.
  std::string path;
  if (!MakeCharacterFilePath(text, &path)) return 0;
  CGPC* pc = LoadPCAside(game, path.c_str());
  if (!pc) {
    TDPrintLine("ERROR: Failed to load");
    return 0;
  }
  if (!pc->body || !pc->body->def || pc->body->def->hpMax == 0) {
    TDPrintLine("ERROR: Invalid character");
    delete pc;
    return 0;
  }
  // A missing party is made only once the character has proved usable, so a bad file does not
  // leave an empty party behind.
  if (!game->party && (!CreateParty(game) || !game->party)) {
    TDPrintLine("ERROR: Could not create party");
    delete pc;
    return 0;
  }
  if (!game->party->Add(nullptr, pc)) {
    TDPrintLine("ERROR: Failed to add new char (reached party maximum of %d?)", game->party->GetSize());
    delete pc;
    return 0;
  }
  TDPrint("ID (0 for none)? ");
  uint16_t id = 0;
  if (TDInputWord(&id)) pc->id = id;
  else TDPrintLine("ID unchanged from %d", pc->id);
  UpdatePartyDisplay(game);
  TDPrintLine("Done");
  return 1;
}

int CheatPartyCreateCharacter(CGame* game) {
  CGPC* pc = nullptr;
  const CharacterCreation made = CreateCharacter(game, &pc);
  if (made != CharacterCreation::kDone || !pc) {
    game->RedrawAll();
    return made == CharacterCreation::kFailed ? 0 : 1;
  }
  const int saved = UISaveChar(game, pc);
  delete pc;
  game->RedrawAll();
  if (saved) TDPrintLine("Done");
  return saved;
}

int SetPartyMaxSize(CGame* game, int size) {
  if (size < 1 || size > 255) return 0;
  const int highest = HighestMemberSlot(game->party);
  // With members in slots 1 and 4 the highest is 4: a size of 3 is refused although there are only
  // two members, and 4 passes.
  if (size < highest) {
    TDPrintLine("Party members stand in slots up to %d: remove them first", highest);
    return 0;
  }
  // The list is resized before the number is stored, so a failed Resize leaves partySize as it
  // was.
  if (game->party && !game->party->Resize(size)) return 0;
  game->partySize = FitAmount<uint8_t>(size);
  return 1;
}

int CheatPartyMaxSize(CGame* game) {
  TDPrintLine("Current max party size: %d", GetPartyMaxSize(game));
  TDPrint("New value? ");
  uint8_t size = 0;
  if (!TDInputByte(&size) || size == 0) return 1;
  if (size < GetPartyMaxSize(game)) {
    TDPrintLine(
        "This will reduce the party size which will cause problems for any existing party members that are beyond "
        "the new limit (including leaking memory).  Any such party members should first be removed or deleted.");
    TDPrint("Are you sure that you wish to proceed? ");
    if (!AskYesNo()) return 1;
  }
  // A yes to the question is not the last word: a size below the highest member slot is still
  // refused here.
  if (!SetPartyMaxSize(game, size)) return 0;
  TDPrintLine("Done");
  return 1;
}

int CheatPartySplit(CGame* game) {
  if (!game->party) {
    TDPrintLine("No party!");
    return 1;
  }
  if (IsSplit(game)) {
    TDPrintLine("UNSPLIT");
    UnsplitParty(game);
    game->RedrawAll();
    FlashActiveChar(game);
    return 1;
  }
  TDPrint("SPLIT -- ");
  int direction = 0;
  if (!GetDirKey(&direction)) return 1;
  return SplitPartyAndRedraw(game, direction);
}
