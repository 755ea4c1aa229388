// The title screen's authoring tools, as its special tools menu opens them:
// the vector frame display (A), the sound set player (B), the bitmap
// conversion (C), the image viewer (D), the data file strip tool (E) and the
// combined file tool (F). Each runs its loop on the main text display.
#pragma once

void UIVectorFrameDisplay(int dataSet);
void UISoundTest();
void UIBitmapConversion();
void UIImageViewer();
void UIDataFileStripTool();
void UICombinedFileTool();
