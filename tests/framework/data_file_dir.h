// A data-file test runs in a fresh temporary working directory, so that
// relative and "DATA<n>\name" paths resolve inside it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "framework/utilities/utilities.h"
#include "support/temp_dir.h"

class DataFileDirTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<TempDir>(); }
  void TearDown() override { dir_.reset(); }
  static void Write(const std::string& path, const std::string& bytes) { WriteBytes(path, bytes); }

 private:
  std::unique_ptr<TempDir> dir_;
};

// For readers handed an open file: the last file opened is closed at the end.
class OpenedDataFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    if (file_) fclose(file_);
    DataFileDirTest::TearDown();
  }
  // The bytes as a file opened for reading the way the data-file reader opens it.
  FILE* Open(const std::string& bytes) {
    if (file_) fclose(file_);
    Write("opened.dat", bytes);
    file_ = OpenFileChecked("opened.dat", "r");
    return file_;
  }

 private:
  FILE* file_ = nullptr;
};
