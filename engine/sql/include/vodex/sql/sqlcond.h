// The WHERE conditions that keep the rows before or after a key, or before
// or after the current row, in an index's order: each part compared in its
// own direction, the record mark breaking ties of a non-unique index.
//
// Search kinds: 7 previous, 8 next, 9 lesser, 10 greater, 11 equal or
// lesser, 12 equal or greater, 17 equal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

// '\x…'::bytea of the bytes: the literal a key companion or a bytes column
// compares with, byte by byte (the empty text is no byte at all).
std::string SqlBytesLiteral(const void* bytes, size_t count);

// The literal of part j of an index, its value read from the key buffer at
// the part's offset (the engine's stored layout of the field type). Text
// parts held by a companion give the companion's bytes: the text, the
// account text followed by "z", the numeric text right-aligned in n - 1
// blanks (its length taken without trailing blanks, as the companion's
// function takes it).
std::string FormatKeyLiteral(const SQLDESCRIPTION& desc, short index, int part, const void* key);

// The key condition of kinds 9 to 12 and 17.
void BuildKeyCondition(const SQLDESCRIPTION& desc, short index, short kind, const void* key, SQLTEXT& text);
// " WHERE (" condition ")".
void AppendKeyWhere(const SQLDESCRIPTION& desc, short index, short kind, const void* key, SQLTEXT& text);

// The row condition of kinds 7 to 12 from the literals of a row's parts (one
// per part, in part order) and its record mark, groups from firstGroup on.
void BuildRowCondition(const SQLDESCRIPTION& desc, short index, short kind, int firstGroup,
                       const std::vector<std::string>& literals, const char* mark, SQLTEXT& text);
void AppendRowWhere(const SQLDESCRIPTION& desc, short index, short kind,
                    const std::vector<std::string>& literals, const char* mark, SQLTEXT& text);

} // namespace VodexCore::VodexRel
