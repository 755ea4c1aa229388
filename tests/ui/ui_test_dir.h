// A fresh temporary game directory that is the working directory while a UI
// test runs, so that "DATA<n>\main.cfg" and "save\game.dat" resolve inside it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

class UITestDir {
 public:
  UITestDir() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tq_ui_XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      root_ = pattern;
      std::filesystem::current_path(root_);
    }
  }
  ~UITestDir() {
    std::filesystem::current_path(previous_);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  UITestDir(const UITestDir&) = delete;
  UITestDir& operator=(const UITestDir&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  // Writes the bytes unchanged under the directory, making its folders.
  static void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::path full(path);
    if (full.has_parent_path()) std::filesystem::create_directories(full.parent_path());
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
  }

  static std::string Read(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    int c;
    while ((c = getc(file)) != EOF) bytes.push_back(static_cast<char>(c));
    fclose(file);
    return bytes;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};
