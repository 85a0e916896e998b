// Workspace requests of the main window: the application's block (the two
// databases' paths), the reopening of the databases it names, and the
// reopening of each saved screen.
//
// Screens whose opening services belong to later parts of the program are
// reopened only when their window kind is registered: the generic
// creation or opening by window number; the family state words stay the
// screens' own to restore once they exist.
#include "gxtk/settings/workspace.h"

#include <cstring>

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/base/message.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/db/rights/rightswindow.h"
#include "gxtk/db/search/search.h"
#include "gxtk/db/sysinfo/sysconf.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradeshell/registry.h"
#include "tradeshell/workspace.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr uint16_t kReportRequest = 2224, kReportOpen = 2235;

short Mode()
{
    return CompanyOpenMode(InstallationFlags, false);
}

void FullPath(const char* in, char* out)
{
    char engine[260] = {};
    std::memcpy(engine, in, strnlen(in, sizeof engine - 1));
    if (FileGetFullPathStr(engine, out) != 0) std::memcpy(out, engine, sizeof engine);
}

LRESULT ReopenBases(const WORKSPACEBASES& bases)
{
    CCIALDATABASEAPPL& cial = CommercialDatabase();
    CCPTADATABASEAPPL& cpta = AccountingDatabase();
    if (!cial.IsOpen() && !OpenCompanyFile(bases.commercial, Mode(), nullptr, nullptr, 1)) {
        AppCloseCompany();
        return 1;
    }
    if (!cpta.IsOpen() && bases.commercial[0] && cial.IsOpen()) {
        char full[260] = {};
        if (bases.accounting[0]) {
            FullPath(bases.accounting, full);
            if (!OpenCptaDatabase(full, Mode(), nullptr, nullptr, 1)) {
                AppCloseCompany();
                return 1;
            }
        }
        LinkCptaDatabase(full[0] ? full : nullptr);
    }
    if (!cial.IsOpen() || !cpta.IsOpen()) {
        AppCloseCompany();
        return 1;
    }
    if (!CompanyNamesMatch() && MsgShow(nullptr, MSG_BASESMISMATCH, IDMT_COMPANY) == IDNO) {
        AppCloseCompany();
        return 1;
    }
    AppOnFileOpened(1);
    return 0;
}

void FillBases(WORKSPACEBASES* bases)
{
    std::memset(bases, 0, sizeof *bases);
    tagPATHREF name = {};
    if (CommercialDatabase().IsOpen()) {
        CommercialDatabase().GetFullName(&name);
        FullPath(name.szPath, bases->commercial);
    }
    if (AccountingDatabase().IsOpen()) {
        AccountingDatabase().GetFullName(&name);
        FullPath(name.szPath, bases->accounting);
    }
}

// Rights ranges of the screens opened on a record.
struct RANGE {
    uint16_t winId, first, last;
};
const RANGE kRanges[] = {
    {2501, 5633, 5637},    {4051, 4609, 4611},    {4449, 4865, 4871}, {4701, 5889, 5890},
    {4951, 5121, 5131},    {4961, 5377, 5386},    {6910, 4944, 4945}, {8510, 12080, 12081},
    {9050, 12096, 12097},  {7801, 11777, 11778},  {9420, 4865, 4871}, {15710, 33044, 33045},
    {16020, 10241, 10243}, {16601, 10497, 10499},
};

// The screens that a saved workspace creates as new windows, and those it
// opens on their record.
const uint16_t kCreated[] = {3000, 4001, 4401, 5900, 6900, 7300, 7400, 7500, 8001, 8500, 9000, 9401, 15700};
const uint16_t kOpened[] = {4051, 6910, 7310, 7410, 7510, 8006, 8510, 9050, 15710};

template <size_t N> bool In(const uint16_t (&list)[N], uint16_t id)
{
    for (uint16_t v : list)
        if (v == id) return true;
    return false;
}

