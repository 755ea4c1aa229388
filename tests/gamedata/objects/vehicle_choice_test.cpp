/*
 * Checks how vehicles are listed, looked up by listed position and chosen from typed input. A
 * fixture builds one list that the tests share in form but not in state, since each test gets a
 * fresh one. The kind argument filters the list: 1 finds the vehicle with hit points, 2 the one
 * with cargo capacity, 0 takes them all.
 */
#include "gamedata/objects/vehicle_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/text_test_fixture.h"
#include "gamedata/character/container.h"
#include "gamedata/records_support.h"

namespace {

// The map's vehicles: a ship with hit points, a wagon with a cargo hold, a plain raft.
class VehicleChoiceTest : public ::testing::Test {
 protected:
  VehicleChoiceTest() {
    ship_.head.SetName("Ship");
    ship_.hpMax = 40;
    wagon_.head.SetName("Wagon");
    wagon_.cargoCapacity = 50000;
    raft_.head.SetName("Raft");
    // ID 3 stays empty, so listed numbers and IDs part ways: the raft is listed third but has ID
    // 4.
    vehicles_.Init(4);
    Place(1, &ship_, 2, 9, 25);
    Place(2, &wagon_, 5, 3, 0);
    Place(4, &raft_, 7, 7, 0);
  }
  ~VehicleChoiceTest() override {
    // GetAt counts from 0 where Set and Get take IDs from 1. The empty position gives null, which
    // delete accepts.
    for (int index = 0; index < vehicles_.GetSize(); ++index) delete static_cast<CGVehicle*>(vehicles_.GetAt(index));
  }
  CGVehicle* Place(int id, CGVehicleDef* def, int x, int y, int hp) {
    CGVehicle* vehicle = new CGVehicle;
    vehicle->head.x = static_cast<int16_t>(x);
    vehicle->head.y = static_cast<int16_t>(y);
    // Set before SetDef, which fills in hit points from the definition only when they are zero;
    // the ship thus keeps 25 of its 40.
    vehicle->hp = static_cast<int16_t>(hp);
    vehicle->SetDef(static_cast<uint16_t>(id), def);
    vehicles_.Set(id, vehicle);
    return vehicle;
  }
  CGVehicle* At(int id) const { return static_cast<CGVehicle*>(vehicles_.Get(id)); }

  CGVehicleDef ship_, wagon_, raft_;
  CVPList vehicles_;
};

TEST_F(VehicleChoiceTest, ListingsByKindWithDistancesFromTheParty) {
  At(2)->cargo = new CIContainer;
  At(2)->cargo->Init();
  // Weights print in thousands: 12500 of 50000 shows as 12.5/50.
  At(2)->cargo->weight = 12500;
  At(2)->name = AllocString("Old Bess");
  int count = 0;
  EXPECT_EQ(CaptureOutput([&] { count = ListVehicles(&vehicles_, 1, 5, 5); }), "1: Ship 25/40 (3W 4S)\n");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(CaptureOutput([&] { ListVehicles(&vehicles_, 2, 5, 5); }), "1: Old Bess 12.5/50 (0W 2N)\n");
  EXPECT_EQ(CaptureOutput([&] { count = ListVehicles(&vehicles_, 0, 5, 5); }),
            "1: Ship (3W 4S)\n2: Old Bess (0W 2N)\n3: Raft (2E 2S)\n");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(GetNthVehicle(&vehicles_, 0, 3), At(4));
  EXPECT_EQ(GetNthVehicle(&vehicles_, 2, 1), At(2));
  EXPECT_EQ(GetNthVehicle(&vehicles_, 2, 2), nullptr);
}

TEST_F(VehicleChoiceTest, NoVehicleOfTheKindIsSaidAndNothingAsked) {
  wagon_.cargoCapacity = 0;
  // Starts as a real vehicle, so the null check below proves that the call returned null.
  CGVehicle* chosen = At(1);
  EXPECT_EQ(CaptureOutput([&] { chosen = ChooseVehicle(&vehicles_, 2, 0, 0, nullptr); }),
            "You have no vehicles here!\n");
  EXPECT_EQ(chosen, nullptr);
}

TEST_F(VehicleChoiceTest, TheNumberTypedChoosesAmongTheListed) {
  struct Case {
    const char* keys;
    int expected;  // vehicle ID, 0 = none
  };
  // With three vehicles listed, 3 picks ID 4, while 4 is past the end and a bare RETURN gives no
  // number.
  const Case cases[] = {{"text 3\nkey RETURN\n", 4}, {"text 4\nkey RETURN\n", 0}, {"key RETURN\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunText(c.keys, [&](CTextDisplay& display, CTextInput&) {
      int number = -1;
      CGVehicle* chosen = ChooseVehicle(&vehicles_, 0, 5, 5, &number);
      EXPECT_EQ(chosen, c.expected ? At(c.expected) : nullptr);
      EXPECT_EQ(RingLine(display, 3).rfind("Which?", 0), 0u);  // after the three listed
    });
  }
}

}  // namespace
