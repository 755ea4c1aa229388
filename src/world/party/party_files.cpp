/*
 * Saves the party as one list file plus one file per member, and loads it back as a whole or not
 * at all. Saving writes the member files while the new party.dat is still uncommitted, and commits
 * the list last. Loading first parses the list into a CPartyDat, then builds a separate CVPList
 * from the member files, and only when every member is there frees what the game held and puts the
 * new party in its place. The option bits of the game decide whether the characters carried by
 * creatures are saved and whether the files of a disbanded party are removed.
 */
#include "world/party/party_files.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_dat.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/pc_loading.h"
#include "platform/system_errors.h"

namespace {

std::string SaveDirFile(const CGame* game, const char* name) { return FormatSaveFilePath(game->dataSet, name); }

// pc.dat for slot 1, pc<slot>.dat for the others.
std::string MemberPath(const CGame* game, int slot) {
  if (slot == 1) return SaveDirFile(game, GetPCFileName());
  return FormatSaveFilePath(game->dataSet, "pc", static_cast<unsigned>(slot), ".dat");
}

// The party or single character the game held before a load that succeeded.
void FreeHeld(CGame* game, CGPC* held) {
  // The held character may or may not stand in the party list. FreeParty deletes those in the
  // list, so only one outside it is deleted here; deleting it in both cases would free a member
  // twice.
  if (game->party) {
    if (!GetPartyPosition(game->party, held)) delete held;
    FreeParty(game->party);
  } else {
    delete held;
  }
  game->party = nullptr;
}

}  // namespace

int HasPartyFile(const CGame* game) {
  return game && !IsSaveFileAbsent(SaveDirFile(game, "party.dat").c_str());
}

