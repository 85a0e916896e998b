// Free-field structure changes of the local back-end (ChangeDesc through
// SetAuxStruct) and the formula texts of free fields.
#include "localnav_test.h"

using namespace navtest;
using VodexCore::tagDEFAUXFIELD;
using VodexCore::tagDEFAUXFIELDDESC;
using VodexCore::VodexFile::LOCALRECHEADER;

namespace {

constexpr short F_ARTICLE = 0, F_FAMILLE = 1;
constexpr short IAR_REF = 0;
constexpr uint16_t T_TEXT = 8, T_REAL = 7, T_SHORT = 1, T_BYTES = 5;

// id: the rank of the current field continued, 0 for a new field.
tagDEFAUXFIELD Field(const char* name, uint16_t type, uint16_t len, uint16_t id)
{
    tagDEFAUXFIELD f = {};
    f.nLen = len;
    f.nType = type;
    f.nRank = id;
    std::strncpy(f.szName, name, sizeof f.szName - 1);
    return f;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v)
{
    std::vector<uint8_t> b;
    for (int x : v) b.push_back(uint8_t(x));
    return b;
}

class AuxDesc : public ::testing::Test {
protected:
    void Make(short set, const char* name) { base = std::make_unique<CBASE>(set, name); }
    CVXLOCAL& vx() { return **base; }

    void SetStruct(short file, std::vector<tagDEFAUXFIELD> fields)
    {
        ASSERT_EQ(Code([&] { vx().SetAuxStruct(file, short(fields.size()), fields.data()); }), 0);
    }
    uint32_t InsertArticle(const std::string& ref)
    {
        std::vector<uint8_t> img = base->Image(F_ARTICLE);
        base->PutText(img, IAR_REF, 0, ref);
        return base->Insert(F_ARTICLE, img);
    }
    void SetArea(uint32_t rec, const std::vector<uint8_t>& area)
    {
        ASSERT_EQ(area.size(), vx().GetAuxDataLen(F_ARTICLE));
        ASSERT_EQ(Code([&] { vx().SetAuxData(F_ARTICLE, rec, area.data(), 0); }), 0);
    }
    // The record's area, empty when it has none.
    std::vector<uint8_t> Area(uint32_t rec)
    {
        std::vector<uint8_t> a(vx().GetAuxDataLen(F_ARTICLE) + 1u, 0xEE);
        short r = -1;
        EXPECT_EQ(Code([&] { r = vx().GetAuxData(F_ARTICLE, rec, a.data()); }), 0);
        if (r != 0) return {};
        a.pop_back();
        return a;
    }
    uint32_t ChainOf(uint32_t rec)
    {
        LOCALRECHEADER h;
        vx().Store().ReadRecord(rec, F_ARTICLE, h, nullptr, nullptr, true);
        return h.auxAdr;
    }
    std::vector<tagDEFAUXFIELD> Def(short file)
    {
        std::vector<tagDEFAUXFIELD> out(vx().GetAuxFileNbField(file));
        if (!out.empty()) vx().GetDefAuxField(file, out.data());
        return out;
    }
    void Reopen()
    {
        base->Close();
        base->Open();
    }

    std::unique_ptr<CBASE> base;
};

// Couleur "ROUGE" (text, 11) and Poids 1.5 (real, 8) on two records, a
// third record without free-field data.
class AuxDescRecords : public AuxDesc {
protected:
    void SetUp() override
    {
        Make(SET_60000, "auxdesc_records");
        SetStruct(F_ARTICLE, {Field("Couleur", T_TEXT, 11, 1), Field("Poids", T_REAL, 8, 2)});
        a = InsertArticle("A");
        b = InsertArticle("B");
        c = InsertArticle("C");
        colour = Bytes({5, 'R', 'O', 'U', 'G', 'E', 0, 0, 0, 0, 0});
        weight = Bytes({0x3F, 0xF8, 0, 0, 0, 0, 0, 0});
        std::vector<uint8_t> area = colour;
        area.insert(area.end(), weight.begin(), weight.end());
        SetArea(a, area);
        area[1] = 'V';
        SetArea(b, area);
    }
    uint32_t a = 0, b = 0, c = 0;
    std::vector<uint8_t> colour, weight;
};

} // namespace

TEST_F(AuxDescRecords, AppendingFieldsLeavesTheRecordsAlone)
{
    const uint32_t chainA = ChainOf(a), chainB = ChainOf(b);
    SetStruct(F_ARTICLE,
              {Field("Couleur", T_TEXT, 11, 1), Field("Poids", T_REAL, 8, 2), Field("Stock", T_SHORT, 2, 0)});
    EXPECT_EQ(vx().GetAuxDataLen(F_ARTICLE), 21);
    EXPECT_EQ(ChainOf(a), chainA);
    EXPECT_EQ(ChainOf(b), chainB);
    std::vector<uint8_t> area = Area(a);
    ASSERT_EQ(area.size(), 21u);
    EXPECT_EQ(std::vector<uint8_t>(area.begin(), area.begin() + 11), colour);
    EXPECT_EQ(std::vector<uint8_t>(area.begin() + 11, area.begin() + 19), weight);
    EXPECT_EQ(area[19], 0) << "the new field reads as zeros";
    EXPECT_EQ(area[20], 0);
    EXPECT_TRUE(Area(c).empty());
}

