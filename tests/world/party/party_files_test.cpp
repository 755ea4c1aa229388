// The party files of the save directory: party.dat and the member files
// written and read back to the same bytes, the party.dat lines a load
// refuses (the game then keeps the party it had), the files a disbanded
// party leaves behind, and the characters creatures carry.
#include "world/party/party_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/records_support.h"
#include "gamedata/saves/character_file.h"
#include "support/temp_dir.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_members_fixture.h"

namespace {

namespace fs = std::filesystem;

// SaveParty writes these lines, the blank one included, ahead of LIST:. The load cases are
// appended to them, so a refusal comes from the lines of the case and not from a bad header.
const char* const kHeader = "KESTRELVAN1987 DATA V1\n\n";

// The tests run on a game with only the fields they need, not a whole demo game. Load returns what
// LoadParty returns, while the party itself is found in game.party; a test that passes no string
// ignores the printed text.
class PartyFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("save/Default1");
    game.partySize = 4;
  }
  // An absent file reads as "(missing)", so it cannot be mistaken for an empty one in a
  // comparison.
  std::string File(const std::string& name) const { return ReadBytes("save/Default1/" + name, "(missing)"); }
  int Exists(const std::string& name) const { return fs::exists("save/Default1/" + name); }
  // A member's character file written as the game writes it.
  void WriteMember(const std::string& name, const char* characterName, int16_t hp = 10) {
    std::unique_ptr<CGPC> member(MakeMember(characterName, hp));
    // The game's paths use backslashes and the test's use slashes; both lead to the same file.
    // SavePC does not take the member over, so the unique_ptr frees it.
    ASSERT_EQ(SavePC(member.get(), ("save\\Default1\\" + name).c_str(), nullptr), 1);
  }
  // The game's own party: four slots, "Old" in slot 1 and active.
  void GiveGameAParty() {
    // The old pointers are overwritten, not freed, so a caller who already has a party must free
    // it first. The active character is the very object in slot 1. Icon 55 and sound 3 are there
    // to be recognised after a failed load.
    game.party = new CVPList;
    ASSERT_EQ(game.party->Init(4), 1);
    game.activeChar = MakeMember("Old");
    game.party->Set(1, game.activeChar);
    game.partyIcon = 55;
    game.moveSound = 3;
  }
  CVPList* Load(std::string* output = nullptr) {
    CVPList* loaded = nullptr;
    const std::string text = CaptureOutput([&] { loaded = LoadParty(&game); });
    if (output) *output = text;
    return loaded;
  }
  const char* ActiveName() const { return game.activeChar->body->def->head.name; }

  // The directory is declared before the game, so it is made first and destroyed last.
  TempDir dir;
  CGame game;
};

