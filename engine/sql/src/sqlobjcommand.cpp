// The SQL object API's command: its text translated, its parameters bound,
// run as a query or a procedure, the output parameters read back.
#include <cstring>
#include <memory>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlobjects.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

constexpr int32_t kUseClient = 3;
constexpr int32_t kOpenStatic = 3;
constexpr int32_t kLockOptimistic = 3;

// The server type and size of an output parameter of engine type `type`.
void OutputType(short type, short size, short* adoType, int32_t* adoSize)
{
    switch (type) {
    case VXSQLTYPE_SHORT:
        *adoType = ADO_SMALLINT, *adoSize = 2;
        return;
    case VXSQLTYPE_LONG:
        *adoType = ADO_INTEGER, *adoSize = 4;
        return;
    case VXSQLTYPE_DATE:
    case VXSQLTYPE_LDATE:
        *adoType = ADO_DBTIMESTAMP, *adoSize = 8;
        return;
    case VXSQLTYPE_REAL:
        *adoType = ADO_DOUBLE, *adoSize = 8;
        return;
    case VXSQLTYPE_TEXT:
        *adoType = ADO_CHAR, *adoSize = size > 1 ? size - 1 : 0;
        return;
    case VXSQLTYPE_TIME:
        *adoType = ADO_CHAR, *adoSize = 9;
        return;
    default:
        *adoType = ADO_VARCHAR, *adoSize = size;
        return;
    }
}

void BindInput(CADOCOMMAND& command, CPARAMETERSQLIMPL& p, CADOPARAMETER& out)
{
    char name[255];
    p.GetName(name);
    switch (p.GetType()) {
    case VXSQLTYPE_SHORT: {
        short v = 0;
        p.GetValue(&v);
        command.CreateShortParameter(v, out, name);
        return;
    }
    case VXSQLTYPE_LONG: {
        long v = 0;
        p.GetValue(&v);
        command.CreateLongParameter(v, out, name);
        return;
    }
    case VXSQLTYPE_DATE: {
        unsigned short v = 0;
        p.GetValue(&v);
        command.CreateDateParameter(v, out, name);
        return;
    }
    case VXSQLTYPE_REAL: {
        double v = 0;
        p.GetValue(&v);
        command.CreateDoubleParameter(v, out, name);
        return;
    }
    case VXSQLTYPE_TEXT: {
        std::unique_ptr<char[]> text(new char[size_t(p.GetSize()) + 1]());
        p.GetValue(text.get());
        command.CreateTextParameter(text.get(), out, name);
        return;
    }
    case VXSQLTYPE_LDATE: {
        long v = 0;
        p.GetValueLDate(&v);
        command.CreateLongDateParameter(v, out, name);
        return;
    }
    case VXSQLTYPE_TIME: {
        GXTIME v{};
        p.GetValue(&v);
        command.CreateTripleParameter(&v, out, name);
        return;
    }
    default:
        // A type the command has no value form for.
        Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    }
}

// Writes what the server answered into an output parameter, through the
// typed reads of a parameter or a column (both give 0 or "" for NULL). A
// text is cut to the parameter's block.
template <class SOURCE> void ReadBack(SOURCE& from, CPARAMETERSQLIMPL& p)
{
    switch (p.GetType()) {
    case VXSQLTYPE_SHORT: {
        short v = 0;
        from.GetShort(&v);
        p.SetValue(v);
        return;
    }
    case VXSQLTYPE_LONG: {
        int32_t v = 0;
        from.GetLong(&v);
        p.SetValue(long(v));
        return;
    }
    case VXSQLTYPE_DATE: {
        unsigned short v = 0;
        from.GetPackedDate(&v);
        p.SetValue(v);
        return;
    }
    case VXSQLTYPE_REAL: {
        double v = 0;
        from.GetDouble(&v);
        p.SetValue(v);
        return;
    }
    case VXSQLTYPE_TEXT: {
        const size_t size = size_t(p.GetSize() > 0 ? p.GetSize() : 1);
        std::unique_ptr<char[]> text(new char[size]());
        from.GetText(text.get(), size);
        p.SetValue(text.get());
        return;
    }
    case VXSQLTYPE_LDATE: {
        int32_t v = 0;
        from.GetLongDate(&v);
        p.SetValueLDate(long(v));
        return;
    }
    case VXSQLTYPE_TIME: {
        GXTIME v{};
        from.GetTriple(&v);
        p.SetValue(v);
        return;
    }
    default:
        return; // other types keep their value
    }
}

struct OUTPUTBIND {
    CADOPARAMETER ado;
    CPARAMETERSQLIMPL* param;
};

} // namespace

CCOMMANDSQLIMPL::CCOMMANDSQLIMPL(CVXSQL* base, const CADOCOMMAND& command)
    : m_base(base), m_command(command), m_params(new CPARAMETERSSQLIMPL)
{
}

