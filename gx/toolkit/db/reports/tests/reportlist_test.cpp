// The report list without its dialog: its registry form, its items in the
// menu and the running of a report by its command.
#include <algorithm>
#include <string>
#include <vector>

#include "reports_fixture.h"

using namespace reportstest;

namespace {

class ReportList : public ReportsTest {
protected:
    // The raw registry values of the list's key.
    std::string DisplayValue(DWORD* type = nullptr) const
    {
        char value[16] = "";
        DWORD size = sizeof value, t = 0;
        std::string path = key + "\\Etats libres";
        if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), "Affichage", RRF_RT_ANY, &t, value, &size) !=
            ERROR_SUCCESS)
            return "?";
        if (type) *type = t;
        return std::string(value, size);
    }
    // "name: bytes" of each value of "Etats", in their order.
    std::vector<std::pair<std::string, std::string>> Values() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        HKEY h;
        std::string path = key + "\\Etats libres\\Etats";
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return out;
        for (DWORD i = 0;; ++i) {
            char name[300];
            unsigned char data[600];
            DWORD nameSize = sizeof name, size = sizeof data, type = 0;
            if (RegEnumValueA(h, i, name, &nameSize, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
            EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type) << name;
            out.emplace_back(name, std::string(reinterpret_cast<char*>(data), size));
        }
        RegCloseKey(h);
        return out;
    }
    void WriteValue(const std::string& name, const std::string& path, int16_t kind) const
    {
        HKEY h;
        std::string entries = key + "\\Etats libres\\Etats";
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, entries.c_str(), 0, nullptr, 0, KEY_WRITE,
                                                 nullptr, &h, nullptr));
        unsigned char data[262] = {};
        memcpy(data, path.c_str(), path.size());
        data[260] = static_cast<unsigned char>(kind & 0xFF);
        data[261] = static_cast<unsigned char>(kind >> 8);
        RegSetValueExA(h, name.c_str(), 0, REG_BINARY, data, sizeof data);
        RegCloseKey(h);
    }
    static std::string Stored(const std::string& path, int16_t kind)
    {
        std::string data(262, '\0');
        data.replace(0, path.size(), path);
        data[260] = static_cast<char>(kind & 0xFF);
        data[261] = static_cast<char>(kind >> 8);
        return data;
    }
};

} // namespace

TEST_F(ReportList, SavedAndLoadedAgain)
{
    ASSERT_EQ(1, ReportListLoad(key.c_str())) << "no key yet";
    EXPECT_TRUE(List().empty());
    EXPECT_EQ((std::vector<std::string>{"Etats personnalis\xE9s...|9760"}), Menu()) << "the menu untouched";

    // A save rewrites the key whole: values of an earlier list go.
    WriteValue("Ancien", "C:\\ancien.rpt", REPORT_RUNTIME);
    SetList({Entry("Ventes \xE9t\xE9", "C:\\Etats\\ventes.rpt", REPORT_RUNTIME),
             Entry("Clients", "C:\\Etats\\clients.fmt", REPORT_FORMAT)},
            1);
    ASSERT_EQ(0, ReportListSave(key.c_str()));
    DWORD type = 0;
    EXPECT_EQ(std::string("1\0", 2), DisplayValue(&type)) << "the option as text, its zero included";
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    using Value = std::pair<std::string, std::string>;
    std::vector<Value> values = Values();
    std::sort(values.begin(), values.end());
    EXPECT_EQ((std::vector<Value>{{"Clients", Stored("C:\\Etats\\clients.fmt", REPORT_FORMAT)},
                                  {"Ventes \xE9t\xE9", Stored("C:\\Etats\\ventes.rpt", REPORT_RUNTIME)}}),
              values);

    ASSERT_EQ(0, ReportListInit(kAnchor));
    reports::State().display = 0;
    ASSERT_EQ(0, ReportListLoad(key.c_str()));
    // Wine answers a key's values by name, not in the order written: the
    // reports come back sorted so, and the menu follows the list.
    std::vector<REPORTLISTENTRY> list = List();
    ASSERT_EQ(2u, list.size());
    std::sort(list.begin(), list.end(), [](const REPORTLISTENTRY& a, const REPORTLISTENTRY& b) {
        return lstrcmpiA(a.name, b.name) > 0;
    });
    EXPECT_STREQ("Ventes \xE9t\xE9", list[0].name);
    EXPECT_STREQ("C:\\Etats\\ventes.rpt", list[0].path);
    EXPECT_EQ(REPORT_RUNTIME, list[0].kind);
    EXPECT_STREQ("Clients", list[1].name);
    EXPECT_STREQ("C:\\Etats\\clients.fmt", list[1].path);
    EXPECT_EQ(REPORT_FORMAT, list[1].kind);
    EXPECT_EQ(1, reports::State().display);
    std::vector<std::string> menu = Menu();
    ASSERT_EQ(4u, menu.size()) << "the load rebuilds the menu";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(std::string(List()[i].name) + "...|" + std::to_string(IDM_REPORTFIRST + i), menu[i + 2]);

    // An empty list keeps the option and an empty "Etats".
    SetList({}, 0);
    ASSERT_EQ(0, ReportListSave(key.c_str()));
    EXPECT_EQ(std::string("0\0", 2), DisplayValue());
    EXPECT_TRUE(Values().empty());
}

