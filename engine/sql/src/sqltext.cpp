// The bounded statement text.
#include "vodex/sql/sqltext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexRel {

SQLTEXT::SQLTEXT(char* buffer, size_t size, bool reset) : m_buf(buffer), m_size(size), m_len(0)
{
    if (reset && size > 0) m_buf[0] = 0;
    m_len = strnlen(m_buf, size);
    if (m_len >= size) Overflow();
}

void SQLTEXT::Overflow()
{
    if (m_size > 0) m_buf[0] = 0;
    m_len = 0;
    GXCore::ThrowFail(VXERR_STRINGTOOLONG);
}

SQLTEXT& SQLTEXT::Append(const char* text)
{
    const size_t n = std::strlen(text);
    if (n >= m_size - m_len) Overflow();
    std::memcpy(m_buf + m_len, text, n + 1);
    m_len += n;
    return *this;
}

SQLTEXT& SQLTEXT::AppendF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(m_buf + m_len, m_size - m_len, format, args);
    va_end(args);
    if (n < 0 || size_t(n) >= m_size - m_len) Overflow();
    m_len += size_t(n);
    return *this;
}

} // namespace VodexCore::VodexRel
