/*
 * Turns a folder of text sources into binary tile, picture, map and sound files by running four
 * steps in a fixed order. Each step reads its sources, builds the result in memory, saves it and
 * then records the file's name in the caller's list. The steps share the two folders and the
 * caller's list and error string. A step that returns 0 stops the run, and files saved before that
 * stay on disk and in the list.
 */
#include "generator/generator.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "generator/map_text.h"
#include "generator/palette.h"
#include "generator/tile_art.h"
#include "generator/wave_synth.h"

namespace demo {

namespace {

namespace fs = std::filesystem;

// The .txt files of a folder by name, so the output does not depend on the
// order the system lists them in.
std::vector<fs::path> TextFiles(const fs::path& folder, const char* except) {
  std::vector<fs::path> files;
  // With an error code passed in, a folder that cannot be opened gives an empty list instead of an
  // exception. Tiles reports that as an error, while Pictures simply has nothing to do.
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed))
    if (entry.path().extension() == ".txt" && entry.path().filename() != except) files.push_back(entry.path());
  // Paths sort as text, so 10.txt comes before 2.txt.
  std::sort(files.begin(), files.end());
  return files;
}

// Holds pointers to the caller's list and error string, so both must outlive it. Every step
// returns 1, or 0 with the reason in the error string.
class CGenerator {
 public:
  CGenerator(const fs::path& source, const fs::path& output, std::vector<std::string>* written, std::string* error)
      : source_(source), output_(output), written_(written), error_(error) {}

  int Tiles();
  int Pictures();
  int Maps();
  int Sounds();

 private:
  // Returns 1 so that it can end a chain of conditions: the name is recorded only once the save
  // before it has succeeded.
  int Wrote(const std::string& name) {
    written_->push_back(name);
    return 1;
  }
  std::string Out(const std::string& name) const { return (output_ / name).string(); }

  fs::path source_, output_;
  std::vector<std::string>* written_;
  std::string* error_;
};

int CGenerator::Tiles() {
  CPalette palette;
  if (!palette.Load((source_ / "palette.txt").string(), error_)) return 0;
  std::vector<CFrameArt> frames;
  for (const fs::path& file : TextFiles(source_ / "tiles", ""))
    if (!ReadTileArt(file.string(), palette, &frames, error_)) return 0;
  if (frames.empty()) {
    *error_ = "no tile art in " + (source_ / "tiles").string();
    return 0;
  }
  // Grounds are painted after every tile file has been read, since a frame may stand on one from
  // another file. It must also come before saving, which writes the finished pixels.
  if (!PaintGrounds((source_ / "tiles").string(), &frames, error_)) return 0;
  std::set<uint16_t> ids;
  for (const CFrameArt& frame : frames) {
    // The set refuses an ID it already holds, so a second frame 12 cannot overwrite 12.til. The
    // frames before it have been saved by then.
    if (!ids.insert(frame.id).second) {
      *error_ = "frame " + std::to_string(frame.id) + " is drawn twice";
      return 0;
    }
    std::string name = std::to_string(frame.id) + ".til", small = "VM" + name;
    if (!SaveFrame(frame.pixels, kFrameSize, Out(name), error_) || !Wrote(name)) return 0;
    if (!SaveFrame(ShrinkFrame(frame.pixels, kFrameSize, kViewMapSize), kViewMapSize, Out(small), error_) ||
        !Wrote(small))
      return 0;
  }
  return 1;
}

// Pictures the game shows by name (space.til for the space screen): one
// frame each, drawn as tile art, saved under the file's name.
int CGenerator::Pictures() {
  CPalette palette;
  if (!palette.Load((source_ / "palette.txt").string(), error_)) return 0;
  for (const fs::path& file : TextFiles(source_ / "pictures", "")) {
    std::vector<CFrameArt> frames;
    if (!ReadTileArt(file.string(), palette, &frames, error_)) return 0;
    if (frames.size() != 1) {
      *error_ = file.string() + ": a picture is one frame";
      return 0;
    }
    // The name comes from the source file, so the frame's ID has no effect on the output.
    std::string name = file.stem().string() + ".til";
    if (!SaveFrame(frames[0].pixels, kFrameSize, Out(name), error_) || !Wrote(name)) return 0;
  }
  return 1;
}

int CGenerator::Maps() {
  CMapLegend legend;
  if (!legend.Load((source_ / "maps" / "legend.txt").string(), error_)) return 0;
  // The legend lies in the same folder as the maps and must not be read as one.
  for (const fs::path& file : TextFiles(source_ / "maps", "legend.txt")) {
    CMapText map;
    std::string name = file.stem().string() + ".map";
    if (!ReadMapText(file.string(), legend, &map, error_) || !SaveMapCells(map, Out(name), error_) || !Wrote(name))
      return 0;
  }
  return 1;
}

int CGenerator::Sounds() {
  std::vector<CSoundRecipe> recipes;
  if (!ReadSoundRecipes((source_ / "sounds.txt").string(), &recipes, error_)) return 0;
  std::set<uint16_t> ids;
  for (const CSoundRecipe& recipe : recipes) {
    if (!ids.insert(recipe.id).second || recipe.segments.empty()) {
      *error_ = "sound " + std::to_string(recipe.id) + " is given twice or has no segment";
      return 0;
    }
    std::string name = std::to_string(recipe.id) + ".wav";
    if (!SaveWaveFile(SynthesizeSound(recipe), Out(name), error_) || !Wrote(name)) return 0;
  }
  return 1;
}

}  // namespace

int GenerateDemoData(const std::string& sourceDir, const std::string& outputDir, std::vector<std::string>* written,
                     std::string* error) {
  CGenerator generator(sourceDir, outputDir, written, error);
  // The && chain runs the steps from left to right and skips the rest after a failure, which
  // leaves the first failure's message in *error.
  return generator.Tiles() && generator.Pictures() && generator.Maps() && generator.Sounds();
}

}  // namespace demo
