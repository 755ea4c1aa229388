// A small map with an effects table read from its text, the active
// character standing on it and creatures around, for the power tests. The
// game notes every effect and sound asked for; Printed() and Notes() give
// what a call printed and asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/files/data_file.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "gamedata/tables/effects.h"
#include "world/game/view/map_fx.h"
#include "world/turns/small_map_game.h"

inline constexpr int kPartyX = 5, kPartyY = 5;

struct PowerWorld {
  // The effects of the text (without its header line and LIST:, which are
  // added) on a 20 x 20 map with walls at the cells listed.
  explicit PowerWorld(const std::string& effects, const std::vector<std::pair<int, int>>& walls = {})
      : world(20, 20, walls) {
    CGame* g = game();
    const std::string text = "KESTRELVAN1987 DATA V1\nLIST: 20\n" + effects;
    CDataFile file;
    EXPECT_EQ(file.OpenMemory(text.data(), text.size()), 1);
    EXPECT_EQ(LoadEffectTable(&g->effects, file, 1), 1);
    g->objectMap = new CGQMap();
    EXPECT_EQ(g->objectMap->Create(20, 20, 16), 1);
    g->creatures = new CVPList();
    EXPECT_EQ(g->creatures->Init(16), 1);
    g->mapGameData = new CGMapGameData();
    g->activeChar = new CGPC;
    EXPECT_EQ(g->activeChar->InitNew(itemDefs.List()->GetSize()), 1);
    g->activeChar->inventory->itemDefs = itemDefs.List();
    CGCreature* body = g->activeChar->body;
    body->def->head.SetName("Hero");
    body->def->hpMax = 30;
    body->hp = 20;
    body->head.x = kPartyX;
    body->head.y = kPartyY;
    g->partyColumn = kPartyX;
    g->partyRow = kPartyY;
    SetFXListener([this](const std::string& note) {
      notes.push_back(note);
      if (onNote) onNote(note);
    });
  }
  ~PowerWorld() { SetFXListener(nullptr); }

  CGame* game() const { return world.game.get(); }
  CGCreature* body() const { return game()->activeChar->body; }
  CGCreaturePower* power(uint16_t effect) const {
    auto* e = static_cast<CGEffect*>(game()->effects->Get(effect));
    return e ? e->GetPower() : nullptr;
  }
  // A creature of its own definition on the cell; its ID is its list position.
  CGCreature* AddCreature(int x, int y, const char* name, int hp, uint8_t aiMode = 5) {
    auto def = std::make_unique<CGCreatureDef>();
    def->head.SetName(name);
    def->hpMax = 40;
    auto* creature = new CGCreature;
    creature->def = def.get();
    creature->hp = static_cast<int16_t>(hp);
    creature->aiMode = aiMode;
    creature->head.x = static_cast<int16_t>(x);
    creature->head.y = static_cast<int16_t>(y);
    int position = 0;
    EXPECT_EQ(game()->creatures->Add(&position, creature), 1);
    creature->head.id = static_cast<uint16_t>(position);
    EXPECT_NE(game()->objectMap->AddObject(x, y, kQMapCreature, static_cast<uint16_t>(position)), nullptr);
    creatureDefs.push_back(std::move(def));
    return creature;
  }
  // What the call printed; the notes start afresh.
  template <class Body>
  std::string Printed(Body&& body) {
    notes.clear();
    return CaptureOutput(body);
  }

  ItemDefs itemDefs{16};
  // Before the world, whose game refers to them.
  std::vector<std::unique_ptr<CGCreatureDef>> creatureDefs;
  SmallMapGame world;
  std::vector<std::string> notes;
  std::function<void(const std::string&)> onNote;
};