void ReopenScreen(const WORKSPACEREOPEN& w)
{
    const SCREENENTRY e{static_cast<uint16_t>(w.windowId),
                        w.templateId,
                        static_cast<uint16_t>(w.first),
                        w.second,
                        w.third,
                        w.state};
    if (e.winId != 1100 && e.winId != 1200 && e.winId != 1300 && !ProtCanRead(e.right)) return;
    for (const RANGE& r : kRanges)
        if (r.winId == e.winId && ProtAllDeniedInRange(r.first, r.last)) return;
    switch (e.winId) {
    case 1100:
        SearchOpenDialog(17000, 0, false, nullptr);
        return;
    case 1200: {
        if (e.right == 0 || !ProtCanRead(ReportTypeToCommand(static_cast<int16_t>(e.right)))) return;
        const int16_t request[2] = {static_cast<int16_t>(e.right), 0};
        SendMessageA(ModGetMainWindow(), kReportRequest, kReportOpen, reinterpret_cast<LPARAM>(request));
        return;
    }
    case 1300:
        if (ProtCanRead(33031))
            ProtOpenWindow(nullptr, IDR_CIALPROTEC, CommercialDbHandle, 43, 44, 169, 170, FALSE);
        return;
    case 1610:
        SysConfOpen();
        return;
    default:
        break;
    }
    if (!WinGetProc(static_cast<int16_t>(e.winId))) return; // a screen not built
    if (In(kCreated, e.winId) || (e.winId == 7700)) {
        WinCreate(nullptr, static_cast<int16_t>(e.winId), e.templateId, nullptr, TRUE, 0);
    } else if (In(kOpened, e.winId)) {
        int32_t key = e.param;
        WinOpen(static_cast<int16_t>(e.winId), e.templateId, reinterpret_cast<LPARAM>(&key), 4, FALSE);
    }
}

} // namespace

uint16_t ReportTypeToCommand(int16_t type) noexcept
{
    struct PAIR {
        int16_t type;
        uint16_t command;
    };
    static const PAIR kTable[] = {
        {26001, 34305}, {26002, 34306}, {26003, 34307}, {26004, 34308}, {26005, 34310},
        {26006, 34311}, {26007, 34312}, {26008, 34313}, {26025, 34315}, {26026, 34316},
        {26027, 34317}, {26028, 34319}, {26029, 34321}, {26030, 34322}, {26031, 34324},
        {26032, 34325}, {26049, 34084}, {26050, 34085}, {26051, 34082}, {26052, 34082},
        {26053, 34082}, {26055, 34082}, {26054, 34088}, {26056, 34083}, {26057, 34320},
    };
    if (type >= 26034 && type <= 26042) return static_cast<uint16_t>(36353 + (type - 26034));
    for (const PAIR& p : kTable)
        if (p.type == type) return p.command;
    return 0;
}

LRESULT OnOpenScreenRequest(WPARAM subCode, LPARAM block) noexcept
{
    switch (subCode) {
    case WSQ_APPLYBLOCK: {
        const auto* b = reinterpret_cast<const WORKSPACEBLOCK*>(block);
        if (!b || !b->data) return 1;
        return ReopenBases(*static_cast<const WORKSPACEBASES*>(b->data));
    }
    case WSQ_REOPEN:
        if (block) {
            try {
                ReopenScreen(*reinterpret_cast<const WORKSPACEREOPEN*>(block));
            } catch (...) {
                // The opening services show their own failures.
            }
        }
        return 0;
    case WSQ_BLOCKSIZE:
        return sizeof(WORKSPACEBASES);
    case WSQ_FILLBLOCK: {
        const auto* b = reinterpret_cast<const WORKSPACEBLOCK*>(block);
        if (b && b->data) FillBases(static_cast<WORKSPACEBASES*>(b->data));
        return 0;
    }
    case WSQ_SIGNATURE:
        return kWorkspaceSignature;
    case WSQ_DATAVERSION:
        return kWorkspaceDataVersion;
    default:
        return 0;
    }
}
