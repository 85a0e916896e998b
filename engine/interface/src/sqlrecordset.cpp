// Recordset, field-collection and field handles of the SQL object API.
#include <stdexcept>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "sqlvalue.h"
#include "vodex/intf/sql.h"

namespace VodexSQL {

using namespace GXCore::ErrCodes;

using namespace VodexCore::VodexRel;
using Detail::Swallow;

// ---- CVXRECORDSET ---------------------------------------------------------------

CVXRECORDSET::~CVXRECORDSET() {}

CRECORDSETIMPL* CVXRECORDSET::Bound() const
{
    if (!m_impl.Get()) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return m_impl.Get();
}

int CVXRECORDSET::GetEof() const
{
    int eof = 1;
    if (CRECORDSETIMPL* impl = m_impl.Get()) Swallow([&] { eof = impl->GetEof(); });
    return eof;
}

int CVXRECORDSET::GetBof() const
{
    int bof = 1;
    if (CRECORDSETIMPL* impl = m_impl.Get()) Swallow([&] { bof = impl->GetBof(); });
    return bof;
}

CVXFIELDS CVXRECORDSET::GetFields() const
{
    CVXFIELDS fields;
    fields.m_impl.Adopt(Bound()->GetFields());
    return fields;
}

void CVXRECORDSET::MoveNext()
{
    Bound()->MoveNext();
}
void CVXRECORDSET::MovePrevious()
{
    Bound()->MovePrevious();
}
void CVXRECORDSET::MoveFirst()
{
    Bound()->MoveFirst();
}
void CVXRECORDSET::MoveLast()
{
    Bound()->MoveLast();
}

long CVXRECORDSET::GetRecordPos() const
{
    return Bound()->GetRecordPos();
}

// ---- CVXFIELDS ------------------------------------------------------------------

CVXFIELDS::~CVXFIELDS() {}

CFIELDSIMPL* CVXFIELDS::Bound() const
{
    if (!m_impl.Get()) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return m_impl.Get();
}

CVXFIELD CVXFIELDS::operator[](short index) const
{
    CFIELDSIMPL* impl = Bound();
    if (index < 0 || long(index) >= impl->Count()) throw std::out_of_range("column position");
    CVXFIELD field;
    field.m_impl.Adopt(impl->Item(index));
    return field;
}

CVXFIELD CVXFIELDS::operator[](const char* name) const
{
    CFIELDSIMPL* impl = Bound();
    CVXFIELD field;
    field.m_impl.Adopt(impl->Item(name ? name : ""));
    return field;
}

long CVXFIELDS::Count() const
{
    long n = 0;
    if (CFIELDSIMPL* impl = m_impl.Get()) Swallow([&] { n = impl->Count(); });
    return n;
}

// ---- CVXFIELD -------------------------------------------------------------------

CVXFIELD::~CVXFIELD() {}

short CVXFIELD::GetSize() const
{
    return Detail::ShortOrZero(m_impl.Get(), &CFIELDIMPL::GetSize);
}

short CVXFIELD::GetType() const
{
    return Detail::ShortOrZero(m_impl.Get(), &CFIELDIMPL::GetType);
}

void CVXFIELD::GetName(char* name) const
{
    Detail::CopyName(m_impl.Get(), name);
}

void CVXFIELD::GetValue(char* value) const
{
    Detail::CopyText(m_impl.Get(), value);
}

#define VXSQL_FIELD_OP(call)                                                                                 \
    if (CFIELDIMPL* f = m_impl.Get()) Swallow([&] { f->call; })

void CVXFIELD::GetValue(short* value) const
{
    VXSQL_FIELD_OP(GetValue(value));
}
void CVXFIELD::GetValue(long* value) const
{
    VXSQL_FIELD_OP(GetValue(value));
}
void CVXFIELD::GetValue(double* value) const
{
    VXSQL_FIELD_OP(GetValue(value));
}
void CVXFIELD::GetValue(unsigned short* value) const
{
    VXSQL_FIELD_OP(GetValue(value));
}
void CVXFIELD::GetValue(GXTIME* value) const
{
    VXSQL_FIELD_OP(GetValue(value));
}
void CVXFIELD::GetValueLDate(long* value) const
{
    VXSQL_FIELD_OP(GetValueLDate(value));
}
void CVXFIELD::SetValue(const char* value)
{
    VXSQL_FIELD_OP(SetValue(value ? value : ""));
}
void CVXFIELD::SetValue(short value)
{
    VXSQL_FIELD_OP(SetValue(value));
}
void CVXFIELD::SetValue(long value)
{
    VXSQL_FIELD_OP(SetValue(value));
}
void CVXFIELD::SetValue(double value)
{
    VXSQL_FIELD_OP(SetValue(value));
}
void CVXFIELD::SetValue(unsigned short value)
{
    VXSQL_FIELD_OP(SetValue(value));
}
void CVXFIELD::SetValue(GXTIME value)
{
    VXSQL_FIELD_OP(SetValue(value));
}
void CVXFIELD::SetValueLDate(long value)
{
    VXSQL_FIELD_OP(SetValueLDate(value));
}

#undef VXSQL_FIELD_OP

} // namespace VodexSQL
