// The media page of the item window driven through its messages: a
// statistical value edited and written when the page is left, a linked file
// copied into the base's multimedia folder and deleted with its record (a
// record naming a file elsewhere leaves that file alone), the photo chosen,
// replaced and removed with its copies, and the free-field view of a file
// without free fields.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cial/f_articlemedia.h"
#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pict.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "itemuitest.h"
#include "recordtest.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/mediapage.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/objfile.h"

using namespace itemuitest;

namespace {

using A = CIAL::CFARTICLE;
using M = CIAL::CFARTICLEMEDIA;

std::string Chosen;

bool ChooseTestFile(char* path)
{
    if (Chosen.empty()) return false;
    lstrcpynA(path, Chosen.c_str(), MAX_PATH);
    return true;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class MediaPage : public ItemWindowTest {
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        // The program registers the picture control with its main window.
        ASSERT_EQ(0, PictRegister());
        ASSERT_EQ(0, WinRegisterProc(ITEM_MEDIA_PAGE, ArticleMediaProc));
        SetMediaFileChooser(ChooseTestFile);
        AddFamily("FAM");
        position = AddItem("ART", "Article");
        char folder[MAX_PATH] = {};
        GetFullPathNameA("tradeitems_ui_work", MAX_PATH, folder, nullptr);
        work = folder;
        UserPrefs.deleteConfirmation = 0;
    }
    void TearDown() override
    {
        SetMediaFileChooser(nullptr);
        Chosen.clear();
        ItemLastPage = ITEM_CARD_WINDOW;
        ItemMediaLastView = 4690;
        ItemWindowTest::TearDown();
        PictUnregister();
    }
    HWND Open(int16_t view)
    {
        ItemLastPage = ITEM_MEDIA_PAGE;
        ItemMediaLastView = view;
        HWND page = ArticleOpenCard({position, 1});
        gxtest::Pump(20);
        return page;
    }
    // A file of the test folder with a text of its own.
    std::string Source(const char* name, const char* text)
    {
        const std::string path = work + "\\" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Full(const char* stored)
    {
        tagPATHREF full = {};
        if (!stored[0] || VX_GetPath(CommercialDbHandle, stored, &full)) return "";
        return full.szPath;
    }
    static A Item()
    {
        A a(nullptr);
        VX_SetRecordPos(CommercialDbHandle, 21, PositionOf("ART"), a.GetImage());
        return a;
    }
    size_t Count(short file) { return company.Cial().GetFile(file).GetNbElem(); }
    static std::string Content(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    uint32_t position = 0;
    std::string work;
};

} // namespace

TEST_F(MediaPage, AStatisticalValueIsKeptAndWrittenWhenThePageIsLeft)
{
    HWND page = Open(4690);
    ASSERT_TRUE(page);
    EXPECT_EQ(4660, WinGetTemplateId(page));
    HWND list = gxtest::Item(page, 4661);
    EXPECT_EQ(5, ListGetRowCount(list));
    vxmodeltest::Notices().clear();
    // Leaving without an edit writes nothing.
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_TRUE(vxmodeltest::Notices().empty());

    ListSelectOnlyRow(list, 1, 0);
    ListSetCurrentRow(list, 1, 0, TRUE);
    gxtest::GxCommand(page, 2201, 0);
    gxtest::SetText(page, 4546, "Rouge");
    gxtest::GxCommand(page, 1, 0);
    EXPECT_EQ(2, ListGetFirstSelected(list, nullptr)); // on to the next field
    EXPECT_STREQ("", Item().GetAR_Stat(1));            // kept in memory until the page is left
    gxtest::Shot(page, "itemmedia_statistics");
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_STREQ("Rouge", Item().GetAR_Stat(1));
    size_t rewrites = 0;
    for (const auto& n : vxmodeltest::Notices()) rewrites += n.file == 11 && n.message == 5;
    EXPECT_EQ(1u, rewrites);
    WinClose(page);
}

TEST_F(MediaPage, ALinkedFileIsCopiedIntoTheMultimediaFolderAndDeletedWithItsRecord)
{
    HWND page = Open(4693);
    ASSERT_TRUE(page);
    HWND list = gxtest::Item(page, 4661);
    EXPECT_EQ(0, ListGetRowCount(list));
    // Without a chosen file nothing is added.
    gxtest::GxCommand(page, 3902, 0);
    EXPECT_EQ(0u, Count(M::FILE_NUMBER));

    Chosen = Source("notice.txt", "mode d'emploi");
    gxtest::SetText(page, 3901, "Notice");
    gxtest::GxCommand(page, 3902, 0);
    ASSERT_EQ(1u, Count(M::FILE_NUMBER));
    M media(nullptr);
    std::memcpy(media.GetImage(), "ART", 3);
    ASSERT_EQ(0, VX_Acces(CommercialDbHandle, 12, 244, media.GetImage()));
    EXPECT_STREQ("Notice", media.GetME_Commentaire());
    const std::string copy = Full(media.GetME_Fichier());
    EXPECT_NE(std::string::npos, copy.find("\\Multimedia\\")) << copy;
    EXPECT_EQ("mode d'emploi", Content(copy));
    EXPECT_EQ(1, ListGetRowCount(list));
    EXPECT_EQ("Notice", gxtest::Text(page, 3901));
    gxtest::Shot(page, "itemmedia_linkedfile");

    // A record naming a file outside the multimedia folder: the record goes,
    // the file stays.
    const std::string outside = Source("outside.txt", "ailleurs");
    {
        M other(&company.Cial());
        other.SetAR_Ref("ART");
        other.SetME_Commentaire("Ailleurs");
        char stored[MAX_PATH * 2] = {};
        tagPATHREF ref = {};
        lstrcpynA(ref.szPath, outside.c_str(), MAX_PATH);
        VX_SetPath(CommercialDbHandle, &ref, stored);
        other.SetME_Fichier(stored);
        other.Write();
    }
    ITEMOPEN again{position, 1};
    SendMessageA(page, GXM_NEWPARAM, 0, reinterpret_cast<LPARAM>(&again));
    gxtest::Pump(20);
    EXPECT_EQ(2, ListGetRowCount(list));
    ListSelectAll(list, TRUE);
    gxtest::GxCommand(page, 153, 0);
    EXPECT_EQ(0u, Count(M::FILE_NUMBER));
    EXPECT_EQ(0, ListGetRowCount(list));
    EXPECT_FALSE(Exists(copy));
    EXPECT_TRUE(Exists(Chosen));
    EXPECT_TRUE(Exists(outside));
    WinClose(page);
}

TEST_F(MediaPage, OnlyTheItemsOwnLinkedFilesAreListed)
{
    // Neighbours in reference order, the longest references included.
    struct CASE {
        const char* reference;
        int files;
    } cases[] = {{"ART", 0}, {"ARTB", 1}, {"ABCDEFGHIJKLMNOPQR", 2}, {"ABCDEFGHIJKLMNOPQS", 1}};
    for (const CASE& c : cases) {
        if (std::string(c.reference) != "ART") AddItem(c.reference, c.reference);
        for (int n = 0; n < c.files; ++n) {
            M media(&company.Cial());
            media.SetAR_Ref(c.reference);
            media.SetME_Commentaire(std::to_string(n).c_str());
            media.SetME_Fichier((std::string(".\\Multimedia\\") + c.reference + std::to_string(n)).c_str());
            media.Write();
        }
    }
    for (const CASE& c : cases) {
        position = PositionOf(c.reference);
        HWND page = Open(4693);
        ASSERT_TRUE(page) << c.reference;
        EXPECT_EQ(c.files, ListGetRowCount(gxtest::Item(page, 4661))) << c.reference;
        WinClose(page);
        gxtest::Pump(10);
    }
}

TEST_F(MediaPage, TheDeletionQuestionKeepsARowOrStopsTheWalk)
{
    UserPrefs.deleteConfirmation = 1;
    CreateDirectoryA((work + "\\Multimedia").c_str(), nullptr);
    std::vector<std::string> copies;
    for (const char* name : {"un.txt", "deux.txt"}) {
        copies.push_back(Source((std::string("Multimedia\\") + name).c_str(), name));
        M media(&company.Cial());
        media.SetAR_Ref("ART");
        media.SetME_Fichier((std::string(".\\Multimedia\\") + name).c_str());
        media.Write();
    }
    HWND page = Open(4693);
    ASSERT_TRUE(page);
    HWND list = gxtest::Item(page, 4661);
    ASSERT_EQ(2, ListGetRowCount(list));
    struct STEP {
        int first, second; // the answers, 0: not asked
        size_t left;
    } steps[] = {{IDCANCEL, 0, 2}, {IDNO, IDYES, 1}};
    for (const STEP& step : steps) {
        ListSelectAll(list, TRUE);
        boxes.Expect("supprimer", step.first);
        if (step.second) boxes.Expect("supprimer", step.second);
        gxtest::GxCommand(page, 153, 0);
        gxtest::Pump(20);
        EXPECT_EQ(step.left, Count(M::FILE_NUMBER));
    }
    // The file kept is the first one's; the second's copy went with its record.
    EXPECT_EQ(1, ListGetRowCount(list));
    EXPECT_TRUE(Exists(copies[0]));
    EXPECT_FALSE(Exists(copies[1]));
    WinClose(page);
}

TEST_F(MediaPage, ThePhotoIsChosenReplacedAndRemovedWithItsCopies)
{
    HWND page = Open(4692);
    ASSERT_TRUE(page);
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(page, 3910)));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(page, 3911)));
    Chosen = Source("photo1.bmp", "premiere");
    gxtest::GxCommand(page, 3910, 0);
    const std::string first = Full(Item().GetAR_Photo());
    EXPECT_NE(std::string::npos, first.find("\\Multimedia\\")) << first;
    EXPECT_EQ("premiere", Content(first));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(page, 3910)));
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(page, 3911)));

    Chosen = Source("photo2.bmp", "seconde");
    gxtest::GxCommand(page, 3910, 0);
    const std::string second = Full(Item().GetAR_Photo());
    EXPECT_EQ("seconde", Content(second));
    if (second != first) {
        EXPECT_FALSE(Exists(first));
    }
    gxtest::Shot(page, "itemmedia_photo");

    gxtest::GxCommand(page, 3911, 0);
    EXPECT_STREQ("", Item().GetAR_Photo());
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(Exists(Chosen));
    EXPECT_TRUE(IsWindowEnabled(gxtest::Item(page, 3910)));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(page, 3911)));
    WinClose(page);
}

