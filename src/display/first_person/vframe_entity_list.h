// The entity types of vector frames, one row per type, in the order of their
// codes from 1:
//   TQ_VF_ENTITY(constant, code, word, record, read)
// - constant: the name of kVF<constant> (vframe.h), whose value is code;
// - word: the frame-set file's keyword that makes the entity;
// - record: the record type the entity's slot holds (NoRecord: the marker);
// - read: the frame-set reader's line reader for it (vframe_set_file.cpp).
// vframe.cpp frees and copies each record by its row, the reader reads each
// word by its row; a row with a column missing does not compile, and
// vframe.h checks that each code is its row's position.
// No include guard: each includer expands the rows once.
TQ_VF_ENTITY(Line, 1, "LINE", CVFBox, ReadBox)
TQ_VF_ENTITY(Image, 2, "IMAGE", CBArray, ReadImage)
TQ_VF_ENTITY(ImageRef, 3, "IMAGEREF", CVFImageRef, ReadImageRef)
TQ_VF_ENTITY(VFill, 4, "VFILL", CVFBox, ReadBox)
TQ_VF_ENTITY(HFill, 5, "HFILL", CVFBox, ReadBox)
TQ_VF_ENTITY(HFillFVL, 6, "HFILLFVL", CVFHLine, ReadHFillFVL)
TQ_VF_ENTITY(Box, 7, "BOX", CVFBox, ReadBox)
TQ_VF_ENTITY(Frame, 8, "FRAME", uint16_t, ReadFrameRef)
TQ_VF_ENTITY(Color, 9, "COLOR", CVFColor, ReadColor)
TQ_VF_ENTITY(Rev, 10, "REV", uint8_t, ReadRev)
TQ_VF_ENTITY(Scale, 11, "SCALE", CVFScale, ReadScale)
TQ_VF_ENTITY(Offset, 12, "OFFSET", CVFOffset, ReadOffset)
TQ_VF_ENTITY(RA, 13, "RA", CVFScale, ReadScale)
TQ_VF_ENTITY(RA2, 14, "RA2", CVFScale, ReadScale)
TQ_VF_ENTITY(Type, 15, "TYPE", uint8_t, ReadType)
TQ_VF_ENTITY(CScale, 16, "CSCALE", CVFScale, ReadScale)
TQ_VF_ENTITY(CEnd, 17, "CEND", NoRecord, ReadMarker)
TQ_VF_ENTITY(CElse, 18, "CELSE", NoRecord, ReadMarker)
TQ_VF_ENTITY(Pixels, 19, "PIXELS", CVFPoints, ReadPixels)
TQ_VF_ENTITY(CLine, 20, "CLINE", CVFCLine, ReadCLine)
TQ_VF_ENTITY(PatBox, 21, "PPATBOX", CVFPatBox, ReadPatBox)
TQ_VF_ENTITY(DbgOn, 22, "DBGON", NoRecord, ReadMarker)
TQ_VF_ENTITY(Dbg, 23, "DBG", NoRecord, ReadMarker)
TQ_VF_ENTITY(Test, 24, "TEST", NoRecord, ReadMarker)
