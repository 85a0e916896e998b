// Engine field types and ADO data types, and a column's value read into an
// engine record image by the type's read rule.
#pragma once

#include <cstdint>

#include "vodex/sql/ado.h"

namespace VodexCore::VodexRel {

// The ADO type and size of a column of engine type `type` and byte length
// `length`; a companion column (the binary sort key of a text) is binary.
// Type 11 (no value) and unknown types give type 0.
void GetAdoDataType(bool companion, short type, short length, short* adoType, int32_t* size);
// The engine type and length of a column the server describes; -1 and 0 for
// a type the engine has no form for.
void GetEngineTypeFromAdo(short adoType, int32_t size, short* type, short* length);
// Converts the field's current value into the record image at target, by
// the read rule of engine type `type` (length bytes). Raises the field's
// failures.
void ReadColumnValue(short type, short length, CADOFIELD& field, void* target);

} // namespace VodexCore::VodexRel
