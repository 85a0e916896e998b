// Records read by key into a caller's image (the application layout of the
// file, at least its record size), through the engine's C interface on an
// open base: 0 and the record when it exists exactly; 1 and a zeroed image
// when not, or when the key is empty (no engine call then). Engine errors
// raise their code.
#pragma once

#include <cstddef>

// The common step of every reader: the key already in the image, an
// equal-or-greater read on index `index` of base `base`; 0 and the record
// when it has exactly the key, else the engine's status and the first
// `size` bytes of the image zeroed. Engine errors raise their code.
short ReadRecordByKey(short base, short index, void* image, size_t size);

// F_ARTICLE by AR_Ref, commercial base `base`.
short ReadArticleByRef(short base, void* image, const char* reference);
// F_COMPTET by CT_Num, with CT_Type unless type is -1, accounting base
// `base`; on a miss the number (and type) are written back into the image.
short ReadComptetByNum(short base, void* image, const char* number, short type);