TEST_F(PartyFilesTest, APartyIsWrittenAndReadBackToTheSameBytes) {
  // Four slots, members in 1 and 3, slot 3 active with the game's flags.
  game.party = new CVPList;
  ASSERT_EQ(game.party->Init(4), 1);
  MemberSpec first{"Ada", 12, 3, 5, 2, 40};
  // The 0 is the hit points: Cy is saved without them and must come back with state 1, while Ada
  // with 12 comes back with state 0.
  MemberSpec third{"Cy", 0, 6, 1, 4, 42};
  game.party->Set(1, MakeMember(first));
  game.party->Set(3, MakeMember(third));
  game.activeChar = Member(game.party, 3);
  game.activeChar->flags = new CBList;
  ASSERT_EQ(game.activeChar->flags->Init(3), 1);
  game.activeChar->flags->Set(2, 9);
  // Slot 2 is empty, so the save must leave this file alone. The load must not read it either,
  // since only slots named in party.dat are loaded.
  WriteBytes("save/Default1/pc2.dat", "stale");

  ASSERT_EQ(SaveParty(&game, game.party), 1);
  // LIST: counts slots, not members, and empty slots get no line. ACTIVE follows the line of the
  // member it marks, here slot 3.
  const std::string partyDat = std::string(kHeader) + "LIST: 4\nPC: 1\nPC: 3\nACTIVE\n";
  EXPECT_EQ(File("party.dat"), partyDat);
  EXPECT_EQ(File("pc2.dat"), "stale");
  EXPECT_FALSE(Exists("pc4.dat"));

  std::vector<std::string> saves;
  // Two rounds are needed because the member files compared are both written from a loaded party.
  // If loading dropped or altered something on each pass, the second save would differ from the
  // first.
  for (int round = 0; round < 2; ++round) {
    std::string output;
    ASSERT_NE(Load(&output), nullptr);
    EXPECT_EQ(output, "");
    ASSERT_EQ(game.party->GetSize(), 4);
    EXPECT_EQ(Member(game.party, 2), nullptr);
    EXPECT_EQ(Member(game.party, 4), nullptr);
    EXPECT_STREQ(ActiveName(), "Cy");
    EXPECT_EQ(game.activeChar, Member(game.party, 3));
    EXPECT_EQ(game.partyIcon, 42);
    ASSERT_NE(game.activeChar->flags, nullptr);
    uint8_t flag = 0;
    EXPECT_EQ(game.activeChar->flags->Get(2, &flag), 1);
    EXPECT_EQ(flag, 9);
    EXPECT_EQ(game.activeChar->body->head.state, 1);  // saved without hit points
    EXPECT_EQ(Member(game.party, 1)->body->head.state, 0);
    EXPECT_EQ(Member(game.party, 1)->body->head.x, 3);
    ASSERT_EQ(SaveParty(&game, game.party), 1);
    EXPECT_EQ(File("party.dat"), partyDat);
    // Slot 1 is saved in pc.dat without a number; higher slots carry theirs, as in pc3.dat.
    saves.push_back(File("pc.dat") + "|" + File("pc3.dat"));
  }
  EXPECT_EQ(saves[0], saves[1]);
}

