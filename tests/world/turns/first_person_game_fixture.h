// A demo game seen in the first person, as the UI makes it: the data set's
// vector tiles and frames and its view configuration, with the game's
// display given to each new game by Start().
#pragma once

#include <gtest/gtest.h>

#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/containers/vp_list.h"
#include "world/game/game.h"
#include "world/turns/turn_game_fixture.h"

class FirstPersonGameTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_EQ(LoadVFSetVTSet(&vectorTiles, &vectorFrames, 1), 1);
    ASSERT_EQ(LoadCVMDisplayConfig(&firstPerson, 1), 1);
    ASSERT_EQ(firstPerson.SetArea(0, 0, 1), 1);
    ASSERT_EQ(firstPerson.SetTileSet(vectorTiles, vectorFrames), 1);
  }
  void TearDown() override {
    FreeGame();  // before the display and the sets it refers to
    FreeVTileSet(vectorTiles);
    FreeVFrameSet(vectorFrames);
    TurnGameTest::TearDown();
  }
  // A new game on the first-person display, the world quiet.
  void Start() {
    FreeGame();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    game->SetFPDisplay(&firstPerson);
    QuietWorld();
    printed.clear();
  }

  CVPIList* vectorTiles = nullptr;
  CVPIList* vectorFrames = nullptr;
  CMVDisplay firstPerson;
};
