// C API: links between bases, paths relative to a base's folder and new
// files of the multimedia folder.
#include "intf_test_util.h"

using namespace intftest;

namespace {

// A base in <work>\<folder>\links.vdb; the folder is made empty first.
class LinkApi : public CENGINE {
protected:
    short base = -1;
    std::string folder, path;

    void SetUp() override
    {
        CENGINE::SetUp();
        Place("DATA");
    }
    void Place(const std::string& name)
    {
        folder = WorkFolder() + "\\" + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        path = folder + "\\links.vdb";
        ASSERT_EQ(CreateBase(path), 0);
        ASSERT_EQ(OpenBase(path, 1, &base), 0);
    }
    // Closes the base, copies its file to another folder and opens the copy.
    void MoveTo(const std::string& name)
    {
        ASSERT_EQ(VX_Ferme(base), 0);
        const std::string to = WorkFolder() + "\\" + name;
        CreateDirectoryA(to.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(path.c_str(), (to + "\\links.vdb").c_str(), FALSE));
        folder = to;
        path = to + "\\links.vdb";
        ASSERT_EQ(OpenBase(path, 1, &base), 0);
    }
    std::string Link(uint32_t key)
    {
        tagPATHREF p = PathOf("untouched");
        const short r = VX_GetBaseLink(base, key, &p);
        return r == 0 ? std::string(p.szPath) : "code " + std::to_string(r) + " " + p.szPath;
    }
    short SetLink(uint32_t key, const std::string& target)
    {
        tagPATHREF p = PathOf(target);
        return VX_SetBaseLink(base, key, &p);
    }
};

} // namespace

TEST_F(LinkApi, LinksUnderTheFolderFollowTheBase)
{
    const std::string sibling = WorkFolder() + "\\DATA2\\other.vdb";
    ASSERT_EQ(SetLink(10, folder + "\\sub\\compta.vdb"), 0);
    ASSERT_EQ(SetLink(20, sibling), 0);
    ASSERT_EQ(SetLink(30, folder + "\\stock.vdb"), 0);
    EXPECT_EQ(Link(10), folder + "\\sub\\compta.vdb");

    // Stored relative to the base's folder: the copy elsewhere resolves its
    // links in its own folder; DATA2 is not under DATA and stays as it was.
    MoveTo("MOVED");
    EXPECT_EQ(Link(10), folder + "\\sub\\compta.vdb");
    EXPECT_EQ(Link(30), folder + "\\stock.vdb");
    EXPECT_EQ(Link(20), sibling);
    EXPECT_EQ(Link(40), "code 1 untouched");
}

TEST_F(LinkApi, TableOfThirtyTwoEntries)
{
    for (uint32_t k = 1; k <= 32; ++k) ASSERT_EQ(SetLink(k, folder + "\\b" + std::to_string(k) + ".vdb"), 0);
    EXPECT_EQ(SetLink(33, folder + "\\one-too-many.vdb"), -2616);
    EXPECT_EQ(SetLink(5, folder + "\\renamed.vdb"), 0) << "an existing key is replaced";
    short n = 0;
    ASSERT_EQ(VX_GetBaseLinkNb(base, &n), 0);
    EXPECT_EQ(n, 32);

    // Freeing entries: the ranks count only the used ones.
    EXPECT_EQ(VX_SetBaseLink(base, 1, nullptr), 0);
    EXPECT_EQ(VX_SetBaseLink(base, 2, nullptr), 0);
    EXPECT_EQ(VX_SetBaseLink(base, 99, nullptr), 0) << "removing an absent key changes nothing";
    ASSERT_EQ(VX_GetBaseLinkNb(base, &n), 0);
    EXPECT_EQ(n, 30);
    uint32_t key = 0;
    tagPATHREF p = PathOf("untouched");
    ASSERT_EQ(VX_GetBaseLinkInd(base, 0, &key, &p), 0);
    EXPECT_EQ(key, 3u);
    EXPECT_EQ(std::string(p.szPath), folder + "\\b3.vdb");
    ASSERT_EQ(VX_GetBaseLinkInd(base, 2, &key, &p), 0);
    EXPECT_EQ(key, 5u);
    EXPECT_EQ(std::string(p.szPath), folder + "\\renamed.vdb");
    p = PathOf("untouched");
    key = 77;
    EXPECT_EQ(VX_GetBaseLinkInd(base, 30, &key, &p), 1);
    EXPECT_STREQ(p.szPath, "untouched");
    EXPECT_EQ(key, 77u);
    EXPECT_EQ(SetLink(33, folder + "\\fits-now.vdb"), 0);

    ASSERT_EQ(VX_Ferme(base), 0);
    ASSERT_EQ(OpenBase(path, 1, &base), 0);
    EXPECT_EQ(Link(33), folder + "\\fits-now.vdb");
    ASSERT_EQ(VX_GetBaseLinkNb(base, &n), 0);
    EXPECT_EQ(n, 31);
}

TEST_F(LinkApi, RelativePathTexts)
{
    struct {
        std::string full, text;
    } const cases[] = {
        {folder + "\\images\\logo.bmp", ".\\images\\logo.bmp"},
        {folder + "\\notes.txt", ".\\notes.txt"},
        {WorkFolder() + "\\DATA2\\notes.txt", WorkFolder() + "\\DATA2\\notes.txt"},
    };
    for (const auto& c : cases) {
        char text[VXFILE_MAXPATH] = {};
        tagPATHREF full = PathOf(c.full);
        ASSERT_EQ(VX_SetPath(base, &full, text), 0);
        EXPECT_EQ(std::string(text), c.text);
        tagPATHREF back = {};
        ASSERT_EQ(VX_GetPath(base, text, &back), 0);
        EXPECT_EQ(std::string(back.szPath), c.full);
    }
}

TEST_F(LinkApi, MultimediaFilesGetFreeNames)
{
    const std::string media = folder + "\\Multimedia\\";
    // Files of an earlier run would take the names.
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((media + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do DeleteFileA((media + found.cFileName).c_str());
        while (FindNextFileA(find, &found));
        FindClose(find);
    }
    struct {
        const char* name;
        const char* source;
        const char* made;
    } const cases[] = {
        {"photo du client", "C:\\scans\\scan.JPG", "photo_du_client.JPG"},
        {"photo du client", "C:\\scans\\scan.JPG", "photo_du_client1.JPG"},
        {nullptr, "C:\\scans\\notice", "notice"},
        {nullptr, "C:\\scans\\notice", "notice1"},
        {nullptr, "C:\\scans\\notice", "notice2"},
        {"\xE9t\xE9 \xEB*\xE0", "C:\\x.j g", "\xE9t\xE9___\xE0.j g"},
        {"a;b(1)~@`", "C:\\y.txt", "a;b(1)~@`.txt"},
    };
    for (const auto& c : cases) {
        tagPATHREF source = PathOf(c.source), made = {};
        ASSERT_EQ(VX_GetMultimediaPath(base, c.name, &source, &made), 0) << c.made;
        EXPECT_EQ(std::string(made.szPath), media + c.made);
        DWORD size = 99;
        EXPECT_EQ(FileGetSize(made.szPath, &size), 0);
        EXPECT_EQ(size, 0u) << "created empty";
    }
    tagPATHREF out = {};
    EXPECT_EQ(VX_GetMultimediaPath(base, "x", nullptr, &out), -2430);
}
