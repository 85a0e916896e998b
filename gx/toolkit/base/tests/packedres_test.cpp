// The packed resources as the program carries them: the generator's output
// read back through the resource search.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtk/base/ressearch.h"
#include "gxtk/ids.h"

namespace {

class PackedRes : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ResModuleListInit(), 0);
        ASSERT_EQ(ResModuleAdd(GetModuleHandleA(nullptr)), 0);
    }
    void TearDown() override { ResModuleListFree(); }

    static std::string Bytes(LPCSTR type, UINT id)
    {
        DWORD size = 0;
        HGLOBAL h = ResLoadSearchedEx(type, id, &size);
        if (!h) return "(missing)";
        return std::string(static_cast<const char*>(LockResource(h)), size);
    }
};

struct MsgEntry {
    int16_t first, last, text;
    uint32_t style;
};

std::vector<MsgEntry> Entries(const std::string& table, int16_t* next)
{
    memcpy(next, table.data(), 2);
    std::vector<MsgEntry> out;
    for (size_t off = 2; off + 10 <= table.size(); off += 10) {
        MsgEntry e;
        memcpy(&e.first, &table[off], 2);
        memcpy(&e.last, &table[off + 2], 2);
        memcpy(&e.text, &table[off + 4], 2);
        memcpy(&e.style, &table[off + 6], 4);
        out.push_back(e);
    }
    return out;
}

std::string Text(UINT id)
{
    char buf[400] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, buf, sizeof buf);
    return buf;
}

} // namespace

TEST_F(PackedRes, BaseMessageTable)
{
    std::string table = Bytes(RT_RCDATA, IDMT_BASE);
    int16_t next = -1;
    std::vector<MsgEntry> entries = Entries(table, &next);
    EXPECT_EQ(next, 0);
    ASSERT_EQ(entries.size(), 266u);
    EXPECT_EQ(table.size(), 2u + 266 * 10);

    int styled40 = 0, styled31 = 0;
    for (const MsgEntry& e : entries) {
        if (e.style == 0x40) {
            ++styled40;
            EXPECT_EQ(e.first, -2700);
        }
        if (e.style == 0x31) {
            ++styled31;
            EXPECT_EQ(e.first, 910);
        }
        if (e.style != 0x40 && e.style != 0x31) {
            EXPECT_EQ(e.style, 0x30u) << e.first;
        }
        // Every entry names a string the program holds.
        if (e.text != -1) {
            EXPECT_NE(Text(uint16_t(e.text)), "") << e.text;
        }
    }
    EXPECT_EQ(styled40, 1);
    EXPECT_EQ(styled31, 1);

    EXPECT_EQ(entries[0].first, -2000);
    const MsgEntry& index = entries[7];
    EXPECT_EQ(index.first, -2373);
    EXPECT_EQ(index.last, -2102);
    EXPECT_EQ(index.text, -2102);
    const MsgEntry& last = entries.back();
    EXPECT_EQ(last.first, -32768);
    EXPECT_EQ(last.last, 32767);
    EXPECT_EQ(last.text, -1);
}

TEST_F(PackedRes, MessageStringsComeFromTheErrorTableAndTheTableSource)
{
    const struct {
        UINT id;
        const char* text;
    } cases[] = {
        {65535, "Erreur inconnue [^c]\xA0!"},               // -1, from the error table
        {63434, "Erreur d'index [^c]\xA0!"},                // -2102
        {63034, "Trop d'utilisateurs en cours\xA0!"},       // -2502, from the table source
        {875, "D\xE9passement de pile\xA0!"},               // formula language
        {896, "L'instruction \"Alors\" est attendue\xA0!"}, // quotes kept
        {50535, "Internet : Out of handles\xA0!"},          // -15001
        {137, "Erreur de d\xE9"
              "compression \xA0!"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.id), c.text) << c.id;
}

TEST_F(PackedRes, TabPagesStringListsAndPops)
{
    EXPECT_EQ(Bytes("TABCTRL", IDC_FINDTABS),
              std::string("\x7C\x04Rechercher\0\x7D\x04Rechercher / Remplacer\0", 38));
    EXPECT_EQ(Bytes("TABCTRL", IDC_SYSTEMTABS).substr(0, 24), std::string("\x54\x06"
                                                                          "Configuration syst\xE8me\0",
                                                                          24));
    EXPECT_EQ(Bytes("STR#", 9210), std::string("premier\0\0troisi\xE8me\0", 19));
    // Entries then the empty end entry.
    EXPECT_EQ(Bytes("POPUP", 9211), std::string("\0\0\0\0Aucun\0"
                                                "\x00\x7D\xFC\x23"
                                                "800 %\0"
                                                "\0\0\0\0\0",
                                                25));
}
