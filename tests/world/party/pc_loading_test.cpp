// The active character made from a character file: a good file replaces the
// character and binds it to the scenario; a file that fails in any step
// leaves the character that was there, with the game's icon and move sound.
#include "world/party/pc_loading.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "gamedata/tables/classes.h"
#include "support/temp_dir.h"
#include "world/game/game.h"

namespace {

const char* const kBrenna =
    "KESTRELVAN1987 DATA V1\n"
    "!GENERAL\n"
    "DEF: 77 5\n"
    "SCENID: quest7\n"
    "!CHARACTER\n"
    "NAME: Brenna\n"
    "TYPE: 1 1 1\n"
    "HP: 20 20\n"
    "V: 4 2 -1 -1 40\n"
    "INV: 1000; 1 2 3\n"
    "END\n"
    "!INVENTORY\n"
    "INV: 3; 1 1 5\n";

// A game of one class (1, "Fighter"), three item definitions and one
// vehicle definition (2, move sound 7), whose active character is "Old".
class PCLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fighter = new CGClassDef;
    fighter->name = AllocString("Fighter");
    game.classes = new CVPIList;
    ASSERT_EQ(game.classes->Init(4, 0), 1);
    ASSERT_EQ(game.classes->Append(1, fighter), 1);
    game.itemDefs = new CVPList;
    ASSERT_EQ(game.itemDefs->Init(3), 1);
    for (int id = 1; id <= 3; ++id) {
      auto* item = new CGItemDef;
      item->head.id = static_cast<uint16_t>(id);
      ASSERT_EQ(game.itemDefs->Set(id, item), 1);
    }
    game.vehicleDefs = new CVPList;
    ASSERT_EQ(game.vehicleDefs->Init(3), 1);
    boat = new CGVehicleDef;
    boat->head.id = 2;
    boat->sounds[0] = 7;
    boat->cargoCapacity = 100000;
    ASSERT_EQ(game.vehicleDefs->Set(2, boat), 1);

    old = new CGPC;
    ASSERT_EQ(old->InitNew(3), 1);
    old->body->def->head.SetName("Old");
    game.activeChar = old;
    game.partyIcon = 55;
    game.moveSound = 2;
  }

  // Writes the file and loads it as the active character.
  int Load(const std::string& text, std::string* printed = nullptr, std::string* scenarioID = nullptr) {
    WriteBytes("brenna.dat", text);
    int result = -1;
    std::string output = CaptureOutput([&] { result = CreatePCFromFile(&game, "brenna.dat", scenarioID); });
    if (printed) *printed = output;
    return result;
  }

  TempDir dir;
  CGame game;
  CGClassDef* fighter = nullptr;  // the game's lists hold these
  CGVehicleDef* boat = nullptr;
  CGPC* old = nullptr;
};

TEST_F(PCLoadingTest, AGoodFileBecomesTheBoundActiveCharacter) {
  std::string scenarioID = "stale";
  std::string printed;
  ASSERT_EQ(Load(kBrenna, &printed, &scenarioID), 1);
  EXPECT_EQ(printed, "");
  CGPC* pc = game.activeChar;
  ASSERT_NE(pc, nullptr);
  ASSERT_NE(pc, old);  // deleted: the sanitizer build would catch a second free
  EXPECT_STREQ(pc->body->def->head.name, "Brenna");
  EXPECT_EQ(pc->classDef, fighter);
  EXPECT_EQ(scenarioID, "quest7");
  EXPECT_EQ(game.partyIcon, 77);
  EXPECT_EQ(game.moveSound, 7);
  ASSERT_NE(pc->flags, nullptr);  // an empty list where the file had none
  EXPECT_EQ(pc->flags->GetSize(), 0);
  ASSERT_NE(pc->inventory, nullptr);
  EXPECT_EQ(pc->inventory->itemDefs, game.itemDefs);
  ASSERT_NE(pc->inventory->Get(1), nullptr);
  EXPECT_EQ(pc->inventory->Get(1)->def, game.itemDefs->Get(1));
  ASSERT_NE(pc->vehicle, nullptr);
  EXPECT_EQ(pc->vehicle->def, boat);
  ASSERT_NE(pc->vehicle->cargo, nullptr);
  ASSERT_NE(pc->vehicle->cargo->items->GetHead(), nullptr);
  auto* cargoItem = static_cast<CGItem*>(pc->vehicle->cargo->items->GetHead()->item);
  ASSERT_NE(cargoItem, nullptr);
  EXPECT_EQ(cargoItem->def, game.itemDefs->Get(2));
}