TEST_F(MediaPage, FreeFieldValuesAreCheckedKeptAndWrittenOrRemovedWhenThePageIsLeft)
{
    auto field = [](const char* name, uint16_t type, uint16_t length, uint16_t rank) {
        VodexCore::tagDEFAUXFIELD f{};
        f.nLen = length;
        f.nType = type;
        f.nRank = rank;
        lstrcpynA(f.szName, name, sizeof f.szName);
        return f;
    };
    const VodexCore::tagDEFAUXFIELD fields[] = {field("Livraison", 3, 2, 1), field("Note", 9, 21, 2)};
    ASSERT_EQ(0, VX_SetAuxDataStruct(CommercialDbHandle, A::FILE_NUMBER, 2, fields));
    HWND page = Open(4691);
    ASSERT_TRUE(page);
    HWND list = gxtest::Item(page, 4661);
    ASSERT_EQ(2, ListGetRowCount(list));
    EXPECT_EQ("Livraison", gxtest::Text(page, 4662));
    // A packed date of five digits is refused and the row keeps its value.
    gxtest::SetText(page, 4663, "15032");
    boxes.Expect("six chiffres", IDOK);
    gxtest::GxCommand(page, 1, 0);
    EXPECT_EQ(0, ListGetFirstSelected(list, nullptr));
    gxtest::SetText(page, 4663, "150326");
    gxtest::GxCommand(page, 1, 0);
    EXPECT_EQ(1, ListGetFirstSelected(list, nullptr));
    gxtest::SetText(page, 4663, "Fragile");
    gxtest::GxCommand(page, 1, 0);
    gxtest::Shot(page, "itemmedia_freefields");
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    unsigned short length = 0;
    ASSERT_EQ(0, VX_GetAuxDataLen(CommercialDbHandle, A::FILE_NUMBER, &length));
    std::string block(length, '\0');
    ASSERT_EQ(0, VX_GetAuxData(CommercialDbHandle, A::FILE_NUMBER, position, &block[0]));
    uint16_t date = 0;
    char note[32] = {};
    VX_GetAuxDataField(CommercialDbHandle, A::FILE_NUMBER, 0, block.data(), &date);
    VX_GetAuxDataField(CommercialDbHandle, A::FILE_NUMBER, 1, block.data(), note);
    EXPECT_EQ(DateMake(15, 3, 2026), date);
    EXPECT_STREQ("Fragile", note);

    // Every value cleared: the item's free-field data goes.
    for (long row : {0L, 1L}) {
        ListSelectOnlyRow(list, row, 0);
        gxtest::GxCommand(page, 2201, 0);
        gxtest::GxCommand(page, 153, 0);
    }
    EXPECT_EQ(0, SendMessageA(page, GXM_QUERYCLOSE, 0, 0));
    EXPECT_NE(0, VX_GetAuxData(CommercialDbHandle, A::FILE_NUMBER, position, &block[0]));
    WinClose(page);
}

TEST_F(MediaPage, AFileWithoutFreeFieldsOpensTheRememberedFreeFieldViewOnTheStatistics)
{
    HWND page = Open(4691);
    ASSERT_TRUE(page);
    EXPECT_EQ(4690, ItemMediaLastView);
    EXPECT_EQ(4690, TabGetSelectedPage(gxtest::Item(page, 4666)));
    EXPECT_TRUE(IsWindowVisible(gxtest::Item(page, 4546)));
    EXPECT_FALSE(IsWindowVisible(gxtest::Item(page, 4663)));
    WinClose(page);
}

TEST_F(MediaPage, WithoutAModifyLockNothingCanBeEdited)
{
    ItemLastPage = ITEM_MEDIA_PAGE;
    ItemMediaLastView = 4692;
    HWND page = ArticleOpenCard({position, 0});
    gxtest::Pump(20);
    ASSERT_TRUE(page);
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(page, 3910)));
    EXPECT_FALSE(IsWindowEnabled(gxtest::Item(page, 3911)));
    EXPECT_EQ(4, SendMessageA(page, 28977, 0, 0));
    WinClose(page);
}
