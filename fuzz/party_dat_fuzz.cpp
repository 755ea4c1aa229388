// The bytes are read as a save directory's party.dat. A list that reads must
// survive the writer: written and read again it gives the same list and the
// same bytes. Then the bytes are loaded as the party of a game whose save
// holds members for slots 1 and 2: a load that fails leaves the game's own
// character in place, one that succeeds makes an active member of the list.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "framework/files/data_file.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "world/game/game.h"
#include "world/party/party_dat.h"
#include "world/party/party_files.h"
#include "world/party/party_list.h"

namespace {

const std::string kOutputPath = FuzzTempFile("party_dat_fuzz_out");

std::string Written(const CPartyDat& dat) {
  FILE* file = fopen(kOutputPath.c_str(), "wb");
  if (!file || !WritePartyDat(file, dat)) abort();
  fclose(file);
  return FuzzReadFile(kOutputPath);
}

CGPC* NewMember(const char* name) {
  auto* pc = new CGPC;
  if (!pc->InitNew(0) || !pc->body->def->head.SetName(name)) abort();
  pc->body->hp = 5;
  return pc;
}

// save\Default1 with the members of slots 1 and 2, made once.
void PrepareSave() {
  if (!FuzzEnterDataSet("party_dat_fuzz")) return;
  if (mkdir("save", 0755) != 0 || mkdir("save/Default1", 0755) != 0) abort();
  for (const char* slot : {"pc.dat", "pc2.dat"}) {
    CGPC* member = NewMember(slot);
    if (!SavePC(member, (std::string("save\\Default1\\") + slot).c_str(), nullptr)) abort();
    delete member;
  }
}

void CheckRoundTrip(const uint8_t* data, size_t size) {
  CDataFile file;
  if (!file.OpenMemory(data, size)) abort();
  CPartyDat dat;
  if (!ReadPartyDat(&file, &dat)) return;
  if (dat.size < 0 || dat.size > kMaxPartySlots) abort();
  const std::string first = Written(dat);
  CDataFile again;
  if (!again.OpenMemory(first.data(), first.size())) abort();
  CPartyDat reread;
  if (!ReadPartyDat(&again, &reread)) abort();
  if (reread.size != dat.size || reread.slots != dat.slots || reread.activeIndex != dat.activeIndex) abort();
  if (Written(reread) != first) abort();
}

void CheckLoad(const uint8_t* data, size_t size) {
  FuzzWriteFile("save/Default1/party.dat", data, size);
  CGame game;
  game.partySize = 4;
  CGPC* single = NewMember("single");
  game.activeChar = single;
  CVPList* party = LoadParty(&game);
  if (!party) {
    if (game.activeChar != single || game.party) abort();
    return;
  }
  if (game.party != party || !game.activeChar || !GetPartyPosition(party, game.activeChar)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareSave();
  CheckRoundTrip(data, size);
  CheckLoad(data, size);
  return 0;
}
