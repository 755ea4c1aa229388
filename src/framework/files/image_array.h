// CBArray: the one two-dimensional cell array (pictures, maps, the object
// map's grid, overlay maps). A cell is a run of bytes-per-cell bytes, copied
// and compared as a whole; cell (x, y) starts at bytes-per-cell * (x + y * width).
// Holds its own drawing primitives and the image-array file ("B1").
//
// Ownership: a block the array allocated itself (Alloc, Create, CopyFrom,
// CopyFromBytes, Load) is freed by Free() or the destructor. A block given
// with Attach belongs to whoever attached it and is never freed here; Detach
// forgets either kind without freeing. Blocks are std::malloc'd, so a
// CBArraySet can take them over and std::free them.
#pragma once

#include <cstddef>

// Pictures (frames, screen images, the window's blits) have 32-bit pixels:
// blue, green, red and a spare byte.
inline constexpr int kPictureBytesPerPixel = 4;

// An upright run of cells, from (x, top) to (x, bottom), top <= bottom.
struct CCellColumn {
  int x, top, bottom;
};

class CBArray {
 public:
  CBArray() = default;
  ~CBArray();
  CBArray(const CBArray&) = delete;
  CBArray& operator=(const CBArray&) = delete;
  CBArray(CBArray&& other) noexcept;
  CBArray& operator=(CBArray&& other) noexcept;

  // ---- Storage and cells (1 / 0; failures go into the last-error text) ----
  int SetSize(int width, int height, int bytesPerCell);  // each above 0
  int Create(int width, int height, int bytesPerCell);   // SetSize, then Alloc
  int Alloc();                                           // uninitialised; 0 when a block is held
  int Attach(void* block);                               // a foreign block, when none is held
  void Detach();                                         // forgets block, width, height
  void Free();                                           // frees an own block, then Detach
  int CopyFromBytes(const void* bytes);                  // allocates first when there is no block
  int CopyFrom(const CBArray& other);                    // other's size and bytes; 0 when a block is held
  void GetSize(int* width, int* height, int* bytesPerCell) const;
  unsigned char* GetBuffer() const { return data_; }
  int GetData(unsigned char** out) const;
  size_t ByteSize() const;  // width * height * bytes per cell

  int Fill(unsigned char byte);
  int FillPattern(const void* pattern, int length);
  int SetCell(const void* cell, int x, int y);
  int GetCell(void* cell, int x, int y) const;
  int ReplaceCell(const void* oldCell, const void* newCell);
  // Copies every cell of an equal-size block that differs from the key cell.
  int CopyOpaque(const void* bytes, const void* keyCell);

  // ---- Drawing (the cell argument points at one cell value) ----
  // Both ends must lie inside the array. The minor coordinate is rounded, or
  // truncated when truncate is 1.
  int DrawLine(const void* cell, int x1, int y1, int x2, int y2);
  int DrawLineEx(const void* cell, int x1, int y1, int x2, int y2, int truncate);
  // The minor coordinate of every cell shifted by factor * slope; cells that
  // the shift moves off the array are not drawn.
  int DrawLineOffset(const void* cell, int x1, int y1, int x2, int y2, int truncate, float factor);
  int DrawHLine(const void* cell, int x1, int x2, int y);
  int DrawVLine(const void* cell, int x, int y1, int y2);
  // Upright runs of one cell value, every one inside the array, written a
  // band of rows at a time: neighbouring columns share their cache lines,
  // which one column after another would fetch again for each. The cells
  // set are the runs' union, so the order of the runs does not matter.
  void FillColumns(const void* cell, const CCellColumn* columns, int count);
  int FillRect(const void* cell, int x1, int y1, int x2, int y2);
  // From every cell of the line, fills up (flag set) or down until the next
  // cell equals the stop cell or the edge is written.
  int LineFillVertical(const void* cell, const void* stopCell, int x1, int y1, int x2, int y2,
                       int upward, int truncate);
  int LineFillHorizontal(const void* cell, const void* stopCell, int x1, int y1, int x2, int y2,
                         int leftward, int truncate);
  // For each row from y1 to y2, from column x: mode 0 right, 1 left, 2 both.
  int FillColumnUntil(const void* cell, const void* stopCell, int x, int y1, int y2, int mode);
  // Each source cell (except transparent ones) becomes a block of the
  // truncated factors (at least 1) at (x + trunc(xf * column), y + trunc(yf * row));
  // what falls outside this array is cut off.
  int BlitScaled(const CBArray& source, int x, int y, float xFactor, float yFactor,
                 const void* transparentCell);
  int BlitScaledMirror(const CBArray& source, int x, int y, float xFactor, float yFactor,
                       const void* transparentCell, int mirror);
  // The source rectangle between the corners (either order, inclusive) to
  // (x, y); cut at this array's edges.
  int CopyRect(const CBArray& source, int x, int y, int sx1, int sy1, int sx2, int sy2);
  int DotGrid(int x, int y, int width, int height, const void* cell, unsigned char columnGap,
              unsigned char rowGap, unsigned char firstColumn, unsigned char firstRow);
  int DotGridScaled(int x, int y, int width, int height, const void* cell, unsigned char columnGap,
                    unsigned char rowGap, unsigned char firstColumn, unsigned char firstRow,
                    float xFactor, float yFactor);

  // ---- Transforms and files ----
  // 1 main diagonal, 2 left-right, 3 90 deg counter-clockwise, 4 top-bottom,
  // 5 90 deg clockwise, 6 180 deg, 7 other diagonal. 1, 3, 5 and 7 need a
  // square array.
  int Mirror(int type);
  int Save(const char* path) const;
  // On failure the array is left as it was.
  int Load(const char* path);

 private:
  int InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  unsigned char* CellAt(int x, int y) const;
  void PutCell(const void* cell, int x, int y);        // unchecked
  void PutClipped(const void* cell, int x, int y);     // skips cells outside
  int IsCell(int x, int y, const void* cell) const;    // unchecked compare
  void PutBlock(const void* cell, int x, int y, int w, int h);  // clipped
  template <typename Visit>
  int WalkLine(int x1, int y1, int x2, int y2, int truncate, float factor, Visit visit);
  int FillFromLine(const void* cell, const void* stopCell, int x1, int y1, int x2, int y2,
                   int dx, int dy, int truncate);
  void FillRun(const void* cell, const void* stopCell, int x, int y, int dx, int dy);

  unsigned char* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bytesPerCell_ = 0;
  bool owned_ = false;
};
