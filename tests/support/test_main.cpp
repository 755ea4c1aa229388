// The main of every test program. Each test starts with the game's random
// generator in the state of a fresh process, so that what a test draws does
// not depend on the tests run before it in the same program.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/utilities/utilities.h"

namespace {

constexpr uint32_t kFreshProcessSeed = 1;

class SeedRandomPerTest : public ::testing::EmptyTestEventListener {
 public:
  // Before the fixture is made, so that a fixture or test may seed its own.
  void OnTestStart(const ::testing::TestInfo&) override { SeedRandomWith(kFreshProcessSeed); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new SeedRandomPerTest);
  return RUN_ALL_TESTS();
}
