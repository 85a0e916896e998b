// Command and connection handles of the SQL object API, and the routing of a
// base's connection to its back-end.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "vodex/core/implmanager.h"
#include "vodex/core/vodex.h"
#include "vodex/intf/sql.h"

namespace VodexSQL {

using namespace GXCore::ErrCodes;

using namespace VodexCore::VodexRel;

// ---- CVXCOMMAND -----------------------------------------------------------------

CVXCOMMAND::~CVXCOMMAND() {}

CCOMMANDIMPL* CVXCOMMAND::Bound() const
{
    if (!m_impl.Get()) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return m_impl.Get();
}

void CVXCOMMAND::SetText(const char* text)
{
    Bound()->SetText(text ? text : "");
}

void CVXCOMMAND::SetText(HINSTANCE module, unsigned short number, ...)
{
    CCOMMANDIMPL* impl = Bound();
    std::unique_ptr<char[]> block(new (std::nothrow) char[VXSQL_TEXTBLOCK]());
    if (!block) Fail(GXERR_NOMEMORY, GXERR_NOMEMORY);
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(number), "SQLSTR");
    HGLOBAL loaded = res ? LoadResource(module, res) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data) Fail(GXERR_NOMEMORY, GXERR_NOMEMORY);
    // The resource need not end with its NUL inside: copy it out bounded.
    const std::string format(data, strnlen(data, SizeofResource(module, res)));
    va_list args;
    va_start(args, number);
    vsnprintf(block.get(), VXSQL_TEXTBLOCK, format.c_str(), args);
    va_end(args);
    block[VXSQL_TEXTBLOCK - 1] = 0;
    impl->SetText(block.get());
}

const char* CVXCOMMAND::GetText()
{
    return Bound()->GetText();
}

// The implementation hands back a recordset with one reference for us; the
// caller's handle ends up holding the only one.
template <class F> void CVXCOMMAND::Execute(CVXRECORDSET* recordset, F&& run)
{
    CCOMMANDIMPL* impl = Bound();
    if (!recordset) {
        run(impl, nullptr);
        return;
    }
    CRECORDSETIMPL* rows = nullptr;
    run(impl, &rows);
    recordset->m_impl.Adopt(rows);
}

void CVXCOMMAND::ExecuteRequete(CVXRECORDSET* recordset)
{
    Execute(recordset, [](CCOMMANDIMPL* impl, CRECORDSETIMPL** rows) { impl->ExecuteRequete(rows); });
}

void CVXCOMMAND::ExecuteProcedure(CVXRECORDSET* recordset)
{
    Execute(recordset, [](CCOMMANDIMPL* impl, CRECORDSETIMPL** rows) { impl->ExecuteProcedure(rows); });
}

CVXPARAMETERS CVXCOMMAND::GetParameters()
{
    CVXPARAMETERS params;
    params.m_impl.Adopt(Bound()->GetParameters());
    return params;
}

CVXPARAMETER CVXCOMMAND::Made(CPARAMETERIMPL* impl)
{
    CVXPARAMETER param;
    param.m_impl.Adopt(impl);
    return param;
}

CVXPARAMETER CVXCOMMAND::CreateParameter(const char* value, const char* name)
{
    return Made(Bound()->CreateParameter(value ? value : "", name ? name : ""));
}
CVXPARAMETER CVXCOMMAND::CreateParameter(short value, const char* name)
{
    return Made(Bound()->CreateParameter(value, name ? name : ""));
}
CVXPARAMETER CVXCOMMAND::CreateParameter(long value, const char* name)
{
    return Made(Bound()->CreateParameter(value, name ? name : ""));
}
CVXPARAMETER CVXCOMMAND::CreateParameter(double value, const char* name)
{
    return Made(Bound()->CreateParameter(value, name ? name : ""));
}
CVXPARAMETER CVXCOMMAND::CreateParameter(unsigned short value, const char* name)
{
    return Made(Bound()->CreateParameter(value, name ? name : ""));
}
CVXPARAMETER CVXCOMMAND::CreateParameter(GXTIME value, const char* name)
{
    return Made(Bound()->CreateParameter(value, name ? name : ""));
}
CVXPARAMETER CVXCOMMAND::CreateParameterLDate(long value, const char* name)
{
    return Made(Bound()->CreateParameterLDate(value, name ? name : ""));
}
CVXPARAMETER CVXCOMMAND::CreateOutParameter(short type, short size, const char* name)
{
    return Made(Bound()->CreateOutParameter(type, size, name ? name : ""));
}

void CVXCOMMAND::Append(CPARAMETERIMPL* impl)
{
    CVXPARAMETER param = Made(impl);
    GetParameters().Append(param);
}

void CVXCOMMAND::AddParameter(const char* value, const char* name)
{
    AddParameter(CreateParameter(value, name));
}
void CVXCOMMAND::AddParameter(short value, const char* name)
{
    AddParameter(CreateParameter(value, name));
}
void CVXCOMMAND::AddParameter(long value, const char* name)
{
    AddParameter(CreateParameter(value, name));
}
void CVXCOMMAND::AddParameter(double value, const char* name)
{
    AddParameter(CreateParameter(value, name));
}
void CVXCOMMAND::AddParameter(unsigned short value, const char* name)
{
    AddParameter(CreateParameter(value, name));
}
void CVXCOMMAND::AddParameter(GXTIME value, const char* name)
{
    AddParameter(CreateParameter(value, name));
}
void CVXCOMMAND::AddParameterLDate(long value, const char* name)
{
    AddParameter(CreateParameterLDate(value, name));
}
void CVXCOMMAND::AddParameter(const CVXPARAMETER& param)
{
    GetParameters().Append(param);
}

void CVXCOMMAND::SetTagEnable(const char* tag, int enable)
{
    Bound()->SetTagEnable(tag ? tag : "", enable);
}

int CVXCOMMAND::IsTagEnable(const char* tag)
{
    return Bound()->IsTagEnable(tag ? tag : "");
}

int CVXCOMMAND::IsOrdered()
{
    return Bound()->IsOrdered();
}

// ---- CVXCONNECTION --------------------------------------------------------------

CVXCONNECTION::~CVXCONNECTION() {}

VodexCore::CCONNECTIONIMPL* CVXCONNECTION::Bound() const
{
    if (!m_impl.Get()) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return m_impl.Get();
}

CVXCOMMAND CVXCONNECTION::CreateCommand()
{
    CVXCOMMAND cmd;
    cmd.m_impl.Adopt(Bound()->CreateCommand());
    return cmd;
}

CVXTRANSACTION CVXCONNECTION::CreateTransaction()
{
    CVXTRANSACTION trans;
    // Adopted: the new transaction's one reference becomes the handle's.
    trans.m_pImpl = Bound()->CreateTransaction();
    return trans;
}

void SqlBindConnection(CVXCONNECTION& connection, VodexCore::VODEXIMPLFACTORY* factory,
                       VodexCore::CVODEX* base)
{
    if (!factory) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    VodexCore::CCONNECTIONIMPL* impl = factory->NewConnection(base);
    if (!impl) Fail(GXERR_NOMEMORY, GXERR_NOMEMORY);
    connection.m_impl.Adopt(impl);
}

void SqlGetConnection(VodexCore::CVODEX* base, CVXCONNECTION& connection)
{
    if (!base) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    VodexCore::VODEXIMPLMANAGER* manager = base->GetImplManager();
    SqlBindConnection(connection, manager ? manager->GetFactory() : nullptr, base);
}

} // namespace VodexSQL