CCOMMANDSQLIMPL::~CCOMMANDSQLIMPL()
{
    m_params->Release();
}

CPARAMETERSIMPL* CCOMMANDSQLIMPL::GetParameters()
{
    m_params->AddRef();
    return m_params;
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateParameter(GXTIME value, const char* name)
{
    return new CPARAMETERSQLIMPL(VXSQLTYPE_TIME, VXSQLDIR_INPUT, 6, &value, name);
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateParameter(unsigned short value, const char* name)
{
    return new CPARAMETERSQLIMPL(VXSQLTYPE_DATE, VXSQLDIR_INPUT, 2, &value, name);
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateParameter(double value, const char* name)
{
    return new CPARAMETERSQLIMPL(VXSQLTYPE_REAL, VXSQLDIR_INPUT, 8, &value, name);
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateParameter(long value, const char* name)
{
    return new CPARAMETERSQLIMPL(VXSQLTYPE_LONG, VXSQLDIR_INPUT, 4, &value, name);
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateParameter(short value, const char* name)
{
    return new CPARAMETERSQLIMPL(VXSQLTYPE_SHORT, VXSQLDIR_INPUT, 2, &value, name);
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateParameter(const char* value, const char* name)
{
    if (!value) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    const size_t len = std::strlen(value);
    if (len + 1 > 0x7FFF) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    return new CPARAMETERSQLIMPL(VXSQLTYPE_TEXT, VXSQLDIR_INPUT, short(len + 1), value, name);
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateParameterLDate(long value, const char* name)
{
    return new CPARAMETERSQLIMPL(VXSQLTYPE_LDATE, VXSQLDIR_INPUT, 4, &value, name);
}

CPARAMETERIMPL* CCOMMANDSQLIMPL::CreateOutParameter(short type, short size, const char* name)
{
    return new CPARAMETERSQLIMPL(type, VXSQLDIR_OUTPUT, size, nullptr, name);
}

void CCOMMANDSQLIMPL::ExecuteProcedure(CRECORDSETIMPL** recordset)
{
    Execute(true, recordset);
}

void CCOMMANDSQLIMPL::ExecuteRequete(CRECORDSETIMPL** recordset)
{
    Execute(false, recordset);
}

// A procedure is a server function whose OUT columns come as its first
// row; a text has no output markers here. Either way the output parameters
// take the columns of the first row, in the order they were bound.
void CCOMMANDSQLIMPL::Execute(bool procedure, CRECORDSETIMPL** recordset)
{
    const short kind = procedure ? ADO_KIND_PROCEDURE : ADO_KIND_TEXT;
    m_command.SetKind(kind);
    CADOPARAMETERS adoParams = m_command.GetParameters();
    for (long i = adoParams.Count() - 1; i >= 0; i--) adoParams.Delete(short(i));

    m_ordered = 0;
    VodexSQL::SQLBUILD build;
    VodexSQL::SqlBuildCommand(m_text.c_str(), m_tags, m_params, &build);
    m_ordered = build.ordered;

    std::vector<OUTPUTBIND> outputs;
    for (long index : build.binds) {
        CPARAMETERSQLIMPL* p = m_params->At(size_t(index));
        CADOPARAMETER ado;
        if (p->GetDirection() == VXSQLDIR_OUTPUT) {
            char name[255];
            p->GetName(name);
            short adoType = 0;
            int32_t adoSize = 0;
            OutputType(p->GetType(), p->GetSize(), &adoType, &adoSize);
            m_command.CreateOutParameter(adoType, adoSize, ado, name);
            outputs.push_back({ado, p});
        } else {
            BindInput(m_command, *p, ado);
        }
        adoParams.Append(ado);
    }
    m_command.SetText(build.sql.c_str());

    CADORECORDSET rows;
    const bool withRows = recordset || (!procedure && !outputs.empty());
    if (withRows) {
        rows.Create();
        rows.SetCursorLocation(kUseClient);
        m_base->Translate(rows.OpenCommand(m_command, kOpenStatic, kLockOptimistic, 0));
        if (!outputs.empty() && !rows.IsEOF()) {
            CADOFIELDS fields = rows.GetFields();
            for (size_t i = 0; i < outputs.size() && long(i) < fields.Count(); i++) {
                CADOFIELD column = fields.GetItem(short(i));
                ReadBack(column, *outputs[i].param);
            }
        }
    } else {
        m_base->Translate(m_command.Execute(kind));
        for (OUTPUTBIND& o : outputs) ReadBack(o.ado, *o.param);
    }
    if (recordset) *recordset = new CRECORDSETSQLIMPL(rows);
}

} // namespace VodexCore::VodexRel
