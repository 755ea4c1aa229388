// A fresh temporary directory for a test, removed with everything in it at
// the end; by default it is the working directory meanwhile, so relative and
// "DATA<n>\name" paths resolve inside it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

class TempDir {
 public:
  enum Mode { kEnter, kStay };
  explicit TempDir(Mode mode = kEnter) : enter_(mode == kEnter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq_test_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      ADD_FAILURE() << "mkdtemp failed";
      return;
    }
    root_ = pattern;
    if (enter_) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(root_);
    }
  }
  ~TempDir() {
    if (enter_ && !previous_.empty()) std::filesystem::current_path(previous_);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Root() const { return root_; }
  // A path below the directory, '/' separated, and as the engine writes it.
  std::string Native(const std::string& relative) const { return root_ + "/" + relative; }
  std::string Engine(const std::string& relative) const {
    std::string path = root_;
    for (char c : "\\" + relative) path += c == '/' ? '\\' : c;
    return path;
  }

 private:
  bool enter_;
  std::string root_;
  std::filesystem::path previous_;
};

// Writes the bytes unchanged (no line-end translation), making the folders.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::path full(path);
  if (full.has_parent_path()) std::filesystem::create_directories(full.parent_path());
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

// The file's bytes, or `missing` when it cannot be read.
inline std::string ReadBytes(const std::string& path, const std::string& missing = "") {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return missing;
  std::string bytes;
  int c;
  while ((c = getc(file)) != EOF) bytes.push_back(static_cast<char>(c));
  fclose(file);
  return bytes;
}