TEST_F(AuxDescRecords, RemovingRetypingAndReorderingKeepsWhatContinues)
{
    // Poids continues (rank 2 becomes rank 2 after a new first field), Couleur
    // is dropped, a new text field comes first in rank but last in storage.
    SetStruct(F_ARTICLE, {Field("Note", T_TEXT, 5, 0), Field("Poids lourd", T_REAL, 8, 2)});
    std::vector<tagDEFAUXFIELD> def = Def(F_ARTICLE);
    ASSERT_EQ(def.size(), 2u);
    EXPECT_STREQ(def[0].szName, "Note");
    EXPECT_EQ(def[0].nRank, 1);
    EXPECT_STREQ(def[1].szName, "Poids lourd");
    EXPECT_EQ(vx().GetAuxDataLen(F_ARTICLE), 13);

    for (uint32_t rec : {a, b}) {
        std::vector<uint8_t> area = Area(rec);
        ASSERT_EQ(area.size(), 13u);
        std::vector<uint8_t> w(8);
        vx().GetAuxDataField(F_ARTICLE, 1, area.data(), w.data());
        EXPECT_EQ(w, weight);
        EXPECT_EQ(std::vector<uint8_t>(area.begin() + 8, area.end()), std::vector<uint8_t>(5, 0));
    }
    EXPECT_TRUE(Area(c).empty()) << "a record without data stays without";

    // A field whose length changes is zero-filled, the other keeps its bytes.
    SetStruct(F_ARTICLE, {Field("Note", T_TEXT, 5, 1), Field("Poids lourd", T_BYTES, 8, 2)});
    std::vector<uint8_t> area = Area(a);
    ASSERT_EQ(area.size(), 13u);
    EXPECT_EQ(area, std::vector<uint8_t>(13, 0));
    EXPECT_EQ(base->Verify(IAR_REF), 0);
    base->Keep("auxdesc_rewritten");
}

TEST_F(AuxDescRecords, ChangesPersistAcrossReopen)
{
    SetStruct(F_ARTICLE, {Field("Poids", T_REAL, 8, 2), Field("Code", T_SHORT, 2, 0)});
    SetStruct(F_FAMILLE, {Field("Remise", T_REAL, 8, 0)});
    Reopen();
    std::vector<tagDEFAUXFIELD> def = Def(F_ARTICLE);
    ASSERT_EQ(def.size(), 2u);
    EXPECT_STREQ(def[0].szName, "Poids");
    EXPECT_EQ(def[0].nType, T_REAL);
    EXPECT_STREQ(def[1].szName, "Code");
    ASSERT_EQ(Def(F_FAMILLE).size(), 1u);
    EXPECT_EQ(vx().GetNbAuxField(), 3);
    std::vector<uint8_t> area = Area(b);
    ASSERT_EQ(area.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(area.begin(), area.begin() + 8), weight);
    // The same list again changes nothing and is accepted.
    SetStruct(F_ARTICLE, Def(F_ARTICLE));
    EXPECT_EQ(Area(b), area);
}

TEST_F(AuxDescRecords, EmptyListRemovesEveryFieldAndTheData)
{
    SetStruct(F_ARTICLE, {});
    EXPECT_EQ(vx().GetAuxFileNbField(F_ARTICLE), 0);
    EXPECT_EQ(ChainOf(a), 0u);
    EXPECT_EQ(ChainOf(b), 0u);
    Reopen();
    EXPECT_EQ(vx().GetNbAuxField(), 0);
    EXPECT_EQ(base->Verify(IAR_REF), 0);
}

TEST_F(AuxDesc, RefusalsChangeNothing)
{
    Make(SET_60000, "auxdesc_refusals");
    SetStruct(F_ARTICLE, {Field("Couleur", T_TEXT, 11, 0)});
    struct {
        std::vector<tagDEFAUXFIELD> fields;
        short code;
    } cases[] = {
        {{Field("X", 99, 2, 0)}, -2612},
        {{Field("X", T_TEXT, 0, 0)}, -2612},
        {{Field("X", T_TEXT, 300, 0)}, -2612},
        {{Field("X", T_BYTES, 20000, 0), Field("Y", T_BYTES, 20000, 0)}, -2613},
        {std::vector<tagDEFAUXFIELD>(17, Field("", T_SHORT, 2, 0)), -2611},
    };
    for (auto& c : cases) {
        for (size_t i = 0; i < c.fields.size(); ++i)
            if (!c.fields[i].szName[0])
                std::snprintf(c.fields[i].szName, sizeof c.fields[i].szName, "F%zu", i);
        EXPECT_EQ(Code([&] { vx().SetAuxStruct(F_ARTICLE, short(c.fields.size()), c.fields.data()); }),
                  c.code);
        ASSERT_EQ(Def(F_ARTICLE).size(), 1u);
        EXPECT_STREQ(Def(F_ARTICLE)[0].szName, "Couleur");
    }
}

