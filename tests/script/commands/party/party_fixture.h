// The demo game with a party made by the scripts' own means: Aldric, the
// default character, in slot 1, and copies of the demo's joinable hunter
// (DATA1\pcwren.dat) after him, with IDs 901, 902, ... The keys a prompt
// waits for come from the key script through a text input, as the
// application hands them over.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "gamedata/character/character.h"
#include "platform/startup.h"
#include "script/commands/demo_script_fixture.h"
#include "support/input_first_handler.h"
#include "world/party/party_list.h"

class PartyScriptTest : public DemoScriptTest {
 protected:
  void SetUp() override {
    DemoScriptTest::SetUp();
    SetMessageHandler(&handler);
    TDSetInput(&input);
  }
  void TearDown() override {
    TDSetInput(nullptr);
    SetMessageHandler(nullptr);
    DemoScriptTest::TearDown();
  }
  // Keys for the prompts to come ("key Y\n").
  static void QueueKeys(const char* script) { ASSERT_EQ(plat::HeadlessAppendScript(script), 1); }

  // A new game; with members above 1 a party of that many, nothing printed
  // yet. Call through ASSERT_NO_FATAL_FAILURE.
  void StartWithParty(int members) {
    ASSERT_NO_FATAL_FAILURE(Restart());
    if (members > 1) {
      std::string script;
      for (int member = 2; member <= members; ++member)
        script += std::to_string(member) + " Party -ADDPC pcwren.dat " + std::to_string(899 + member) + "\n";
      ASSERT_NO_FATAL_FAILURE(Run(script));
      ASSERT_EQ(result, 1) << printed;
      ASSERT_NE(game->party, nullptr);
      ASSERT_EQ(game->party->CountUsed(), members);
    }
    printed.clear();
  }
  CGPC* Member(int slot) const { return GetPartyMemberByPos(game->party, slot); }

  CTextInput input{nullptr};
  InputFirstHandler handler{&input};
};
