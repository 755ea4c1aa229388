/*
 * Reads frames drawn as character grids, completes those that build on others, and shrinks and
 * saves them. ReadTileArt appends the frames of one file, so a caller can gather several files in
 * one vector. PaintGrounds then resolves the references between frames and needs them all present.
 * Frames drawn by "as" have no pixels until then, so it has to run before such frames are shrunk
 * or saved. Pixels stay top row first in memory and are flipped only on saving.
 */
#include "generator/tile_art.h"

#include <algorithm>

#include "framework/files/image_array.h"
#include "generator/source_text.h"

namespace demo {

namespace {

// Reads the kFrameSize lines from index first on as pixels. No line is skipped here, so a comment
// or blank line inside a frame is taken as a row.
int ReadRows(const std::string& path, const std::vector<SourceLine>& lines, size_t first, const CPalette& palette,
             CFrameArt* frame, std::string* error) {
  frame->pixels.assign(4 * kFrameSize * kFrameSize, 0);
  frame->open.assign(kFrameSize * kFrameSize, 0);
  for (int row = 0; row < kFrameSize; ++row) {
    size_t index = first + static_cast<size_t>(row);
    // The frame's header has already been read from lines, so lines.back() exists here.
    if (index >= lines.size()) {
      *error = SourceError(path, lines.back().number, "frame " + std::to_string(frame->id) + " ends after " +
                                                          std::to_string(row) + " rows");
      return 0;
    }
    const SourceLine& line = lines[index];
    if (static_cast<int>(line.text.size()) != kFrameSize) {
      *error = SourceError(path, line.number, "a row needs " + std::to_string(kFrameSize) + " characters");
      return 0;
    }
    for (int x = 0; x < kFrameSize; ++x) {
      Pixel pixel;
      if (!palette.Find(line.text[x], &pixel)) {
        *error = SourceError(path, line.number, std::string("no colour for '") + line.text[x] + "'");
        return 0;
      }
      for (int b = 0; b < 4; ++b) frame->pixels[4 * (row * kFrameSize + x) + b] = pixel[b];
      // Marks the pixels that PaintGrounds will replace. The ground character still needs a
      // palette colour, since the lookup above comes first; that colour stays when the frame has
      // no ground.
      frame->open[row * kFrameSize + x] = line.text[x] == kGroundCharacter;
    }
  }
  return 1;
}

}  // namespace

int ReadTileArt(const std::string& path, const CPalette& palette, std::vector<CFrameArt>* frames,
                std::string* error) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, &lines)) {
    *error = "cannot read " + path;
    return 0;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsCommentOrBlank(lines[i].text)) continue;
    std::vector<std::string> words = SplitWords(lines[i].text);
    long id = 0, ground = 0, figure = 0;
    // The three forms differ in word count: "frame 7" has 2, "frame 7 on 3" has 4 and "frame 9 as
    // 7 on 3" has 6.
    const bool bare = words.size() == 2, on = words.size() == 4 && words[2] == "on";
    const bool as = words.size() == 6 && words[2] == "as" && words[4] == "on";
    // IDs start at 1, which leaves 0 free to mean "no ground" or "no figure" in the frame.
    if ((!bare && !on && !as) || words[0] != "frame" || !ParseNumber(words[1], 1, 65535, &id) ||
        (on && !ParseNumber(words[3], 1, 65535, &ground)) ||
        (as && (!ParseNumber(words[3], 1, 65535, &figure) || !ParseNumber(words[5], 1, 65535, &ground)))) {
      *error = SourceError(path, lines[i].number,
                           "expected: frame <id> [on <ground id>], or frame <id> as <figure id> on <ground id>");
      return 0;
    }
    CFrameArt frame;
    frame.id = static_cast<uint16_t>(id);
    frame.ground = static_cast<uint16_t>(ground);
    frame.figure = static_cast<uint16_t>(figure);
    frame.line = lines[i].number;
    if (!as) {
      if (!ReadRows(path, lines, i + 1, palette, &frame, error)) return 0;
      // Moves to the frame's last row, and the loop's ++i then steps past it. An "as" frame has no
      // rows, so the next line is read as usual.
      i += kFrameSize;
    }
    frames->push_back(std::move(frame));
  }
  return 1;
}

