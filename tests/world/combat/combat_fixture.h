// A new demo game for the combat tests, in a game directory whose DATA1 is a
// directory of links to the demo's files (so a test may add a script of its
// own), with helpers to put creatures beside the party and to pick seeds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/demo_data_dir.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "platform/platform.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "support/temp_dir.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"

inline constexpr uint16_t kDemoGold = 1;
inline constexpr uint16_t kDemoSword = 6;
inline constexpr uint16_t kDemoGoblin = 2;

// Every window message goes to the text input first, as CGameUI does.
class CombatKeyHandler : public CMessageHandler {
 public:
  explicit CombatKeyHandler(CTextInput* input) : input_(input) {}
  int HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t, int64_t* result) override {
    *result = 0;
    if (message == WM_PAINT) ValidateWindow();
    return input_->HandleMessage(message, wParam) || message == WM_PAINT;
  }

 private:
  CTextInput* input_;
};

class CombatTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
    ASSERT_FALSE(dir.Root().empty());
    namespace fs = std::filesystem;
    fs::create_directory("DATA1");
    for (const fs::directory_entry& entry : fs::directory_iterator(demo_test::DataSetDir()))
      fs::create_symlink(entry.path(), fs::path("DATA1") / entry.path().filename());
    SetMessageHandler(&handler);
    TDSetInput(&input);
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    pc = game->activeChar;
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(pc->body, nullptr);
    body = pc->body;
    game->verbosity = 2;
  }

  void TearDown() override {
    TDSetInput(nullptr);
    SetMessageHandler(nullptr);
    DemoGameTest::TearDown();
  }

  // Keys for the questions to come ("key RIGHT\n").
  static void QueueKeys(const char* script) { ASSERT_EQ(plat::HeadlessAppendScript(script), 1); }

  // DATA1\<name> with the text (the demo has no file of that name).
  void PutDataFile(const std::string& name, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA1/" + name, text));
  }

  // A creature of the definition at an offset from the party, with its hit points.
  CGCreature* Spawn(uint16_t defID, int dx, int dy, int16_t hp) {
    CGCreature* creature = CreateApplyCreature(game, defID, game->partyColumn + dx, game->partyRow + dy, 0);
    if (creature) creature->hp = hp;
    return creature;
  }

  // The body's blow: attack bonus and dice.
  void Arm(int16_t attackBonus, uint16_t count, uint16_t sides, int16_t bonus) {
    body->def->attackBonus = attackBonus;
    body->def->damageCount = count;
    body->def->damageSides = sides;
    body->def->damageBonus = bonus;
  }

  // A seed whose first d100 roll is the one wanted (the generator is the program's own).
  static uint32_t SeedForFirstRoll(int wanted) {
    for (uint32_t seed = 1;; ++seed) {
      SeedRandomWith(seed);
      if (RandomInt(1, 100) == wanted) return seed;
    }
  }
  // A seed whose first d100 roll is neither critical; the roll to *roll.
  static uint32_t OrdinarySeed(int* roll) {
    for (uint32_t seed = 7;; ++seed) {
      SeedRandomWith(seed);
      *roll = RandomInt(1, 100);
      if (*roll != 1 && *roll != 100) return seed;
    }
  }

  int Quantity(uint16_t itemID) const {
    const CGItem* item = pc->inventory ? pc->inventory->GetChecked(itemID, 1) : nullptr;
    return item ? item->quantity : 0;
  }

  TempDir dir;
  CTextInput input{nullptr};
  CombatKeyHandler handler{&input};
  CGPC* pc = nullptr;
  CGCreature* body = nullptr;
};
