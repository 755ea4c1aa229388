/*
 * Checks how CGEffect treats its untyped reference. The type field decides which class the
 * destructor deletes it as and which accessor hands it out. A type with no delete of its own
 * leaves the object alone and prints an error instead.
 */
#include "gamedata/tables/effects.h"

#include <gtest/gtest.h>

#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/records_support.h"

namespace {

TEST(EffectTest, TheDestructorDeletesTheReferenceByType) {
  std::string output = CaptureOutput([] {
    auto* power = new CGEffect;
    power->type = kEffectPower;
    power->reference = new CGCreaturePower;
    power->message = AllocString("m");
    delete power;
    auto* multi = new CGEffect;
    multi->type = kEffectMulti;
    multi->reference = new CWORDList;
    delete multi;
    auto* counter = new CGEffect;
    counter->type = kEffectCounter;
    delete counter;
  });
  EXPECT_EQ(output, "");
}

TEST(EffectTest, AReferenceOfAnotherTypeIsReportedAndLeft) {
  CGCreaturePower power;  // stands for an object the effect does not know how to delete
  std::string output = CaptureOutput([&] {
    auto* effect = new CGEffect;
    effect->type = kEffectGet;
    // The object lives on the stack, so the destructor may only report it; deleting it would be
    // undefined behaviour.
    effect->reference = &power;
    delete effect;
  });
  EXPECT_EQ(output, "ERROR (CGEffect destructor): No delete for ref object with game ID 5\n");
}

TEST(EffectTest, ReferenceAccessorsFollowTheType) {
  CGEffect effect;
  CWORDList* members = new CWORDList;
  effect.type = kEffectMulti;
  // The multi type makes the effect own the list, so the test has no delete for it.
  effect.reference = members;
  EXPECT_EQ(effect.GetMembers(), members);
  EXPECT_EQ(effect.GetPower(), nullptr);
}

}  // namespace
