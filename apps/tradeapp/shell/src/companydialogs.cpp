// The file dialogs of the company file: a new file named with its size,
// an existing file chosen and opened.
#include <cstring>

#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/files/filedlg.h"
#include "tradeshell/company.h"
#include "tradestate/installation.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr short kExistsTable = 2100;

void DefaultPath(char* out)
{
    char name[kResTextSize + 1] = {}, folder[kFileDlgPath] = {};
    ResGetString(IDS_COMPANYFILENAME, name);
    GetCurrentDirectoryA(sizeof folder, folder);
    FileMakePath(folder, name, out);
}

} // namespace

int AskNewCompanyFileName(int withSize, char* path, int32_t* sizeKb) noexcept
{
    char title[kResTextSize + 1] = {}, filter[kResTextSize + 1] = {};
    ResGetString(IDS_NEWCOMPANYTITLE, title);
    ResGetString(IDS_COMPANYFILTER, filter);
    SAVEDLG request = {};
    request.templateId = withSize ? 700 : 701;
    request.capacity = kCompanyMinKb;
    request.title = title;
    request.filter = filter;
    DefaultPath(request.path);
    if (FileDlgSave(&request) != 1) return 0;
    if (FileExist(request.path)) {
        char display[kFileDlgPath] = {};
        FileGetDisplayName(request.path, display);
        if (MsgShow(nullptr, MSG_CIALEXISTS, kExistsTable, display) == IDNO) return 0;
    }
    std::strncpy(path, request.path, kFileDlgPath - 1);
    path[kFileDlgPath - 1] = 0;
    if (withSize && sizeKb) *sizeKb = CompanyFileSizeKb(request.capacity);
    return 1;
}

int CreateCompanyFileDialog(char* path, int initialise) noexcept
{
    int32_t size = kCompanyMinKb;
    if (!AskNewCompanyFileName(1, path, &size)) return 0;
    return CreateCommercialFile(path, static_cast<uint32_t>(size) * 1024, initialise);
}

int OpenCompanyFileDialog() noexcept
{
    char title[kResTextSize + 1] = {}, filter[kResTextSize + 1] = {};
    ResGetString(IDS_OPENCOMPANYTITLE, title);
    ResGetString(IDS_COMPANYFILTER, filter);
    OPENDLG request = {};
    request.title = title;
    request.filter = filter;
    DefaultPath(request.path);
    if (FileDlgOpen(&request) != 1) return 0;
    return OpenCompanyFile(request.path, CompanyOpenMode(InstallationFlags, false), nullptr, nullptr, 1);
}