int SaveParty(CGame* game, CVPList* party) {
  if (!game || !party) return 0;
  const int size = party->GetSize();
  if (size < 1) return 1;
  const std::string path = SaveDirFile(game, "party.dat");
  // Opened before any member is saved, so a list that cannot be opened fails the save before a
  // member file is touched. Returning without Commit leaves the old party.dat in place.
  CAtomicFile file;
  if (!file.Open(path.c_str())) {
    TDPrintLine("ERROR (SaveParty): Could not open file: %s", ShownSavePath(path).c_str());
    return 0;
  }
  CPartyDat dat;
  dat.size = size;
  for (int slot = 1; slot <= size; ++slot) {
    const CGPC* member = GetPartyMemberByPos(party, slot);
    if (!member) continue;
    // The index counts occupied slots, not list slots, and is taken before the push. With slots 1
    // and 3 filled and the active member in 3, slots becomes {1, 3} and activeIndex is 1.
    if (member == game->activeChar) dat.activeIndex = static_cast<int>(dat.slots.size());
    dat.slots.push_back(slot);
    const std::string memberPath = MemberPath(game, slot);
    if (!SavePC(member, memberPath.c_str(), nullptr)) {
      TDPrintLine("ERROR (SaveParty): Save failed for character %d (%s)", slot, memberPath.c_str());
      return 0;
    }
  }
  if (!WritePartyDat(file.Get(), dat) || !file.Commit()) {
    TDPrintLine("ERROR (SaveParty): Could not write file: %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  return 1;
}

CVPList* LoadParty(CGame* game) {
  if (!game) return nullptr;
  CPartyDat dat;
  {
    // The inner block ends the reader's life before the member files are read.
    CDataFile reader;
    const std::string path = SaveDirFile(game, "party.dat");
    if (!reader.Open(path.c_str())) {
      if (!IsSaveFileAbsent(path.c_str())) ReportBadSaveFile(path.c_str(), nullptr);
      return nullptr;
    }
    if (!ReadPartyDat(&reader, &dat)) {
      ReportBadSaveFile(path.c_str(), "a damaged party list");
      return nullptr;
    }
  }
  auto party = std::unique_ptr<CVPList>(new (std::nothrow) CVPList);
  if (!party) {
    TDPrintLine("ERROR (LoadParty): Failed to create party object");
    return nullptr;
  }
  if (!party->Init(dat.size)) {
    TDPrintLine("ERROR (LoadParty): Failed to get list");
    return nullptr;
  }

  // Each member is loaded aside: the game keeps its own character until the
  // whole party is read.
  CGPC* const held = game->activeChar;
  const int16_t heldSound = game->moveSound;
  std::vector<CGPC*> loaded;  // in file order, all in the new list
  std::vector<int16_t> sounds;
  // FreeParty deletes the members loaded so far along with the list. The unique_ptr alone would
  // delete just the list and leak them, hence the release.
  auto fail = [&]() -> CVPList* {
    FreeParty(party.release());
    return nullptr;
  };
  for (const int slot : dat.slots) {
    // A slot the list does not have, or one named twice, cannot be filled.
    if (slot < 1 || slot > dat.size || party->GetAt(slot - 1)) {
      TDPrintLine("ERROR (LoadParty PC): Failed to add to party character %d", slot);
      return fail();
    }
    // Each member starts from the sound the game had, and the load gets this local to write to, so
    // game->moveSound stays untouched until the party is complete.
    int16_t sound = heldSound;
    // Slot 1 passes no path, which leaves the choice of the file to the loader; the other slots
    // name theirs.
    CGPC* member = LoadPCAside(game, slot == 1 ? nullptr : MemberPath(game, slot).c_str(), nullptr, &sound);
    if (!member) {
      TDPrintLine("ERROR (LoadParty PC): Failed to load character %d", slot);
      return fail();
    }
    party->Set(slot, member);
    // A member saved without hit points must not stand on the map, whatever state the file gave.
    if (member->body && member->body->hp < 1) member->body->head.state = kObjectOffMap;
    loaded.push_back(member);
    sounds.push_back(sound);
  }
  if (loaded.empty()) {
    TDPrintLine("ERROR (LoadParty): No party members");
    return fail();
  }

  // Without an ACTIVE line the first loaded member becomes active. The index fits loaded because
  // each PC: line has added exactly one entry to it, in the same order.
  const size_t chosen = dat.activeIndex >= 0 ? static_cast<size_t>(dat.activeIndex) : 0;
  // This must come before the new list is stored: FreeHeld frees whatever game->party points to
  // and then clears it. From here on held must not be used.
  FreeHeld(game, held);
  game->party = party.release();
  SetActiveCharacter(game, loaded[chosen]);
  ShowActiveBodyAsPartyIcon(game);
  // Only the active member's sound is taken over; those of the others are dropped.
  game->moveSound = sounds[chosen];
  return game->party;
}

int MakePCIDPath(const CGame* game, std::string* path, uint16_t id) {
  if (!game || !path) return 0;
  *path = FormatSaveFilePath(game->dataSet, "pcid", id, ".dat");
  return 1;
}

int SaveCreaturePCData(CGame* game) {
  if (!game || !(game->partyOptionBits & kPartyOptionSaveFiles) || !game->creatures) return 1;
  // A failed file lowers the result, but the loop goes on so that the remaining characters are
  // still saved.
  int result = 1;
  for (int index = 0; index < game->creatures->GetSize(); ++index) {
    const auto* creature = static_cast<const CGCreature*>(game->creatures->GetAt(index));
    const CGPC* carried = creature && creature->def ? creature->def->pc : nullptr;
    if (!carried) continue;
    std::string path;
    MakePCIDPath(game, &path, carried->id);
    if (!SavePC(carried, path.c_str(), nullptr)) {
      TDPrintLine("ERROR (SaveCreaturePCData): Save failed for %s", ShownSavePath(path).c_str());
      result = 0;
    }
  }
  return result;
}

int ClearStalePartyFiles(CGame* game) {
  if (!game || !(game->partyOptionBits & kPartyOptionDisbanded)) return 1;
  const std::string listPath = SaveDirFile(game, "party.dat");
  if (FileExists(listPath.c_str())) {
    DeleteOneFile(listPath.c_str());
    // Starts at 2 because pc.dat, the file of slot 1, now belongs to the single character. The
    // member files are looked for only when party.dat was there; the option bit is cleared in
    // either case.
    for (int slot = 2; slot <= game->partySize; ++slot) {
      const std::string memberPath = MemberPath(game, slot);
      if (FileExists(memberPath.c_str())) DeleteOneFile(memberPath.c_str());
    }
  }
  game->partyOptionBits &= static_cast<uint8_t>(~kPartyOptionDisbanded);  // narrow: a mask of the record's own bits
  return 1;
}
