// The end of every statement of the SQL back-end: the translation of the
// server's errors into engine codes, and the statement texts formatted from
// the back-end's string resources.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>

#include "vodex/sql/ado.h"

namespace VodexCore::VodexRel {

// The size of a base's statement buffer.
constexpr size_t SQL_STATEMENT_SIZE = 64000;

// Shows one error text: a base hands it to its message procedure as
// message SQLMSG_ERRORTEXT; the schema functions working on a bare
// connection take the sink of the base they serve.
using SQLERRORSINK = std::function<void(const char* text)>;
constexpr short SQLMSG_ERRORTEXT = 15;

// The result of a statement (0, or the failure code of an execution) as an
// engine code: 0 stays 0; with an empty error list the code itself is
// raised; else the native error of the first error decides: 80000 -2504,
// 80001 -2508, 80002 -2511, 80003 -2512, 80004 -2513, 80005 -2600,
// 80010 -2702, 80011 -2609 are raised; 80008 answers -2703 and 1205 answers
// 1205, both without raising; any other number passes every error's text
// (511 characters at most) to the sink in order and raises -2713.
short TranslateSqlError(CADOCONNECTION& connection, short code, const SQLERRORSINK& sink);

// Formats string resource `number` of the back-end with the arguments into
// statement (SQL_STATEMENT_SIZE bytes). Raises -2000 when the text is
// missing and -2415 when the formatted statement would not fit.
void FormatStatement(char* statement, short number, ...);
void FormatStatementV(char* statement, short number, va_list args);

// The module whose string table holds the statement texts (this file's).
HMODULE SqlTextModule();

} // namespace VodexCore::VodexRel
