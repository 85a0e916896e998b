// A statement text built in a caller's buffer by appending, bounded by the
// buffer: a text that would not fit is refused, never cut nor written past
// the end.
#pragma once

#include <cstddef>

#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

class SQLTEXT {
public:
    // Starts with the buffer's current text (empty with reset set).
    SQLTEXT(char* buffer, size_t size = SQL_STATEMENT_SIZE, bool reset = true);

    // Each raises -2415 and leaves the buffer empty when the text with its
    // terminator would pass the buffer's size.
    SQLTEXT& Append(const char* text);
    SQLTEXT& AppendF(const char* format, ...);

    const char* Text() const { return m_buf; }
    size_t Length() const { return m_len; }

private:
    [[noreturn]] void Overflow();

    char* m_buf;
    size_t m_size;
    size_t m_len;
};

} // namespace VodexCore::VodexRel
