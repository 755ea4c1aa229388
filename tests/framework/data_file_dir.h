// A data-file test runs in a fresh temporary working directory, so that
// relative and "DATA<n>\name" paths resolve inside it.
#pragma once

#include <memory>
#include <string>

#include "framework/files/text_cursor.h"
#include "support/temp_dir.h"

class DataFileDirTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<TempDir>(); }
  void TearDown() override { dir_.reset(); }
  static void Write(const std::string& path, const std::string& bytes) { WriteBytes(path, bytes); }

 private:
  std::unique_ptr<TempDir> dir_;
};

// For readers handed an open file: the cursor of the last file opened.
class OpenedDataFileTest : public DataFileDirTest {
 protected:
  // The bytes as a file opened for reading the way the data-file reader opens it.
  CTextCursor* Open(const std::string& bytes) {
    Write("opened.dat", bytes);
    file_ = std::make_unique<CTextCursor>();
    return file_->OpenText("opened.dat") ? file_.get() : nullptr;
  }

 private:
  std::unique_ptr<CTextCursor> file_;
};