// The list stops at its hundredth report, whatever the registry holds: its
// commands end at IDM_REPORTLAST.
TEST_F(ReportList, ALoadKeepsAHundredReports)
{
    for (int i = 0; i < 101; ++i) {
        char name[16];
        wsprintfA(name, "Etat %03d", i);
        WriteValue(name, std::string("C:\\Etats\\") + name + ".rpt", REPORT_RUNTIME);
    }
    ASSERT_EQ(0, ReportListLoad(key.c_str()));
    ASSERT_EQ(100u, List().size());
    EXPECT_STREQ("Etat 099", List().back().name);
    EXPECT_EQ(1, IsReportCommand(IDM_REPORTLAST));
    EXPECT_EQ(0, IsReportCommand(IDM_REPORTLAST + 1));
    EXPECT_EQ(0, IsReportCommand(IDM_REPORTFIRST - 1));
    EXPECT_EQ(102, GetMenuItemCount(popup));
    EXPECT_EQ(IDM_REPORTLAST, GetMenuItemID(popup, 101));
}

// A value not of a report's form is left out.
TEST_F(ReportList, ALoadLeavesOutOtherValues)
{
    WriteValue("Bon", "C:\\bon.rpt", REPORT_RUNTIME);
    HKEY h;
    std::string entries = key + "\\Etats libres\\Etats";
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, entries.c_str(), 0, KEY_WRITE, &h));
    const char text[] = "C:\\texte.rpt";
    RegSetValueExA(h, "Texte", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    unsigned char shortData[10] = {'C', ':'};
    RegSetValueExA(h, "Court", 0, REG_BINARY, shortData, sizeof shortData);
    RegCloseKey(h);
    ASSERT_EQ(0, ReportListLoad(key.c_str()));
    EXPECT_EQ((std::vector<std::string>{"Bon"}), Names());
}

// The reports follow the anchor after a separator; a new column starts
// where (index + 2) is a multiple of the items that fit a screen.
TEST_F(ReportList, TheMenuListsTheReportsInColumns)
{
    reports::SetMenuItemsPerColumn(20);
    std::vector<REPORTLISTENTRY> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back(Entry("R" + std::to_string(i), "C:\\r" + std::to_string(i), 1));
    SetList(entries);
    std::vector<std::string> menu = Menu();
    ASSERT_EQ(42u, menu.size());
    EXPECT_EQ("-", menu[1]);
    for (int i = 0; i < 40; ++i) {
        std::string item = "R" + std::to_string(i) + "...|" + std::to_string(IDM_REPORTFIRST + i);
        EXPECT_EQ((i == 18 || i == 38 ? "||" : "") + item, menu[i + 2]);
    }

    // A separator already there is kept, not doubled; an empty list leaves
    // the anchor and the separator.
    SetList({Entry("Seul", "C:\\seul.rpt", 1)});
    EXPECT_EQ((std::vector<std::string>{"Etats personnalis\xE9s...|9760", "-", "Seul...|1760"}), Menu());
    SetList({});
    EXPECT_EQ((std::vector<std::string>{"Etats personnalis\xE9s...|9760", "-"}), Menu());
}

