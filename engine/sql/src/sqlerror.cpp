// Server errors to engine codes, and statement texts from the resources.
#include "vodex/sql/sqlerror.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexRel {

short TranslateSqlError(CADOCONNECTION& connection, short code, const SQLERRORSINK& sink)
{
    if (code == 0) return 0;
    CADOERRORS errors = connection.GetErrors();
    long count = GetCollectionCount(errors);
    if (count == 0) FailOSErr(code);
    int32_t native = 0;
    FailOSErr(errors.GetItem(0).GetNativeError(&native));
    switch (native) {
    case 80000:
        GXCore::ThrowFail(VXERR_NOTLOCKED);
    case 80001:
        GXCore::ThrowFail(VXERR_INUSE);
    case 80002:
        GXCore::ThrowFail(VXERR_DELETEREFUSED);
    case 80003:
        GXCore::ThrowFail(VXERR_INUSE2);
    case 80004:
        GXCore::ThrowFail(VXERR_INUSESQL);
    case 80005:
        GXCore::ThrowFail(VXERR_NOMEMORY);
    case 80008:
        return VXERR_WAITLOCKS;
    case 80010:
        GXCore::ThrowFail(VXERR_FILEINUSE);
    case 80011:
        GXCore::ThrowFail(VXERR_INDEXMODIFIED);
    case ADO_NATIVE_DEADLOCK:
        return static_cast<short>(ADO_NATIVE_DEADLOCK);
    default:
        break;
    }
    std::vector<std::string> texts;
    for (long i = 0; i < count; ++i) {
        char text[512];
        FailOSErr(errors.GetItem(static_cast<short>(i)).GetDescription(text, sizeof text, 511));
        texts.push_back(text);
    }
    errors = CADOERRORS();
    if (sink)
        for (const std::string& t : texts) sink(t.c_str());
    GXCore::ThrowFail(VXERR_SQL);
}

HMODULE SqlTextModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&SqlTextModule), &module);
    return module;
}

void FormatStatementV(char* statement, short number, va_list args)
{
    std::unique_ptr<char[]> text(new (std::nothrow) char[SQL_STATEMENT_SIZE]);
    FailNull(text.get());
    int n = LoadStringA(SqlTextModule(), static_cast<UINT>(static_cast<unsigned short>(number)), text.get(),
                        static_cast<int>(SQL_STATEMENT_SIZE));
    if (n <= 0) GXCore::ThrowFail(VXERR_NORESOURCE);
    // The statement must fit the buffer: a longer one is refused, never cut
    // (a cut statement would run another text) nor written past the end.
    int written = std::vsnprintf(statement, SQL_STATEMENT_SIZE, text.get(), args);
    if (written < 0 || static_cast<size_t>(written) >= SQL_STATEMENT_SIZE) {
        statement[0] = 0;
        GXCore::ThrowFail(VXERR_STRINGTOOLONG);
    }
}

void FormatStatement(char* statement, short number, ...)
{
    va_list args;
    va_start(args, number);
    struct END {
        va_list& a;
        ~END() { va_end(a); }
    } end{args};
    FormatStatementV(statement, number, args);
}

} // namespace VodexCore::VodexRel
