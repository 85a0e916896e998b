// Parameter and parameter-collection handles of the SQL object API.
#include <stdexcept>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "sqlvalue.h"
#include "vodex/intf/sql.h"

namespace VodexSQL {

using namespace GXCore::ErrCodes;

using namespace VodexCore::VodexRel;
using Detail::Swallow;

// ---- CVXPARAMETER ---------------------------------------------------------------

CVXPARAMETER::~CVXPARAMETER() {}

short CVXPARAMETER::GetSize() const
{
    return Detail::ShortOrZero(m_impl.Get(), &CPARAMETERIMPL::GetSize);
}

short CVXPARAMETER::GetType() const
{
    return Detail::ShortOrZero(m_impl.Get(), &CPARAMETERIMPL::GetType);
}

void CVXPARAMETER::GetName(char* name) const
{
    Detail::CopyName(m_impl.Get(), name);
}

void CVXPARAMETER::GetValue(char* value) const
{
    Detail::CopyText(m_impl.Get(), value);
}

// The other value operations: nothing when unbound, failures swallowed.
#define VXSQL_PARAM_OP(call)                                                                                 \
    if (CPARAMETERIMPL* p = m_impl.Get()) Swallow([&] { p->call; })

void CVXPARAMETER::GetValue(short* value) const
{
    VXSQL_PARAM_OP(GetValue(value));
}
void CVXPARAMETER::GetValue(long* value) const
{
    VXSQL_PARAM_OP(GetValue(value));
}
void CVXPARAMETER::GetValue(double* value) const
{
    VXSQL_PARAM_OP(GetValue(value));
}
void CVXPARAMETER::GetValue(unsigned short* value) const
{
    VXSQL_PARAM_OP(GetValue(value));
}
void CVXPARAMETER::GetValue(GXTIME* value) const
{
    VXSQL_PARAM_OP(GetValue(value));
}
void CVXPARAMETER::GetValueLDate(long* value) const
{
    VXSQL_PARAM_OP(GetValueLDate(value));
}
void CVXPARAMETER::SetValue(const char* value)
{
    VXSQL_PARAM_OP(SetValue(value ? value : ""));
}
void CVXPARAMETER::SetValue(short value)
{
    VXSQL_PARAM_OP(SetValue(value));
}
void CVXPARAMETER::SetValue(long value)
{
    VXSQL_PARAM_OP(SetValue(value));
}
void CVXPARAMETER::SetValue(double value)
{
    VXSQL_PARAM_OP(SetValue(value));
}
void CVXPARAMETER::SetValue(unsigned short value)
{
    VXSQL_PARAM_OP(SetValue(value));
}
void CVXPARAMETER::SetValue(GXTIME value)
{
    VXSQL_PARAM_OP(SetValue(value));
}
void CVXPARAMETER::SetValueLDate(long value)
{
    VXSQL_PARAM_OP(SetValueLDate(value));
}

#undef VXSQL_PARAM_OP

// ---- CVXPARAMETERS --------------------------------------------------------------

CVXPARAMETERS::~CVXPARAMETERS() {}

CPARAMETERSIMPL* CVXPARAMETERS::Bound() const
{
    if (!m_impl.Get()) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return m_impl.Get();
}

CVXPARAMETER CVXPARAMETERS::operator[](short index) const
{
    CPARAMETERSIMPL* impl = Bound();
    // Checked here too: no implementation is asked for a place it does not have.
    if (index < 0 || long(index) >= impl->Count()) throw std::out_of_range("parameter position");
    CVXPARAMETER param;
    param.m_impl.Adopt(impl->Item(index));
    return param;
}

CVXPARAMETER CVXPARAMETERS::operator[](const char* name) const
{
    CPARAMETERSIMPL* impl = Bound();
    CVXPARAMETER param;
    param.m_impl.Adopt(impl->Item(name ? name : ""));
    return param;
}

long CVXPARAMETERS::Count() const
{
    CPARAMETERSIMPL* impl = m_impl.Get();
    if (!impl) return VXERR_NOTOPEN;
    long n = 0;
    Swallow([&] { n = impl->Count(); });
    return n;
}

void CVXPARAMETERS::Append(const CVXPARAMETER& param)
{
    CPARAMETERSIMPL* impl = Bound();
    // A collection holds bound parameters only.
    if (CPARAMETERIMPL* p = param.GetImplementation()) Swallow([&] { impl->Append(p); });
}

void CVXPARAMETERS::Delete(short index)
{
    CPARAMETERSIMPL* impl = Bound();
    Swallow([&] {
        if (index >= 0 && long(index) < impl->Count()) impl->Delete(index);
    });
}

} // namespace VodexSQL
