// The company file, the preferences, the workspace and the status bar as
// the module, the main window and the commands reach them (shellhooks.h).
#include "tradeshell/companyhooks.h"

#include <cstring>

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/settings/workspace.h"
#include "gxtk/toolkit.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/commandline.h"
#include "tradeshell/company.h"
#include "tradeshell/prefs.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/statusbar.h"
#include "tradeshell/workspace.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "tradestate/userprefs.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr unsigned short IDS_WORKSPACEFILE = 2200;

void NewCompanyFile()
{
    // The assisted new-company wizard belongs to the housekeeping tools'
    // later screens: the plain creation runs whatever the preference.
    if (!AppCloseCompany()) return;
    char path[260] = {};
    if (!CreateCompanyFileDialog(path, 1)) return;
    if (!OpenCompanyFile(path, CompanyOpenMode(InstallationFlags, false), nullptr, nullptr, 1) ||
        !ChooseCptaDatabase(nullptr)) {
        CloseCommercialBase();
        CloseCptaDatabase();
        FileDelete(path);
        AppOnFileOpened(0);
        return;
    }
    SyncCompanyName();
    AppOnFileOpened(1);
}

void OpenCompanyFileCommand()
{
    if (!AppCloseCompany()) return;
    int created = 0;
    if (!OpenCompanyFileDialog() || !ChooseCptaDatabase(&created) ||
        (!created && !CompanyNamesMatch() && MsgShow(nullptr, MSG_BASESMISMATCH, IDMT_COMPANY) == IDNO)) {
        AppCloseCompany();
        return;
    }
    AppOnFileOpened(1);
}

bool CloseCompany()
{
    return AppCloseCompany() != 0;
}

void LoadPreferences()
{
    PrefLoadAll();
    std::memcpy(CurrentUserName, UserPrefs.cialLoginName, sizeof CurrentUserName - 1);
}

void SavePreferences()
{
    std::memcpy(UserPrefs.cialLoginName, CurrentUserName, PREF_TEXT_SIZE - 1);
    PrefSaveAll();
}

void PreferencesDialog()
{
    PrefDialogOpen();
}

void VracChanged(short base, short record, const void*)
{
    try {
        if (CommercialDatabase().IsOpen() && base == CommercialDbHandle) {
            RefreshCommercialParameter(CommercialDatabase(), record);
            ApplyColumnLimits();
            switch (record) {
            case 8:
                EnableNewDocCommands(0);
                break;
            case 9:
                EnableNewDocCommands(1);
                break;
            case 10:
                EnableNewDocCommands(2);
                break;
            case 44:
                EnableNewDocCommands(4);
                break;
            default:
                break;
            }
        } else if (AccountingDatabase().IsOpen() && base == AccountingDbHandle) {
            RefreshAccountingParameter(AccountingDatabase(), record);
        }
    } catch (...) {
        // The copy keeps its last image until the next change.
    }
}

void OpenCommandLine(const FILELIST* files)
{
    OnOpenPassedFiles(files);
}

void WriteWorkspace()
{
    char folder[260] = {}, name[kResTextSize + 1] = {}, path[520] = {};
    if (FileGetPrefPath(folder) != 0) return;
    ResGetString(IDS_WORKSPACEFILE, name);
    if (!name[0]) return;
    FileMakePath(folder, name, path);
    WorkspaceSave(path);
}

void LayoutStatusBar(HWND main)
{
    StatusSetParts(main);
}

void SetCountText(const char* text)
{
    HWND target = ModGetStatusBar();
    if (!target) target = ModGetMainWindow();
    if (target) SendMessageA(target, 0x0401 /* SB_SETTEXTA */, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void SetRecordDisplay(LRESULT answer)
{
    StatusSetScreenIcon(static_cast<int>(answer));
}

LRESULT WorkspaceRequest(WPARAM subCode, LPARAM block)
{
    return OnOpenScreenRequest(subCode, block);
}

} // namespace

void InstallCompanyHooks() noexcept
{
    SHELLHOOKS h{};
    h.newCompanyFile = NewCompanyFile;
    h.openCompanyFile = OpenCompanyFileCommand;
    h.closeCompany = CloseCompany;
    h.loadPreferences = LoadPreferences;
    h.savePreferences = SavePreferences;
    h.preferencesDialog = PreferencesDialog;
    h.vracChanged = VracChanged;
    h.openCommandLine = OpenCommandLine;
    h.writeWorkspace = WriteWorkspace;
    h.layoutStatusBar = LayoutStatusBar;
    h.setCountText = SetCountText;
    h.setRecordDisplay = SetRecordDisplay;
    h.workspaceRequest = WorkspaceRequest;
    ShellSetHooks(h);
}
