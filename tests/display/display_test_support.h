// Shared pieces of the display tests: a fresh working directory with file
// writers, cell files, in-memory frame and tile sets, and small maps.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/files/image_array.h"

namespace display_test {

// Makes a fresh temporary directory the working directory while it lives.
// A fresh temporary working directory for the test's files.
using ScopedWorkDir = TempDir;

// Writes the bytes unchanged under the working directory ('/' separated).
inline void WriteFile(const std::string& path, const std::string& bytes) { WriteBytes(path, bytes); }

// An image-array file of the given size; the cells count up from first.
inline void WriteCells(const std::string& path, int width, int height, int bytesPerCell,
                       const std::vector<uint16_t>& cells = {}) {
  std::filesystem::path full(path);
  if (full.has_parent_path()) std::filesystem::create_directories(full.parent_path());
  CBArray array;
  ASSERT_EQ(array.Create(width, height, bytesPerCell), 1);
  array.Fill(0);
  if (bytesPerCell == 2)
    for (size_t i = 0; i < cells.size() && i < static_cast<size_t>(width * height); ++i)
      std::memcpy(array.GetBuffer() + 2 * i, &cells[i], 2);
  ASSERT_EQ(array.Save(path.c_str()), 1) << path;
}

inline uint16_t Cell(const CBArray& array, int x, int y) {
  uint16_t tile = 0;
  array.GetCell(&tile, x, y);
  return tile;
}

// A frame of one colour (blue, green, red bytes of each pixel).
inline void FillFrame(CBArray* frame, int red, int green, int blue) {
  const unsigned char cell[4] = {static_cast<unsigned char>(blue), static_cast<unsigned char>(green),
                                 static_cast<unsigned char>(red), 0};
  frame->FillPattern(cell, 4);
}

struct FrameSpec {
  uint16_t id;
  int red, green, blue;
};

// A 4-byte frame set of width x height frames, each of one colour.
inline std::unique_ptr<CBArraySet> MakeFrames(int width, int height, std::initializer_list<FrameSpec> specs,
                                              int capacity = 0) {
  auto set = std::make_unique<CBArraySet>();
  EXPECT_EQ(set->Init(width, height, 4, capacity ? capacity : static_cast<int>(specs.size()), 0), 1);
  for (const FrameSpec& spec : specs) {
    CBArray frame;
    EXPECT_EQ(frame.Create(width, height, 4), 1);
    FillFrame(&frame, spec.red, spec.green, spec.blue);
    EXPECT_EQ(set->AddArray(static_cast<int16_t>(spec.id), &frame, 1), 1);
  }
  return set;
}

struct TileSpec {
  uint16_t id;
  std::vector<uint16_t> frames;
  uint8_t blockState = 1;
};

inline std::unique_ptr<CTileSet> MakeTiles(std::initializer_list<TileSpec> specs, uint16_t defaultId = 0) {
  auto set = std::make_unique<CTileSet>();
  EXPECT_EQ(set->Init(static_cast<int>(specs.size()) + 4, 0, defaultId), 1);
  for (const TileSpec& spec : specs) {
    auto* tile = new CTile;
    EXPECT_EQ(tile->InitFrames(static_cast<int>(spec.frames.size())), 1);
    for (size_t i = 0; i < spec.frames.size(); ++i) tile->SetFrame(static_cast<int>(i), spec.frames[i]);
    tile->blockState = spec.blockState;
    EXPECT_EQ(set->Add(spec.id, tile), 1);
  }
  return set;
}

// A width x height map whose cells are given row by row (missing cells 0).
inline std::unique_ptr<CGMap> MakeMap(int width, int height, const std::vector<uint16_t>& cells, int startX = 0,
                                      int startY = 0) {
  auto map = std::make_unique<CGMap>();
  CBArray* array = map->CreateArray();
  EXPECT_NE(array, nullptr);
  EXPECT_EQ(array->Create(width, height, 2), 1);
  array->Fill(0);
  for (size_t i = 0; i < cells.size() && i < static_cast<size_t>(width * height); ++i)
    std::memcpy(array->GetBuffer() + 2 * i, &cells[i], 2);
  map->startX = static_cast<int16_t>(startX);
  map->startY = static_cast<int16_t>(startY);
  return map;
}

// A border record showing `look` beyond the edge; the map it is put in owns it.
inline CGBorder* NewBorder(uint8_t look, uint16_t fillTile = 0) {
  auto* border = new CGBorder;
  border->lookBeyond = look;
  border->fillTile = fillTile;
  return border;
}

// Every border slot a fill record of its own: slot s fills with firstTile + s.
inline void FillEverySlot(CGMap* map, int firstTile) {
  for (int slot = 0; slot < kBorderSlotCount; ++slot)
    map->borders[slot] = NewBorder(kLookFill, static_cast<uint16_t>(firstTile + slot));
}

// Lines printed to the console (standard output while no text display exists).
class OutputCapture {
 public:
  OutputCapture() { ::testing::internal::CaptureStdout(); }
  std::string Take() {
    if (taken_) return text_;
    fflush(stdout);
    text_ = ::testing::internal::GetCapturedStdout();
    taken_ = true;
    return text_;
  }
  ~OutputCapture() { Take(); }

 private:
  std::string text_;
  bool taken_ = false;
};

}  // namespace display_test
