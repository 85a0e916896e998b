// Opening the files passed to the main window: a workspace, the company's
// databases, saved reports and a structure file; options "-u", "-p", "-i"
// and "-t".
//
// Reports are opened and run by the report launching, and a scheduled
// communication by the communication runner, both parts that this program
// does not carry yet: their files are classified and then left alone.
#include "tradeshell/commandline.h"

#include <cctype>
#include <cstring>

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/search/search.h"
#include "gxtk/settings/workspace.h"
#include "gxtk/toolkit.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradeshell/winops.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "vodex/files/vxfile.h"

namespace {

bool StartsWith(const std::string& s, const char* option)
{
    return s.size() >= 2 && std::tolower(static_cast<unsigned char>(s[0])) == option[0] &&
           std::tolower(static_cast<unsigned char>(s[1])) == option[1];
}

bool SameNoCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Text(unsigned short id)
{
    char b[kResTextSize + 1] = {};
    return ResGetString(id, b);
}

std::string Item(unsigned short list, unsigned short item)
{
    char b[kResTextSize + 1] = {};
    return ResGetIndString(nullptr, list, item, b);
}

short Mode()
{
    return CompanyOpenMode(InstallationFlags, false);
}

void OpenBases(const PASSEDFILES& f)
{
    const char* user = f.user.empty() ? nullptr : f.user.c_str();
    const char* password = f.password.empty() ? nullptr : f.password.c_str();
    const int interactive = f.scheduled ? 0 : 1;
    if (!f.commercial.empty()) {
        if (!OpenCompanyFile(f.commercial.c_str(), Mode(), user, password, interactive)) Fail(1, 0);
    } else if (!OpenCompanyFileDialog()) {
        Fail(1, 0);
    }
    if (!f.accounting.empty()) {
        char full[260] = {};
        if (FileGetFullPathStr(f.accounting.c_str(), full) != 0)
            std::strncpy(full, f.accounting.c_str(), 259);
        LinkCptaDatabase(full);
        if (!OpenCptaDatabase(full, Mode(), user, password, interactive)) Fail(1, 0);
        if (!CompanyNamesMatch() && MsgShow(nullptr, MSG_BASESMISMATCH, IDMT_COMPANY) == IDNO) Fail(1, 0);
    } else {
        if (!ChooseCptaDatabase(nullptr)) Fail(1, 0);
        if (!CompanyNamesMatch() && MsgShow(nullptr, MSG_BASESMISMATCH, IDMT_COMPANY) == IDNO) Fail(1, 0);
    }
    AppOnFileOpened(1);
}

} // namespace

PASSEDFILES ClassifyPassedFiles(const std::vector<std::string>& args, const char* workspaceExt,
                                const char* cialExt, const char* cptaExt, const char* reportExt,
                                const char* structureExt)
{
    PASSEDFILES f;
    bool classify = true, run = false;
    for (const std::string& a : args) {
        if (StartsWith(a, "-u")) {
            f.user = a.substr(2);
            classify = false;
            continue;
        }
        if (StartsWith(a, "-p")) {
            f.password = a.substr(2);
            classify = false;
            continue;
        }
        if (StartsWith(a, "-i")) {
            run = true;
            classify = true;
            const std::string report = a.substr(2);
            if (!report.empty()) f.reportsToRun.push_back(report);
            continue;
        }
        if (StartsWith(a, "-t")) {
            f.scheduled = true;
            const std::string digits = a.substr(2);
            bool all = !digits.empty();
            for (char c : digits) all = all && std::isdigit(static_cast<unsigned char>(c));
            f.entry = all ? std::strtol(digits.c_str(), nullptr, 10) : 0;
            continue;
        }
        if (!classify) continue;
        const size_t dot = a.rfind('.');
        if (dot == std::string::npos) continue;
        const std::string ext = a.substr(dot);
        if (SameNoCase(ext, workspaceExt))
            f.workspace = a;
        else if (SameNoCase(ext, cialExt))
            f.commercial = a;
        else if (SameNoCase(ext, cptaExt))
            f.accounting = a;
        else if (SameNoCase(ext.substr(1), reportExt))
            (run ? f.reportsToRun : f.reportsToOpen).push_back(a);
        else if (SameNoCase(ext.substr(1), structureExt))
            f.structure = a;
    }
    return f;
}

void OnOpenPassedFiles(const FILELIST* files) noexcept
{
    if (!files || AppHasOtherTopWindows()) return;
    try {
        std::vector<std::string> args;
        for (long i = 0, n = HdlArrayCount(files->files); i < n && i < files->count; ++i) {
            char path[FILELIST_PATH + 1] = {};
            if (HdlArrayGet(files->files, i, path) == 0) args.emplace_back(path);
        }
        PASSEDFILES f = ClassifyPassedFiles(args, Text(IDS_EXTWORKSPACE).c_str(), Text(IDS_EXTCIAL).c_str(),
                                            Text(IDS_EXTCPTA).c_str(), Item(IDSL_REPORTEXT, 1).c_str(),
                                            Item(IDSL_STRUCTUREEXT, 5).c_str());
        if (!f.workspace.empty() && !CommercialDatabase().IsOpen()) WorkspaceRestore(f.workspace.c_str());
        if ((!f.commercial.empty() || !f.accounting.empty()) && !CommercialDatabase().IsOpen()) OpenBases(f);
        if (CommercialDatabase().IsOpen() && !f.structure.empty())
            SearchOpenFromFile(17000, f.structure.c_str());
    } catch (const GXCore::FAILINFO& fail) {
        AppCloseCompany();
        if (fail.GetErreur() != 1 && fail.GetMsg() != 0) MsgShow(nullptr, fail.GetMsg(), IDMT_COMPANY);
    } catch (...) {
        AppCloseCompany();
    }
}
