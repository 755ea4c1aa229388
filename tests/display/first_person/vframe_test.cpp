// The operations the scripts use on vector frames: delete, deep copy,
// colour replacement and image lookup.
#include "display/first_person/vframe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/display_test_support.h"
#include "framework/files/image_array.h"
#include "framework/containers/vpi_list.h"
#include "display/vector_test_support.h"

namespace {

using display_test::OutputCapture;
using vector_test::FrameSetPtr;

// Lets the smart pointer release a frame through FreeVFrame instead of a plain delete.
struct FrameFree {
  void operator()(VFrame* frame) const { FreeVFrame(frame); }
};
using FramePtr = std::unique_ptr<VFrame, FrameFree>;

// The caller owns the returned object; SampleFrame passes it on to a frame with SetAt.
CVFColor* Colour(int r, int g, int b) {
  auto* colour = new CVFColor;
  colour->Set(r, g, b);
  return colour;
}

// Every byte holds the fill value, so reading the first byte is enough to tell one sample image
// from another.
CBArray* Image(unsigned char fill) {
  auto* image = new CBArray;
  EXPECT_EQ(image->Create(2, 1, 4), 1);
  image->Fill(fill);
  return image;
}

// COLOR, IMAGE(1), PIXELS, marker, empty slot, IMAGE(2), COLOR.
FramePtr SampleFrame() {
  // Positions count from 1, so Init(7) gives 1 to 7. Position 5 is never set, which gives the
  // tests an empty slot in the middle.
  FramePtr frame(new VFrame);
  EXPECT_EQ(frame->Init(7), 1);
  frame->SetAt(1, Colour(1, 2, 3), kVFColor);
  frame->SetAt(2, Image(1), kVFImage);
  auto* points = new CVFPoints;
  // Init counts single values, not points: two values are one x, y pair.
  EXPECT_EQ(points->Init(2), 1);
  points->GetValues()[1] = 9;
  frame->SetAt(3, points, kVFPixels);
  frame->SetAt(4, VFMarker(), kVFCEnd);
  frame->SetAt(6, Image(2), kVFImage);
  frame->SetAt(7, Colour(4, 5, 6), kVFColor);
  return frame;
}

TEST(VFrameTest, DeleteTakesTheFrameOutOfTheSet) {
  FrameSetPtr set(new CVPIList);
  ASSERT_EQ(set->Init(2, 0), 1);
  // release() gives the frame up to the set, so that it does not have two owners. The 3 is the ID
  // that DeleteVFrame searches for, while GetAt below takes the index 0.
  ASSERT_EQ(set->AddNext(3, SampleFrame().release()), 1);
  EXPECT_EQ(DeleteVFrame(set.get(), 0), 0);
  EXPECT_EQ(DeleteVFrame(set.get(), 4), 0);
  EXPECT_EQ(DeleteVFrame(nullptr, 3), 0);
  EXPECT_EQ(DeleteVFrame(set.get(), 3), 1);
  EXPECT_EQ(set->GetAt(0), nullptr);
  EXPECT_EQ(DeleteVFrame(set.get(), 3), 0);
}

TEST(VFrameTest, CopyIsDeepAndKeepsPositions) {
  FramePtr source = SampleFrame();
  FramePtr copy(new VFrame);
  ASSERT_EQ(InitByCopyVFrame(source.get(), copy.get()), 1);
  ASSERT_EQ(copy->GetSize(), 7);
  for (int position = 1; position <= 7; ++position) EXPECT_EQ(copy->GetTypeAt(position), source->GetTypeAt(position));
  EXPECT_EQ(copy->GetAt(5), nullptr);
  EXPECT_EQ(copy->GetAt(4), VFMarker());
  // Position 4 holds the marker, which both frames share, and position 5 is null in both, so
  // neither can differ.
  for (int position : {1, 2, 3, 6}) EXPECT_NE(copy->GetAt(position), source->GetAt(position)) << position;
  // The 2 counts images, not positions: it finds position 6, whose bytes are all 2.
  const CBArray* image = GetVFImage(copy.get(), 2);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetBuffer()[0], 2);
  EXPECT_EQ(static_cast<const CVFPoints*>(copy->GetAt(3))->GetValues()[1], 9);
  EXPECT_EQ(static_cast<const CVFColor*>(copy->GetAt(7))->blue, 6);
}

