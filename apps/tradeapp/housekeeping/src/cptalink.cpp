// The link between the two databases of a company ("CPTA" in the
// commercial file, "CIAL" in the accounting file), and the command that
// gives the open company its accounting file.
#include <cstring>

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/files/filedlg.h"
#include "tradehk/cptadatabase.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr uint32_t kLinkCpta = 0x43505441; // "CPTA"
constexpr uint32_t kLinkCial = 0x4349414C; // "CIAL"

} // namespace

void LinkCptaDatabase(const char* path) noexcept
{
    CCIALDATABASEAPPL& cial = CommercialDatabase();
    CCPTADATABASEAPPL& cpta = AccountingDatabase();
    const bool set = path && !FilePathIsNull(path) && *path;
    try {
        if (set) {
            tagPATHREF ref = {};
            std::strncpy(ref.szPath, path, sizeof ref.szPath - 1);
            if (cial.IsOpen()) cial.SetLink(kLinkCpta, &ref);
            if (cpta.IsOpen() && cial.IsOpen()) {
                tagPATHREF full = {};
                cial.GetFullName(&full);
                cpta.SetLink(kLinkCial, &full);
            }
        } else {
            if (cial.IsOpen()) cial.SetLink(kLinkCpta, nullptr);
            if (cpta.IsOpen()) cpta.SetLink(kLinkCial, nullptr);
        }
    } catch (...) {
        // A link that cannot be written only costs the next opening a choice.
    }
}

int GetLinkedCptaPath(char* path) noexcept
{
    char local[kFileDlgPath];
    char* out = path ? path : local;
    std::memset(out, 0, kFileDlgPath);
    try {
        CCIALDATABASEAPPL& cial = CommercialDatabase();
        tagPATHREF ref = {};
        if (cial.IsOpen() && cial.GetLink(kLinkCpta, &ref) && ref.szPath[0] && FileExist(ref.szPath)) {
            std::memcpy(out, ref.szPath, kFileDlgPath - 1);
            return 1;
        }
    } catch (...) {
    }
    std::memset(out, 0, kFileDlgPath);
    return 0;
}

int ChooseCptaDatabase(int* created) noexcept
{
    if (created) *created = 0;
    char path[kFileDlgPath] = {};
    try {
        if (!GetLinkedCptaPath(path)) {
            char title[kResTextSize + 1] = {}, name[kResTextSize + 1] = {}, filter[kResTextSize + 1] = {};
            ResGetString(IDS_CPTACHOOSETITLE, title);
            ResGetIndString(nullptr, IDSL_CPTAFILES, 7, name);
            ResGetIndString(nullptr, IDSL_CPTAFILES, 9, filter);
            OPENDLG request = {};
            request.templateId = 703;
            request.title = title;
            request.filter = filter;
            FileMakePath("", name, request.path);
            const int result = FileDlgOpen(&request);
            if (result == 702) {
                int32_t size = 0;
                if (!CptaFileDlgSave(0, 1, path, &size)) return 0;
                if (created) *created = 1;
                if (!CreateCptaDatabase(path, size, 1, nullptr)) return 0;
            } else if (result == 1) {
                std::memcpy(path, request.path, sizeof path - 1);
            } else {
                return 0;
            }
        }
        if (!OpenCptaDatabase(path, CompanyOpenMode(InstallationFlags, false), nullptr, nullptr, 1)) return 0;
        LinkCptaDatabase(path);
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        LinkCptaDatabase(nullptr);
        if (f.GetErreur() != 1 && f.GetMsg() != 0) MsgShow(nullptr, f.GetMsg(), IDMT_CPTA);
    }
    return 0;
}
