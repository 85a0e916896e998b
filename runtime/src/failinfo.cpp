#include "gxcore/failinfo.h"

#include <cstdlib>
#include <cstring>

namespace GXCore {

FAILINFO::FAILINFO() = default;

FAILINFO::FAILINFO(short code, short msg) : m_code(code), m_msg(msg) {}

FAILINFO::FAILINFO(const FAILINFO& o)
    : m_code(o.m_code), m_msg(o.m_msg), m_systemCode(o.m_systemCode), m_class(o.m_class), m_field(o.m_field)
{
    if (o.m_text) m_text = strdup(o.m_text);
}

FAILINFO& FAILINFO::operator=(const FAILINFO& o)
{
    if (this == &o) return *this;
    free(m_text);
    m_text = o.m_text ? strdup(o.m_text) : nullptr;
    m_code = o.m_code;
    m_msg = o.m_msg;
    m_systemCode = o.m_systemCode;
    m_class = o.m_class;
    m_field = o.m_field;
    return *this;
}

FAILINFO::~FAILINFO() { free(m_text); }

}  // namespace GXCore

extern "C" void Fail(short code, short msg)
{
    if (code != 0) throw GXCore::FAILINFO(code, msg);
}
