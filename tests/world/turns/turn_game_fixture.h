// A new game of the demo scenario for the turn-cycle tests. DATA1 is a
// copy of the demo's data set, so that a test may put a file of its own in a
// file's place before the game is made; the keys a question
// waits for come from the key script through a text input, as the
// application hands them over.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/encounter_table.h"
#include "platform/startup.h"
#include "support/input_first_handler.h"
#include "support/temp_dir.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"

class TurnGameTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_FALSE(dir.Root().empty());
    ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
    SetMessageHandler(&handler);
    TDSetInput(&input);
  }
  void TearDown() override {
    TDSetInput(nullptr);
    SetMessageHandler(nullptr);
    DemoGameTest::TearDown();
  }

  // DATA1\<name> with the text in place of the demo's file.
  void PutDataFile(const std::string& name, const std::string& text) {
    std::filesystem::remove(std::filesystem::path("DATA1") / name);
    WriteBytes("DATA1/" + name, text);
  }
  // Keys for the questions to come ("key Y\n").
  static void QueueKeys(const char* script) { ASSERT_EQ(plat::HeadlessAppendScript(script), 1); }

  // The game's world turns and prompt, printed.
  template <class Body>
  std::string Run(Body&& body) {
    return CaptureOutput(body);
  }
  static int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
  }

  // The creatures held still and no random encounters, so that only the
  // turn cycle acts.
  void QuietWorld() {
    game->npcAI = 0;
    delete game->encounters;
    game->encounters = nullptr;
  }

  CGCreature* Body() const { return game->activeChar ? game->activeChar->body : nullptr; }

  // A new member of 20 hit points, awake, on the party's cell, at the slot of
  // the game's party list, which owns it. Call through ASSERT_NO_FATAL_FAILURE.
  void AddPartyMember(int slot, const char* name, CGPC** added = nullptr) {
    CGPC* member = new CGPC;
    ASSERT_EQ(game->party->Set(slot, member), 1);
    ASSERT_EQ(member->InitNew(game->itemDefs->GetSize()), 1);
    member->inventory->InitList(game->itemDefs, game->vehicleDefs);
    member->body->def->head.SetName(name);
    member->body->def->hpMax = 20;
    member->body->hp = 20;
    member->body->head.state = 0;
    member->body->head.x = static_cast<int16_t>(game->partyColumn);
    member->body->head.y = static_cast<int16_t>(game->partyRow);
    if (added) *added = member;
  }

  TempDir dir;
  CTextInput input{nullptr};
  InputFirstHandler handler{&input};
};
