// vodexsql.dll: the SQL back-end, linked whole from the vodexsqlcore library;
// this file only carries the DLL's module and entry.
//
// Exports the engine's loader looks for (see sqlimpl.h):
//   VodexCore::VodexRel::VodexImplSQL::VODEXIMPLMANAGER::GetInstance and its
//   plain C alias VodexImplGetInstance.
#include <windows.h>

#include "gxcore/module.h"
#include "vodex/sql/sqlimpl.h"

class CVODEXSQLMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<CVODEXSQLMODULE> {
public:
    ~CVODEXSQLMODULE() override {}
};

GXCORE_MODULE_DLLMAIN(CVODEXSQLMODULE)
