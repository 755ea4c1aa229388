// The bytes are read from memory as save.dat into a fresh game over a table
// of 11 item definitions, then written and read back: the second writing
// must give the bytes of the first, so nothing read is lost or changed on
// the way through the file.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "framework/files/data_file.h"
#include "gamedata/definitions/definitions.h"
#include "world/game/game.h"
#include "world/game/saves/save_dat.h"

namespace {

constexpr int kItemSlots = 11;

CVPList* ItemDefs() {
  static CVPList* defs = [] {
    auto* list = new CVPList;
    if (!list->Init(kItemSlots)) abort();
    for (int id = 1; id <= kItemSlots; ++id)
      if (id != 5) list->Set(id, new CGItemDef);
    return list;
  }();
  return defs;
}

// save.dat of the game as written, read from the save directory.
std::string WriteAndRead(CGame& game) {
  if (!SaveGameDat(&game)) abort();
  return FuzzReadFile("save/Default1/save.dat");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FuzzEnterDataSet("save_dat_fuzz") && (mkdir("save", 0755) != 0 || mkdir("save/Default1", 0755) != 0))
    abort();
  CGame first;
  first.itemDefs = ItemDefs();
  CDataFile input;
  if (!input.OpenMemory(data, size)) abort();
  // A file the reader refuses (one without the lines always written) is
  // named and loads nothing; what it takes must write back and read again.
  if (!LoadGameDat(&first, input)) {
    first.itemDefs = nullptr;  // the target's
    return 0;
  }
  const std::string written = WriteAndRead(first);

  CGame second;
  second.itemDefs = ItemDefs();
  CDataFile reader;
  if (!reader.OpenMemory(written.data(), written.size())) abort();
  if (!LoadGameDat(&second, reader)) abort();
  if (WriteAndRead(second) != written) abort();
  // The definitions are the target's, not the games'.
  first.itemDefs = second.itemDefs = nullptr;
  return 0;
}
