// The small steps every statement of the back-end takes: a statement
// buffer, a text run without rows, a command on a string resource with its
// values bound in placeholder order.
#pragma once

#include <cstdint>
#include <memory>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

// An empty statement buffer of SQL_STATEMENT_SIZE bytes.
std::unique_ptr<char[]> NewStatementBuffer();
// Runs a text that gives no rows; raises the translated failure.
void RunStatement(CADOCONNECTION& connection, const char* text, const SQLERRORSINK& sink);
// A text command on the connection with string resource `number`.
CADOCOMMAND TextCommand(CADOCONNECTION& connection, short number);
// Each appends one input parameter; a null text binds a NULL.
void BindText(CADOCOMMAND& cmd, const char* value);
void BindShort(CADOCOMMAND& cmd, short value);
void BindLong(CADOCOMMAND& cmd, int32_t value);
void BindGuid(CADOCOMMAND& cmd, const GUID& value);
// `count` bytes (at least one is sent).
void BindBinary(CADOCOMMAND& cmd, const void* bytes, size_t count);
// The first column of the current row as a number, 0 at the end.
int32_t FirstLong(CADORECORDSET& rows);

} // namespace VodexCore::VodexRel
