/*
 * Loads a plug-in by its full path and calls it: the 42 is 41 from a second library plus 1, so
 * both must have been found and loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/libraries.h"

namespace {

TEST(LibraryTest, DependenciesAreFoundInTheLibrarysOwnDirectory) {
  std::string plugin = std::string(TEST_PLUGIN_DIR) + "/libtq_test_plugin.so";
  void* library = plat::LoadLibrary(plugin.c_str());
  ASSERT_NE(library, nullptr);
  auto value = reinterpret_cast<int (*)()>(plat::GetSymbol(library, "PluginValue"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value(), 42);
  EXPECT_EQ(plat::GetSymbol(library, "NoSuchSymbol"), nullptr);
  EXPECT_EQ(plat::LoadLibrary("no\\such\\library.so"), nullptr);
}

}  // namespace
