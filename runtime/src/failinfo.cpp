// GXCore::FAILINFO: construction, copy and the conversion of platform codes.
//
// Invariants:
//  1. The object owns its text: every copy and assignment duplicates it.
//  2. It holds at most one reference to COM error information; the copy
//     constructor does not take one, assignment does.
//  3. A platform failure never carries code 0, which every boundary reads
//     as success.
#include "gxcore/failinfo.h"

#include <cstdlib>
#include <cstring>
#include <ios>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include <windows.h>

#include <oaidl.h>

#include "gxcore/errcodes.h"

namespace GXCore {

namespace {

char* CopyText(const char* text)
{
    if (!text) return nullptr;
    size_t len = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(len));
    if (!copy) throw std::bad_alloc();
    memcpy(copy, text, len);
    return copy;
}

// The most specific listed type wins: derived types are tried first.
short StdExceptionCode(const std::exception& e)
{
    const std::exception* p = &e;
    if (dynamic_cast<const std::bad_alloc*>(p)) return GXERR_NOMEMORY;
    if (dynamic_cast<const std::bad_exception*>(p)) return GXERR_STL_BADEXCEPTION;
    if (dynamic_cast<const std::bad_cast*>(p)) return GXERR_STL_BADCAST;
    if (dynamic_cast<const std::bad_typeid*>(p)) return GXERR_STL_BADTYPEID;
    if (dynamic_cast<const std::ios_base::failure*>(p)) return GXERR_STL_IOSFAILURE;
    if (dynamic_cast<const std::range_error*>(p)) return GXERR_STL_RANGE;
    if (dynamic_cast<const std::overflow_error*>(p)) return GXERR_STL_OVERFLOW;
    if (dynamic_cast<const std::underflow_error*>(p)) return GXERR_STL_UNDERFLOW;
    if (dynamic_cast<const std::runtime_error*>(p)) return GXERR_STL_RUNTIME;
    if (dynamic_cast<const std::length_error*>(p)) return GXERR_STL_LENGTH;
    if (dynamic_cast<const std::domain_error*>(p)) return GXERR_STL_DOMAIN;
    if (dynamic_cast<const std::out_of_range*>(p)) return GXERR_STL_OUTOFRANGE;
    if (dynamic_cast<const std::invalid_argument*>(p)) return GXERR_STL_INVALIDARG;
    if (dynamic_cast<const std::logic_error*>(p)) return GXERR_STL_LOGIC;
    return GXERR_STL_UNKNOWN;
}

// Code of a platform failure: the conversion rule, except that the one low
// word giving 0 (0xF448) becomes "unknown error" so it still reads as one.
short PlatformFailureCode(unsigned int systemCode)
{
    short code = CvtPlatformCode(systemCode);
    return code != 0 ? code : GXERR_UNKNOWN;
}

} // namespace

short CvtPlatformCode(unsigned int systemCode)
{
    int s = static_cast<short>(systemCode & 0xFFFF);
    return static_cast<short>(static_cast<unsigned short>(-s + GXERR_PLATFORM));
}

FAILINFO::FAILINFO() = default;

FAILINFO::FAILINFO(short code, short msg) : m_code(code), m_msg(msg) {}

FAILINFO::FAILINFO(short code, short msg, short cls, unsigned short field, const char* text)
    : m_code(code), m_msg(msg), m_class(cls), m_field(field), m_text(CopyText(text))
{
}

FAILINFO::FAILINFO(unsigned int systemCode)
    : m_code(PlatformFailureCode(systemCode)), m_msg(m_code), m_systemCode(systemCode)
{
}

FAILINFO::FAILINFO(const std::exception& e) : m_code(StdExceptionCode(e)), m_msg(m_code) {}

FAILINFO::FAILINFO(const FAILINFO& o)
    : m_code(o.m_code), m_msg(o.m_msg), m_systemCode(o.m_systemCode), m_class(o.m_class), m_field(o.m_field),
      m_text(CopyText(o.m_text))
{
}

FAILINFO& FAILINFO::operator=(const FAILINFO& o)
{
    if (this == &o) return *this;
    char* text = CopyText(o.m_text); // may throw: leave *this intact until it worked
    free(m_text);
    m_text = text;
    m_code = o.m_code;
    m_msg = o.m_msg;
    m_systemCode = o.m_systemCode;
    m_class = o.m_class;
    m_field = o.m_field;
    if (o.m_errorInfo) o.m_errorInfo->AddRef();
    if (m_errorInfo) m_errorInfo->Release();
    m_errorInfo = o.m_errorInfo;
    return *this;
}

FAILINFO::~FAILINFO()
{
    free(m_text);
    if (m_errorInfo) m_errorInfo->Release();
}

IErrorInfo* FAILINFO::GetErrorInfo() const
{
    if (m_errorInfo) m_errorInfo->AddRef();
    return m_errorInfo;
}

} // namespace GXCore