TEST(VFrameTest, CopyNeedsAnEmptyTarget) {
  FramePtr source = SampleFrame();
  FramePtr target = SampleFrame();
  OutputCapture output;
  EXPECT_EQ(InitByCopyVFrame(source.get(), target.get()), 0);
  EXPECT_EQ(output.Take(), "ERROR (InitByCopyVFrame): Frame already initialized\n");
  // A source that was never initialised has nothing to copy, and that counts as success.
  FramePtr empty(new VFrame), into(new VFrame);
  EXPECT_EQ(InitByCopyVFrame(empty.get(), into.get()), 1);
}

TEST(VFrameTest, CopyFailureLeavesTheTargetEmpty) {
  FramePtr source = SampleFrame();
  // Position 5 is free in the sample, so no entity is lost here. Positions 1 to 4 can be copied,
  // so the failure comes with part of the work done and that part must be undone.
  source->SetAt(5, new CVFBox, 99);  // a type that cannot be copied
  FramePtr target(new VFrame);
  OutputCapture output;
  EXPECT_EQ(InitByCopyVFrame(source.get(), target.get()), 0);
  EXPECT_EQ(output.Take(), "ERROR (InitByCopyVFrame): Copy failed for entity 5\n");
  for (int position = 1; position <= target->GetSize(); ++position) EXPECT_EQ(target->GetAt(position), nullptr);
  // The test frees the box itself, through its real type, and clears the slot before the frame is
  // released, because the stored type 99 does not say what the object is.
  delete static_cast<CVFBox*>(source->GetAt(5));
  source->SetAt(5, nullptr, 0);
}

TEST(VFrameTest, ReplaceColourChangesOnlyEqualColours) {
  FramePtr frame = SampleFrame();
  CVFColor from, to;
  // Equals the colour at position 7 and differs from 1, 2, 3 at position 1.
  from.Set(4, 5, 6);
  to.Set(7, 8, 9);
  EXPECT_EQ(ReplaceVFColor(frame.get(), &from, &to), 1);
  EXPECT_EQ(*static_cast<CVFColor*>(frame->GetAt(7)), to);
  EXPECT_EQ(static_cast<CVFColor*>(frame->GetAt(1))->red, 1);

  OutputCapture output;
  EXPECT_EQ(ReplaceVFColor(frame.get(), nullptr, &to), 0);
  // A slot typed as a colour but holding no object makes the whole call fail. Position 7 now
  // equals the colour searched for, yet it must keep its value.
  frame->SetAt(5, nullptr, kVFColor);
  EXPECT_EQ(ReplaceVFColor(frame.get(), &to, &from), 0);
  EXPECT_EQ(output.Take(), "ERROR (ReplaceVFColor): Missing param(s)\nERROR (ReplaceVFColor): Missing frame 5\n");
  EXPECT_EQ(*static_cast<CVFColor*>(frame->GetAt(7)), to);  // nothing changed
}

TEST(VFrameTest, ImageLookupCountsImageEntitiesOnly) {
  FramePtr frame = SampleFrame();
  // Numbers 0 and 1 both mean the first image.
  EXPECT_EQ(GetVFImage(frame.get(), 0), frame->GetAt(2));
  EXPECT_EQ(GetVFImage(frame.get(), 1), frame->GetAt(2));
  EXPECT_EQ(GetVFImage(frame.get(), 2), frame->GetAt(6));
  EXPECT_EQ(GetVFImage(frame.get(), 3), nullptr);
  EXPECT_EQ(GetVFImage(nullptr, 1), nullptr);
}

TEST(VFrameTest, PointsAreBoundedTo32767Points) {
  CVFPoints points;
  // Two values make a point, so 65534 values are accepted and 65535 are refused.
  EXPECT_EQ(points.Init(2 * kVFMaxPoints), 1);
  EXPECT_EQ(points.Init(2 * kVFMaxPoints + 1), 0);
  EXPECT_EQ(points.Init(-2), 0);
  // The refused calls also drop the points of the earlier successful Init.
  EXPECT_EQ(points.GetCount(), 0);
}

}  // namespace