TEST_F(AuxDesc, OlderFormatKeepsItsDescriptions)
{
    // Version 0x40000 stores the 38-byte descriptions and has no formulas.
    Make(SET_40000, "auxdesc_40000");
    SetStruct(0, {Field("Remise", T_REAL, 8, 0), Field("Code client", T_TEXT, 9, 0)});
    Reopen();
    std::vector<tagDEFAUXFIELD> def = Def(0);
    ASSERT_EQ(def.size(), 2u);
    EXPECT_STREQ(def[1].szName, "Code client");
    EXPECT_EQ(def[1].nLen, 9);
    EXPECT_EQ(Code([&] { vx().SetAuxFieldFormule(0, 0, "1+1"); }), -2430);
    char text[1025];
    EXPECT_EQ(Code([&] { vx().GetAuxFieldFormule(0, 0, text); }), -2430);
}

TEST_F(AuxDesc, CreatorCodesAreWrittenToTheBase)
{
    Make(SET_60000, "auxdesc_creator");
    SetStruct(F_ARTICLE, {Field("Prix", T_REAL, 8, 0), Field("Taxe", T_REAL, 8, 0)});
    ASSERT_EQ(Code([&] { vx().SetAuxCreator(F_ARTICLE, 1, 0x41424344); }), 0);
    EXPECT_EQ(Code([&] { vx().SetAuxCreator(F_ARTICLE, 2, 0x45464748); }), -2430);
    Reopen();
    tagDEFAUXFIELDDESC d;
    ASSERT_EQ(vx().GetAuxDataFStruct(F_ARTICLE, 1, &d), 0);
    EXPECT_EQ(d.nCreator, 0x41424344u);
    ASSERT_EQ(vx().GetAuxDataFStruct(F_ARTICLE, 0, &d), 0);
    EXPECT_EQ(d.nCreator, 0u);
    // A structure change keeps the creator of a field that continues.
    SetStruct(F_ARTICLE, {Field("Taxe TVA", T_REAL, 8, 2)});
    Reopen();
    ASSERT_EQ(vx().GetAuxDataFStruct(F_ARTICLE, 0, &d), 0);
    EXPECT_EQ(d.nCreator, 0x41424344u);
    EXPECT_EQ(base->Verify(IAR_REF), 0);
}

TEST_F(AuxDesc, FormulaTexts)
{
    Make(SET_60000, "auxdesc_formula");
    SetStruct(F_ARTICLE, {Field("Prix", T_REAL, 8, 0), Field("Taxe", T_REAL, 8, 0)});
    char text[1025] = "x";
    ASSERT_EQ(Code([&] { vx().GetAuxFieldFormule(F_ARTICLE, 1, text); }), 0);
    EXPECT_STREQ(text, "") << "never set";

    ASSERT_EQ(Code([&] { vx().SetAuxFieldFormule(F_ARTICLE, 1, "Prix * 0,2 \xE9t\xE9"); }), 0);
    ASSERT_EQ(Code([&] { vx().SetAuxFieldFormule(F_ARTICLE, 0, "12"); }), 0);
    const std::string longest(1024, 'z');
    ASSERT_EQ(Code([&] { vx().SetAuxFieldFormule(F_ARTICLE, 0, longest.c_str()); }), 0) << "replaced";
    EXPECT_EQ(Code([&] { vx().SetAuxFieldFormule(F_ARTICLE, 0, (longest + "z").c_str()); }), -2430);
    Reopen();
    ASSERT_EQ(Code([&] { vx().GetAuxFieldFormule(F_ARTICLE, 1, text); }), 0);
    EXPECT_STREQ(text, "Prix * 0,2 \xE9t\xE9");
    ASSERT_EQ(Code([&] { vx().GetAuxFieldFormule(F_ARTICLE, 0, text); }), 0);
    EXPECT_EQ(std::string(text), longest);
    tagDEFAUXFIELDDESC d;
    ASSERT_EQ(vx().GetAuxDataFStruct(F_ARTICLE, 1, &d), 0);
    EXPECT_EQ(d.nFlags & VodexCore::VDX_AUXFLAG_FORMULE, 1);

    // Removed with no text; a field that does not exist is refused.
    ASSERT_EQ(Code([&] { vx().SetAuxFieldFormule(F_ARTICLE, 1, nullptr); }), 0);
    ASSERT_EQ(Code([&] { vx().GetAuxFieldFormule(F_ARTICLE, 1, text); }), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(Code([&] { vx().SetAuxFieldFormule(F_ARTICLE, 2, "1"); }), -2430);
    EXPECT_EQ(Code([&] { vx().GetAuxFieldFormule(F_FAMILLE, 0, text); }), -2430);

    // A structure change keeps the formula of a field that continues.
    SetStruct(F_ARTICLE, {Field("Prix TTC", T_REAL, 8, 1)});
    ASSERT_EQ(Code([&] { vx().GetAuxFieldFormule(F_ARTICLE, 0, text); }), 0);
    EXPECT_EQ(std::string(text), longest);
    EXPECT_EQ(base->Verify(IAR_REF), 0);
    base->Keep("auxdesc_formula");
}
