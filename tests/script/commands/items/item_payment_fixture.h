// The demo game for the item, payment and cargo command tests: keys reach
// the console's prompts, the price factor is set through the character's
// attributes, and stacks are filled directly.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "platform/startup.h"
#include "script/commands/demo_script_fixture.h"
#include "support/input_first_handler.h"

// Demo item IDs.
inline constexpr uint16_t kGold = 1, kFood = 2, kTorch = 3, kPotion = 4, kAmulet = 9, kArrows = 14;

class ItemScriptTest : public DemoScriptTest {
 protected:
  void SetUp() override {
    DemoScriptTest::SetUp();
    SetMessageHandler(&handler_);
    TDSetInput(&input_);
  }
  void TearDown() override {
    TDSetInput(nullptr);
    SetMessageHandler(nullptr);
    DemoScriptTest::TearDown();
  }
  // A new game whose price factor is 1 - (INT + CHA) / 2 x 0.005.
  void NewGame(int intelligenceAndCharisma = 0) {
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->activeChar->attributes[kAttrIntelligence] = static_cast<int16_t>(intelligenceAndCharisma / 2);
    game->activeChar->attributes[kAttrCharisma] = static_cast<int16_t>(intelligenceAndCharisma - intelligenceAndCharisma / 2);
    game->pcAttribMod = 0;
  }
  void Hold(uint16_t id, int quantity) {
    CGItem* stack = game->GetInvItemObj(id);
    ASSERT_NE(stack, nullptr);
    stack->quantity = quantity;
  }
  int Held(uint16_t id) const {
    const CGItem* stack = game->activeChar->inventory->GetChecked(id, 1);
    return stack ? stack->quantity : 0;
  }
  static void Keys(const char* keys) { ASSERT_EQ(plat::HeadlessAppendScript(keys), 1); }
  std::vector<std::string> Printed() const { return script_test::Lines(printed); }

 private:
  CTextInput input_{nullptr};
  InputFirstHandler handler_{&input_};
};