TEST_F(ReportList, ALongNameIsCutInTheMenu)
{
    std::string name(200, 'W');
    SetList({Entry(name, "C:\\long.rpt", 1)});
    std::string item = Menu()[2];
    std::string text = item.substr(0, item.find('|'));
    ASSERT_GT(text.size(), 3u);
    EXPECT_LT(text.size(), name.size());
    EXPECT_EQ("...", text.substr(text.size() - 3));
    EXPECT_EQ(0u, text.find("WWW"));
}

TEST_F(ReportList, TheMenuIsGreyedAndEnabledWhole)
{
    reports::SetMenuItemsPerColumn(3);
    SetList({Entry("A", "C:\\a.rpt", 1), Entry("B", "C:\\b.rpt", 1), Entry("C", "C:\\c.rpt", 1)});
    ASSERT_EQ("||B...|1761", Menu()[3]);
    auto grey = [&](int pos) {
        return (GetMenuState(popup, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0;
    };
    ReportMenuEnable(FALSE);
    for (int pos : {0, 2, 3, 4}) EXPECT_TRUE(grey(pos)) << pos;
    ReportMenuEnable(TRUE);
    for (int pos : {0, 2, 3, 4}) EXPECT_FALSE(grey(pos)) << pos;
}

// A run-time report is printed; a format file's criteria go to the main
// window, to print or, with the display option, to the format window, and
// are freed afterwards.
TEST_F(ReportList, ACommandRunsItsReport)
{
    std::string rpt = File("ventes.rpt", {"title=Ventes", "table=crdb_odbc.dll|Ventes"});
    std::string fmt = Format("clients.fmt", 26003, 3);
    std::string unreadable = File("abime.fmt");
    SetList({Entry("Ventes", rpt, REPORT_RUNTIME), Entry("Clients", fmt, REPORT_FORMAT),
             Entry("Abime", unreadable, REPORT_FORMAT), Entry("Vide", "", REPORT_FORMAT),
             Entry("Autre", fmt, 3)});

    RunReportCommand(frame, IDM_REPORTFIRST);
    EXPECT_NE(std::string::npos, Journal().find("Application.7 open \"" + rpt + "\" missing\r\n"));
    EXPECT_NE(std::string::npos, Journal().find("Report.34 print")) << Journal();

    // Each time, the criteria are freed once sent.
    RunReportCommand(frame, IDM_REPORTFIRST + 1);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0u, GlobalSize(sent.back().criteria));
    reports::State().display = 1;
    RunReportCommand(frame, IDM_REPORTFIRST + 1);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(0u, GlobalSize(sent.back().criteria));
    EXPECT_EQ(RREQ_RUN, sent[0].code);
    EXPECT_EQ(26003, sent[0].report);
    EXPECT_EQ(3, sent[0].rows);
    EXPECT_EQ("", sent[0].printModel);
    EXPECT_EQ(RREQ_REOPEN, sent[1].code);
    EXPECT_EQ(26003, sent[1].report);
    EXPECT_EQ(3, sent[1].rows);

    // A file the reader refuses, an empty path, another kind, a command
    // without report: nothing.
    read.clear();
    for (WORD command : {IDM_REPORTFIRST + 2, IDM_REPORTFIRST + 3, IDM_REPORTFIRST + 4, IDM_REPORTFIRST + 5})
        RunReportCommand(frame, command);
    EXPECT_EQ((std::vector<std::string>{unreadable}), read);
    EXPECT_EQ(2u, sent.size());
    EXPECT_EQ(1, IsReportCommand(IDM_REPORTFIRST + 4));
    EXPECT_EQ(0, IsReportCommand(IDM_REPORTFIRST + 5));
}
