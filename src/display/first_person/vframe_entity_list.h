// The entity types of vector frames, one row per type, in the order of their
// codes from 1:
//   TQ_VF_ENTITY(constant, code, word, record, read, draw)
// - constant: the name of kVF<constant> (vframe.h), whose value is code;
// - word: the frame-set file's keyword that makes the entity;
// - record: the record type the entity's slot holds (NoRecord: the marker);
// - read: the frame-set reader's line reader for it (vframe_set_file.cpp);
// - draw: the renderer's handler that draws it (vframe_renderer.cpp; None:
//   the frame loop works it itself, as it does the conditional entities).
// vframe.cpp frees and copies each record by its row, the reader reads each
// word by its row, the renderer draws each entity by its row; a row with a column missing does not compile, and
// vframe.h checks that each code is its row's position.
// No include guard: each includer expands the rows once.
TQ_VF_ENTITY(Line, 1, "LINE", CVFBox, ReadBox, Line)
TQ_VF_ENTITY(Image, 2, "IMAGE", CBArray, ReadImage, Image)
TQ_VF_ENTITY(ImageRef, 3, "IMAGEREF", CVFImageRef, ReadImageRef, ImageRef)
TQ_VF_ENTITY(VFill, 4, "VFILL", CVFBox, ReadBox, VFill)
TQ_VF_ENTITY(HFill, 5, "HFILL", CVFBox, ReadBox, HFill)
TQ_VF_ENTITY(HFillFVL, 6, "HFILLFVL", CVFHLine, ReadHFillFVL, HFillFVL)
TQ_VF_ENTITY(Box, 7, "BOX", CVFBox, ReadBox, Box)
TQ_VF_ENTITY(Frame, 8, "FRAME", uint16_t, ReadFrameRef, Frame)
TQ_VF_ENTITY(Color, 9, "COLOR", CVFColor, ReadColor, Color)
TQ_VF_ENTITY(Rev, 10, "REV", uint8_t, ReadRev, Rev)
TQ_VF_ENTITY(Scale, 11, "SCALE", CVFScale, ReadScale, Scale)
TQ_VF_ENTITY(Offset, 12, "OFFSET", CVFOffset, ReadOffset, Offset)
TQ_VF_ENTITY(RA, 13, "RA", CVFScale, ReadScale, RA)
TQ_VF_ENTITY(RA2, 14, "RA2", CVFScale, ReadScale, RA2)
TQ_VF_ENTITY(Type, 15, "TYPE", uint8_t, ReadType, Type)
TQ_VF_ENTITY(CScale, 16, "CSCALE", CVFScale, ReadScale, None)
TQ_VF_ENTITY(CEnd, 17, "CEND", NoRecord, ReadMarker, None)
TQ_VF_ENTITY(CElse, 18, "CELSE", NoRecord, ReadMarker, None)
TQ_VF_ENTITY(Pixels, 19, "PIXELS", CVFPoints, ReadPixels, Pixels)
TQ_VF_ENTITY(CLine, 20, "CLINE", CVFCLine, ReadCLine, CLine)
TQ_VF_ENTITY(PatBox, 21, "PPATBOX", CVFPatBox, ReadPatBox, PatBox)
TQ_VF_ENTITY(DbgOn, 22, "DBGON", NoRecord, ReadMarker, DbgOn)
TQ_VF_ENTITY(Dbg, 23, "DBG", NoRecord, ReadMarker, Dbg)
TQ_VF_ENTITY(Test, 24, "TEST", NoRecord, ReadMarker, Nothing)
