// The file dialogs answered by the watcher: the save dialog's capacity
// field kept within its bounds, the open dialog ended by its template's
// own button; filters and extensions.
#include <string>

#include <windows.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"

namespace {

struct DialogSeen {
    std::string capacityShown;
    LPARAM startParam = 0, propParam = 0;
    int destroyed = 0;
};
DialogSeen Seen;

LRESULT SaveCallbackWork(HWND tw, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        char text[16] = "";
        GetDlgItemTextA(tw, IDC_FILECAPACITY, text, sizeof text);
        Seen.capacityShown = text;
        Seen.startParam = lp;
        Seen.propParam = DlgGetParam(tw);
        SetDlgItemTextA(tw, IDC_FILECAPACITY, "5000000"); // what a user types
    }
    if (msg == WM_DESTROY) ++Seen.destroyed;
    return 0;
}

LRESULT CALLBACK SaveCallback(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SaveCallback", LRESULT(0), [&] { return SaveCallbackWork(w, msg, wp, lp); });
}

std::string TempFolder()
{
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    return tmp;
}

using FileDialogs = ToolkitTest;

} // namespace

TEST_F(FileDialogs, SaveKeepsTheCapacityWithinItsBounds)
{
    Seen = DialogSeen{};
    SAVEDLG r{};
    r.callback = SaveCallback;
    r.userParam = 4242;
    strcpy(r.path, "essai.gxb");
    DeleteFileA((TempFolder() + "essai.gxb").c_str());
    strcpy(r.initialFolder, TempFolder().c_str());
    r.title = "Enregistrer la base";
    r.filterName = "Base";
    boxes.Expect("Enregistrer la base", IDOK);
    EXPECT_EQ(1, FileDlgSave(&r));
    EXPECT_EQ(IDD_FILESAVE, r.templateId);
    EXPECT_EQ(GetModuleHandleA(nullptr), r.module);
    EXPECT_EQ("200", Seen.capacityShown); // 0 shows the least
    EXPECT_EQ(4242, Seen.startParam);
    EXPECT_EQ(4242, Seen.propParam);
    EXPECT_EQ(1, Seen.destroyed);
    EXPECT_EQ(kCapacityMax, r.capacity);
    std::string path = r.path;
    EXPECT_EQ("essai.gxb", path.substr(path.size() - 9));
}

TEST_F(FileDialogs, OpenEndsWithItsTemplateButton)
{
    OPENDLG r{};
    r.templateId = IDD_FILEOPENNEW;
    r.title = "Ouvrir un dossier";
    r.filter = "Dossiers (*.gxd)^*.gxd^Tous les fichiers (*.*)^*.*^";
    strcpy(r.path, "avant.gxd");
    boxes.Expect("Ouvrir un dossier", IDC_FILENEW);
    EXPECT_EQ(IDC_FILENEW, FileDlgOpen(&r));
    EXPECT_STREQ("avant.gxd", r.path); // nothing chosen
}

TEST_F(FileDialogs, CancelIsTwo)
{
    OPENDLG r{};
    r.title = "Ouvrir";
    boxes.Expect("Ouvrir", IDCANCEL);
    EXPECT_EQ(2, FileDlgOpen(&r));
    EXPECT_EQ(IDD_FILEOPEN, r.templateId);
}

TEST(FileFilters, ExtensionsAndLists)
{
    struct {
        const char* name;
        const char* ext;
    } cases[] = {
        {"essai.txt", "txt"}, {"essai.gxbase", ""}, {"C:\\a.b\\essai", ""}, {"*.*", ""},
        {"essai.t?t", ""},    {"essai", ""},        {"a.b.c", "c"},         {"x.", ""},
    };
    char out[kFileDlgPath];
    for (const auto& c : cases) EXPECT_STREQ(c.ext, FileGetSimpleExt(c.name, out)) << c.name;

    const char* filter = "Textes (*.txt)^*.txt^Tous (*.*)^*.*^";
    EXPECT_STREQ("txt", FileFilterExt(out, filter, 0));
    EXPECT_STREQ("", FileFilterExt(out, filter, 1));
    EXPECT_STREQ("", FileFilterExt(out, filter, 2));

    char list[kFilterMax + 2];
    FileFilterToList(list, filter);
    EXPECT_EQ(0, memcmp(list, "Textes (*.txt)\0*.txt\0Tous (*.*)\0*.*\0\0", 37));

    // An over-long filter keeps its whole pairs that fit, never more.
    std::string pair = "Fichiers " + std::string(100, 'n') + "^*.abc^";
    std::string longFilter = pair + pair + pair;
    memset(list, 'z', sizeof list);
    FileFilterToList(list, longFilter.c_str());
    size_t kept = 2 * pair.size();
    ASSERT_LE(kept, static_cast<size_t>(kFilterMax));
    EXPECT_EQ('\0', list[kept - 1]);
    EXPECT_EQ('\0', list[kept]);
    EXPECT_EQ('\0', list[kept + 1]);
}