// Works in two passes: first it copies the figures into the frames that repeat them, then it fills
// open pixels from the grounds. References go one level deep, so neither pass depends on the order
// of the frames.
int PaintGrounds(const std::string& folder, std::vector<CFrameArt>* frames, std::string* error) {
  // The figures first: a figure's open pixels are painted over again below,
  // so it does not matter which ground the figure itself was drawn on.
  for (CFrameArt& frame : *frames) {
    if (frame.figure == 0) continue;
    const auto figure = std::find_if(frames->begin(), frames->end(),
                                     [&frame](const CFrameArt& other) { return other.id == frame.figure; });
    const std::string where = folder + ": frame " + std::to_string(frame.id) + " (line " +
                              std::to_string(frame.line) + ") repeats frame " + std::to_string(frame.figure);
    if (figure == frames->end()) {
      *error = where + ", which is not drawn";
      return 0;
    }
    // A repeated frame must have rows of its own, as one that repeats another might not have its
    // pixels yet. This also refuses a frame that repeats itself.
    if (figure->figure != 0) {
      *error = where + ", which repeats another";
      return 0;
    }
    frame.pixels = figure->pixels;
    // The open marks are copied too, so that the second pass knows which pixels of the copy to
    // fill with this frame's own ground.
    frame.open = figure->open;
  }
  for (CFrameArt& frame : *frames) {
    if (frame.ground == 0) continue;
    const auto ground = std::find_if(frames->begin(), frames->end(),
                                     [&frame](const CFrameArt& other) { return other.id == frame.ground; });
    const std::string where = folder + ": frame " + std::to_string(frame.id) + " (line " +
                              std::to_string(frame.line) + ") stands on frame " + std::to_string(frame.ground);
    if (ground == frames->end()) {
      *error = where + ", which is not drawn";
      return 0;
    }
    // A ground without a ground of its own is never changed by this loop, so its pixels are final
    // whichever frame comes first. A frame that names itself is refused here as well.
    if (ground->ground != 0) {
      *error = where + ", which stands on another";
      return 0;
    }
    // Each open pixel takes the 4 bytes at the same position in the ground.
    for (size_t pixel = 0; pixel < frame.open.size(); ++pixel)
      if (frame.open[pixel]) std::copy_n(ground->pixels.begin() + static_cast<long>(4 * pixel), 4,
                                         frame.pixels.begin() + static_cast<long>(4 * pixel));
  }
  return 1;
}

// Averages a block of source pixels for each output pixel. The size to must be above 0 and no
// larger than from, or a block could be empty and count 0.
std::vector<uint8_t> ShrinkFrame(const std::vector<uint8_t>& pixels, int from, int to) {
  std::vector<uint8_t> out(4 * static_cast<size_t>(to) * to, 0);
  for (int y = 0; y < to; ++y) {
    // Computing both edges by the same formula makes blocks meet without gap or overlap even when
    // the sizes do not divide: 10 to 4 gives the edges 0, 2, 5, 7, 10.
    int y1 = y * from / to, y2 = (y + 1) * from / to;
    for (int x = 0; x < to; ++x) {
      int x1 = x * from / to, x2 = (x + 1) * from / to;
      int count = (y2 - y1) * (x2 - x1);
      // Only the three colour bytes are averaged; the spare byte keeps the 0 from the vector's
      // fill.
      for (int b = 0; b < 3; ++b) {
        int sum = 0;
        for (int sy = y1; sy < y2; ++sy)
          for (int sx = x1; sx < x2; ++sx) sum += pixels[4 * (sy * from + sx) + b];
        // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 =
        // 3, where plain division gives 2.
        out[4 * (y * to + x) + b] = static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

int SaveFrame(const std::vector<uint8_t>& pixels, int size, const std::string& path, std::string* error) {
  // Frames are pictures handed to the window as they lie: bottom row first.
  std::vector<uint8_t> bottomUp(pixels.size());
  const size_t row = 4 * static_cast<size_t>(size);
  // Row 0 goes to row size - 1 and the last row to row 0. The pixels must hold size * size * 4
  // bytes.
  for (int y = 0; y < size; ++y)
    std::copy_n(pixels.begin() + static_cast<long>(row * y), row, bottomUp.begin() + static_cast<long>(row * (size - 1 - y)));
  CBArray image;
  // The steps run in order and stop at the first that fails; all of them report the same message.
  if (!image.Create(size, size, 4) || !image.CopyFromBytes(bottomUp.data()) || !image.Save(path.c_str())) {
    *error = "cannot write " + path;
    return 0;
  }
  return 1;
}

}  // namespace demo
