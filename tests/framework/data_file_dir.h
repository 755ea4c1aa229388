// A data-file test runs in a fresh temporary working directory, so that
// relative and "DATA<n>\name" paths resolve inside it.
#pragma once

#include <memory>

#include "support/temp_dir.h"

class DataFileDirTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<TempDir>(); }
  void TearDown() override { dir_.reset(); }
  static void Write(const std::string& path, const std::string& bytes) { WriteBytes(path, bytes); }

 private:
  std::unique_ptr<TempDir> dir_;
};
