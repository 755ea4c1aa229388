// A save of a game that holds every kind of saved file: changed map cells
// (AlterTiles and Set SAVEBMAP 1), a party, members left on the map (a stack on one cell), the
// trigger list, the object-stack order, encounter survivors and the
// version. The running save, a named directory save and a combined save
// each hold every one of them, and a load of the named save brings the
// changed cells back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "display/maps/map.h"
#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "platform/startup.h"
#include "script/commands/party/party_fixture.h"
#include "world/game/game.h"
#include "world/game/saves/game_save.h"
#include "world/party/party_menu_members.h"
#include "world/zoom/zm_enc_info.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesOf(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

const std::set<std::string> kEveryKind = {"version.dat",  "save.dat",      "party.dat",    "pc.dat",
                                          "pc2.dat",      "pcid902.dat",   "pcid903.dat",  "1.map",        "map1.dat",
                                          "trigsave1.dat", "qmstack1.dat", "egsave1.dat"};

// The party fixture's prompts answered from its keys.
class WholeSaveTest : public PartyScriptTest {
 protected:
  // The game given a file of every kind. Call through ASSERT_NO_FATAL_FAILURE.
  void FillGame() {
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run("10 AlterTiles 9 10 15\n20 Set SAVEBMAP 1\n30 Party -ADDPC pcwren.dat 901\n"
                                "40 Party -ADDPC pcwren.dat 902\n50 Party -ADDPC pcwren.dat 903\n"));
    ASSERT_EQ(result, 1) << printed;
    // Two members left on the party's cell: a stack whose order is saved.
    ASSERT_EQ(LeaveMemberOnMap(game, 4), 1) << printed;
    ASSERT_EQ(LeaveMemberOnMap(game, 3), 1) << printed;
    auto info = std::make_unique<CZMEncInfo>();
    info->initialTotal = 2;
    if (!game->zmEncounters) game->zmEncounters = new CVPILinkedList;
    game->zmEncounters->Add(4, info.release());
    ASSERT_EQ(UpdateAllocString(&game->saveVersion, "7"), 1);
    changedCell = Cell();
  }
  int Cell() const {
    uint16_t tile = 0;
    return game->map->GetArray()->GetCell(&tile, 10, 15) ? tile : -1;
  }
  int SaveNamed(const char* keys) {
    EXPECT_EQ(plat::HeadlessAppendScript(keys), 1);
    int saved = -1;
    printed += CaptureOutput([&] { saved = static_cast<int>(game->SaveNamedGame()); });
    return saved;
  }

  int changedCell = -1;
};

TEST_F(WholeSaveTest, TheRunningSaveAndEveryNamedSaveHoldEveryKindOfFile) {
  ASSERT_NO_FATAL_FAILURE(FillGame());
  printed += CaptureOutput([&] { ASSERT_EQ(SaveGame(game), 1); });
  EXPECT_EQ(FilesOf("save/Default1"), kEveryKind) << printed;
  for (const std::string& name : FilesOf("save/Default1")) EXPECT_EQ(IsSaveFileName(name.c_str()), 1) << name;

  game->combinedSaves = 0;
  ASSERT_EQ(SaveNamed("text plain\nkey RETURN\n"), 1) << printed;
  EXPECT_EQ(FilesOf("save/plain"), kEveryKind);
  game->combinedSaves = 1;
  ASSERT_EQ(SaveNamed("key ESC\ntext packed\nkey RETURN\n"), 1) << printed;
  printed += CaptureOutput([&] { ASSERT_EQ(SetupLoadFromArchive("save\\packed.cf", 1), LoadSetup::kUnpacked); });
  EXPECT_EQ(FilesOf(FormatLoadDir(1).replace(4, 1, "/")), kEveryKind);
  EXPECT_EQ(ClearLoadDir(1), 1);

  // The cells come back with the named save, not from the scenario's map.
  ASSERT_NE(changedCell, -1);
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(Cell(), changedCell);
  printed += CaptureOutput([&] { ASSERT_EQ(game->LoadGame("save\\plain"), GameLoad::kLoaded); });
  EXPECT_EQ(Cell(), changedCell) << printed;
  EXPECT_EQ(FilesOf("save/Default1"), kEveryKind);
}

}  // namespace