TEST_F(PCLoadingTest, AFailedLoadKeepsTheCharacterThatWasThere) {
  struct FailCase {
    const char* name;
    const char* text;  // null: no file at all
    const char* printed;  // a line the output holds
  };
  const FailCase cases[] = {
      {"no file", nullptr, "WARNING (Create PC): Could not load PC from nowhere.dat\n"},
      {"a line that cannot be read", "!CHARACTER\nNAME: Half\nV: 1 0 0 0 0\n",
       "WARNING (Create PC): Could not load PC from brenna.dat\n"},
      {"a class the scenario lacks", "!CHARACTER\nNAME: Stranger\nTYPE: 9 1 1\n", ""},
      {"a vehicle the scenario lacks", "!CHARACTER\nTYPE: 1 1 1\nV: 4 3 -1 -1 40\n", ""},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string scenarioID = "kept";
    std::string printed;
    int result = -1;
    if (c.text) {
      result = Load(c.text, &printed, &scenarioID);
    } else {
      printed = CaptureOutput([&] { result = CreatePCFromFile(&game, "nowhere.dat", &scenarioID); });
    }
    EXPECT_EQ(result, 0);
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    ASSERT_EQ(game.activeChar, old);
    EXPECT_STREQ(old->body->def->head.name, "Old");
    EXPECT_EQ(game.partyIcon, 55);
    EXPECT_EQ(game.moveSound, 2);
    EXPECT_EQ(scenarioID, "kept");
  }
}

TEST_F(PCLoadingTest, ClassZeroGetsTheBlankClassAndNoItemsNoInventory) {
  FreeItemDefList(game.itemDefs);
  game.itemDefs = nullptr;
  ASSERT_EQ(Load("!GENERAL\nDEF: 9 5\n!CHARACTER\nTYPE: 0 1 1\n!INVENTORY\nINV: 3; 1 1 5\n"), 1);
  CGPC* pc = game.activeChar;
  ASSERT_NE(pc->classDef, nullptr);
  EXPECT_EQ(pc->classDef, GetNoClassDef());
  EXPECT_STREQ(pc->classDef->name, "None");
  EXPECT_EQ(pc->inventory, nullptr);
  EXPECT_EQ(game.moveSound, 2);  // no vehicle: the move sound stays
  EXPECT_EQ(game.partyIcon, 9);
}

TEST_F(PCLoadingTest, AnActiveCharacterInThePartyIsLeftToTheParty) {
  game.party = new CVPList;
  ASSERT_EQ(game.party->Init(2), 1);
  ASSERT_EQ(game.party->Set(1, old), 1);
  ASSERT_EQ(Load(kBrenna), 1);
  EXPECT_STREQ(old->body->def->head.name, "Old");  // still whole
  // The game frees the party list; the new character is not in it.
  delete game.activeChar;
  game.activeChar = old;
}

TEST_F(PCLoadingTest, TheSavedCharacterComesFromTheSaveDirectory) {
  std::string printed;
  int result = -1;
  printed = CaptureOutput([&] { result = CreatePCFromSave(&game); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(printed.find("WARNING (Create PC): Could not load PC\n"), std::string::npos) << printed;
  EXPECT_EQ(game.activeChar, old);

  // As the game writes it, with the flags line every saved character has.
  std::string saved = kBrenna;
  saved.insert(saved.find("HP: "), "FLAGS: 0\n");
  WriteBytes("save/Default1/pc.dat", saved);
  ASSERT_EQ(CreatePCFromSave(&game), 1);
  EXPECT_STREQ(game.activeChar->body->def->head.name, "Brenna");
  // Without a path the file call reads the same file.
  ASSERT_EQ(CreatePCFromFile(&game, nullptr), 1);
  EXPECT_STREQ(game.activeChar->body->def->head.name, "Brenna");
}

}  // namespace