TEST_F(PartyFilesTest, TheActiveLineChoosesTheActiveMember) {
  ASSERT_NO_FATAL_FAILURE(WriteMember("pc.dat", "Ada"));
  ASSERT_NO_FATAL_FAILURE(WriteMember("pc2.dat", "Bo"));
  ASSERT_NO_FATAL_FAILURE(WriteMember("pc3.dat", "Cy"));
  struct Case {
    const char* name;
    const char* lines;
    const char* active;
  };
  // ACTIVE marks the member loaded last before it. With none loaded yet, or with no ACTIVE line,
  // the first member loaded is taken: slot 2 in the third case gives Bo. In the fourth case PC: 1
  // lies inside a block comment, so Cy is the only member.
  const Case cases[] = {
      {"no ACTIVE line", "LIST: 3\nPC: 1\nPC: 2\nPC: 3\n", "Ada"},
      {"ACTIVE after slot 2", "LIST: 3\nPC: 1\nPC: 2\nACTIVE\nPC: 3\n", "Bo"},
      {"ACTIVE before any member", "LIST: 3\nACTIVE\nPC: 2\nPC: 3\n", "Bo"},
      {"comments and other words", "# the party\nLIST: 3\nNOTE: x\nPC: 3\n/*\nPC: 1\n*/\nACTIVE\n", "Cy"},
      {"blanks before the number", "LIST: 3\nPC:    2   \n", "Bo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("save/Default1/party.dat", std::string(kHeader) + c.lines);
    std::string output;
    ASSERT_NE(Load(&output), nullptr);
    EXPECT_EQ(output, "");
    EXPECT_STREQ(ActiveName(), c.active);
    // A position other than 0 shows that the active character is one of the list's own members and
    // not a separate copy.
    EXPECT_NE(GetPartyPosition(game.party, game.activeChar), 0);
  }
}

TEST_F(PartyFilesTest, AFailedLoadKeepsThePartyThatWasThere) {
  ASSERT_NO_FATAL_FAILURE(WriteMember("pc.dat", "Ada"));
  ASSERT_NO_FATAL_FAILURE(WriteMember("pc2.dat", "Bo"));
  struct Case {
    const char* name;
    const char* lines;  // null: no party.dat
    const char* printed;
  };
  // Bad lines add a second message about a damaged list, whereas a bad slot, a missing member file
  // or an empty party does not. In the missing file case slots 1 and 2 have already loaded when
  // pc3.dat fails, so the game's party may only be replaced once every line has been read.
  const Case cases[] = {
      {"no party.dat", nullptr, ""},
      {"no LIST: line", "PC: 1\n", "ERROR (LoadParty): Failed to get list\n"
       "ERROR: Could not load the saved game: save\\Default1\\party.dat: a damaged party list\n"},
      {"more slots than a party has", "LIST: 300\nPC: 1\n",
       "ERROR (LoadParty): LIST: count 300 is above the limit of 255\nERROR (LoadParty): Failed to get list\n"
       "ERROR: Could not load the saved game: save\\Default1\\party.dat: a damaged party list\n"},
      {"a PC: line without a number", "LIST: 2\nPC: 1\nPC: two\n", "ERROR (LoadParty PC): Argument underrun\n"
       "ERROR: Could not load the saved game: save\\Default1\\party.dat: a damaged party list\n"},
      {"a PC: line without anything", "LIST: 2\nPC: 1\nPC:\n", "ERROR (LoadParty PC): Could not read line\n"
       "ERROR: Could not load the saved game: save\\Default1\\party.dat: a damaged party list\n"},
      {"a slot past the list", "LIST: 2\nPC: 1\nPC: 3\n", "ERROR (LoadParty PC): Failed to add to party character 3\n"},
      {"slot 0", "LIST: 2\nPC: 0\n", "ERROR (LoadParty PC): Failed to add to party character 0\n"},
      {"a slot named twice", "LIST: 2\nPC: 2\nPC: 2\n", "ERROR (LoadParty PC): Failed to add to party character 2\n"},
      {"a member file missing", "LIST: 3\nPC: 1\nPC: 2\nPC: 3\n",
       "ERROR (LoadPC): Could not open file: save\\Default1\\pc3.dat\n"
       "WARNING (Create PC): Could not load PC from save\\Default1\\pc3.dat\n"
       "ERROR (LoadParty PC): Failed to load character 3\n"},
      {"no member at all", "LIST: 2\n", "ERROR (LoadParty): No party members\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case has to go, or a case without lines would load it.
    fs::remove("save/Default1/party.dat");
    if (c.lines) WriteBytes("save/Default1/party.dat", std::string(kHeader) + c.lines);
    // This frees the party of the previous case, active character included. GiveGameAParty then
    // sets both pointers anew before anything uses the old ones.
    FreeParty(game.party);
    game.party = nullptr;
    ASSERT_NO_FATAL_FAILURE(GiveGameAParty());
    CVPList* party = game.party;
    CGPC* active = game.activeChar;
    std::string output;
    EXPECT_EQ(Load(&output), nullptr);
    EXPECT_EQ(output, c.printed);
    // Pointers are compared, not contents: the load must leave the same list and the same
    // character in place, not rebuild equal ones.
    EXPECT_EQ(game.party, party);
    EXPECT_EQ(game.activeChar, active);
    EXPECT_STREQ(ActiveName(), "Old");
    EXPECT_EQ(game.partyIcon, 55);
    EXPECT_EQ(game.moveSound, 3);
  }
}

TEST_F(PartyFilesTest, AGoodLoadReplacesASingleCharacter) {
  ASSERT_NO_FATAL_FAILURE(WriteMember("pc.dat", "Ada"));
  WriteBytes("save/Default1/party.dat", std::string(kHeader) + "LIST: 2\nPC: 1\n");
  game.activeChar = MakeMember("Single");  // freed by the load (the sanitizer build checks)
  CVPList* loaded = Load();
  ASSERT_NE(loaded, nullptr);
  // The load installs the list in the game itself; the returned pointer is the same list, not a
  // second one for the caller to own.
  EXPECT_EQ(game.party, loaded);
  EXPECT_STREQ(ActiveName(), "Ada");
}

TEST_F(PartyFilesTest, SavingWritesOnlyWhatTheListHolds) {
  // A list without slots counts as saved, with result 1, but no party.dat is created.
  CVPList none;
  ASSERT_EQ(none.Init(0), 1);
  EXPECT_EQ(SaveParty(&game, &none), 1);
  EXPECT_FALSE(Exists("party.dat"));

  ASSERT_NO_FATAL_FAILURE(GiveGameAParty());
  // Without its directory party.dat cannot be opened, which is the first way to fail a save.
  fs::remove_all("save/Default1");
  std::string output = CaptureOutput([&] { EXPECT_EQ(SaveParty(&game, game.party), 0); });
  EXPECT_EQ(output, "ERROR (SaveParty): Could not open file: save\\Default1\\party.dat\n");

  // A member file that cannot be written fails the save; party.dat stays as it was.
  fs::create_directories("save/Default1/pc.dat");
  // The call above recreated the save directory and put a directory where pc.dat should go, so the
  // member cannot be written. The text "old" then shows whether party.dat was touched before the
  // members were saved.
  WriteBytes("save/Default1/party.dat", "old");
  output = CaptureOutput([&] { EXPECT_EQ(SaveParty(&game, game.party), 0); });
  EXPECT_NE(output.find("ERROR (SaveParty): Save failed for character 1 (save\\Default1\\pc.dat)\n"),
            std::string::npos);
  EXPECT_EQ(File("party.dat"), "old");
}

// The result is 1 whether or not files are deleted, so the test goes by the files. Their content
// is of no importance here.
TEST_F(PartyFilesTest, ADisbandedPartyLeavesOnlyTheSingleCharactersFile) {
  game.partySize = 3;
  for (const char* name : {"party.dat", "pc.dat", "pc2.dat", "pc3.dat", "pc4.dat"}) WriteBytes(std::string("save/Default1/") + name, "x");
  EXPECT_EQ(ClearStalePartyFiles(&game), 1);  // the party was not disbanded
  EXPECT_TRUE(Exists("party.dat"));
  // A second bit is set to show that only the disbanded bit is cleared afterwards. With it
  // cleared, another call would again delete nothing.
  game.partyOptionBits = kPartyOptionDisbanded | kPartyOptionCheckDeaths;
  EXPECT_EQ(ClearStalePartyFiles(&game), 1);
  EXPECT_EQ(game.partyOptionBits, kPartyOptionCheckDeaths);
  EXPECT_FALSE(Exists("party.dat"));
  EXPECT_FALSE(Exists("pc2.dat"));
  EXPECT_FALSE(Exists("pc3.dat"));
  EXPECT_TRUE(Exists("pc.dat"));
  EXPECT_TRUE(Exists("pc4.dat"));  // beyond the scenario's party size
}

TEST_F(PartyFilesTest, CharactersCarriedByCreaturesGoToTheirIDsFiles) {
  std::string path;
  ASSERT_EQ(MakePCIDPath(&game, &path, 7), 1);
  EXPECT_EQ(path, "save\\Default1\\pcid7.dat");

  game.creatures = new CVPList;
  ASSERT_EQ(game.creatures->Init(3), 1);
  auto* carrier = new CGCreature;
  carrier->def = new CGCreatureDef;
  // This flag and kDefOwnsCharacter below mark the definition and the character as belonging to
  // their holders; the test deletes neither.
  carrier->flags2 |= kCreatureOwnsDef;
  carrier->def->pc = MakeMember("Carried");
  // The file is named after this ID and not after the creature's slot: the carrier is in slot 2,
  // yet the character goes to pcid7.dat.
  carrier->def->pc->id = 7;
  carrier->def->defFlags |= kDefOwnsCharacter;
  // Slots 1 and 3 stay empty, so the save also has to step over slots without a creature.
  game.creatures->Set(2, carrier);
  EXPECT_EQ(SaveCreaturePCData(&game), 1);
  EXPECT_FALSE(Exists("pcid7.dat"));  // only while creatures carry characters
  game.partyOptionBits = kPartyOptionSaveFiles;
  EXPECT_EQ(SaveCreaturePCData(&game), 1);
  EXPECT_NE(File("pcid7.dat").find("NAME: Carried"), std::string::npos);
}

}  // namespace
