// The main window's answers to the database toolkit, through the request
// dispatcher as the toolkit sends them, on a company made for the test.
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_agenda.h"
#include "cial/f_agenda_indexes.h"
#include "cial/f_artclient.h"
#include "cial/f_artclient_indexes.h"
#include "cial/f_artcompo.h"
#include "cial/f_artcompo_indexes.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_article_indexes.h"
#include "cial/f_caisse.h"
#include "cial/f_condition.h"
#include "cial/f_depot.h"
#include "cial/f_depotcontact.h"
#include "cial/f_enumstatart.h"
#include "cial/f_enumstatart_indexes.h"
#include "cial/f_famcompta.h"
#include "cial/f_famcompta_indexes.h"
#include "cial/f_famfourniss.h"
#include "cial/f_famille.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_glossaire.h"
#include "cial/f_nomenclat.h"
#include "cial/f_nomenclat_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifselect.h"
#include "companytest.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_comptetg.h"
#include "cpta/f_comptetg_indexes.h"
#include "cpta/f_contactt.h"
#include "cpta/f_emodeler.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_modeler.h"
#include "cpta/f_reglementt.h"
#include "gxtest/boxwatch.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "tradeshell/agendasave.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/recordscreen.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

LRESULT Ask(WPARAM code, const void* block)
{
    return HostDataHook(code, reinterpret_cast<LPARAM>(const_cast<void*>(block)));
}

// Without a company, neither set has a base.
TEST(DataHooksClosed, NoCompanyMeansNoBase)
{
    for (int16_t set : {int16_t(2000), int16_t(5000), int16_t(3000)})
        EXPECT_EQ(Ask(SREQ_BASEOFKIND, &set), -1);
    EXPECT_EQ(Ask(SREQ_APPVERSION, nullptr), 0x50000);
    EXPECT_EQ(Ask(SREQ_CREATOR, nullptr), 0x56414B4F); // "VAKO"
    EXPECT_EQ(Ask(2130, nullptr), 0);
    EXPECT_EQ(Ask(2131, nullptr), 0);
}

class DataHooks : public tradestatetest::COMPANYTEST {
protected:
    DataHooks() : COMPANYTEST("tradeshell_work", "datahooks") {}

    template <class RECORD> void Insert(const std::function<void(RECORD&)>& fill)
    {
        RECORD r(&Cial());
        fill(r);
        ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, RECORD::FILE_NUMBER, r.GetImage()), 0);
    }
    void Family(const char* code, const char* name)
    {
        Insert<CIAL::CFFAMILLE>([&](CIAL::CFFAMILLE& f) {
            f.SetFA_CodeFamille(code);
            f.SetFA_Intitule(name);
        });
    }
    void Item(const char* ref, const char* design, short bom = 0, const char* family = "FAM")
    {
        Insert<CIAL::CFARTICLE>([&](CIAL::CFARTICLE& a) {
            a.SetAR_Ref(ref);
            a.SetAR_Design(design);
            a.SetFA_CodeFamille(family);
            a.SetAR_Nomencl(bom);
        });
    }
    void Component(const char* parent, const char* component, short order, const char* operation = "")
    {
        Insert<CIAL::CFNOMENCLAT>([&](CIAL::CFNOMENCLAT& n) {
            n.SetAR_Ref(parent);
            n.SetNO_RefDet(component);
            n.SetNO_Ordre(order);
            n.SetNO_Operation(operation);
        });
    }
    // The item as the toolkit holds it: read, and current in the engine.
    std::vector<unsigned char> ReadItem(const char* ref)
    {
        using A = CIAL::CFARTICLE;
        std::vector<unsigned char> image(A::IMAGE_SIZE, 0);
        std::strcpy(reinterpret_cast<char*>(image.data()) + A::Off::AR_Ref, ref);
        EXPECT_EQ(VX_Acces(CommercialDbHandle, VXACC_EQGREATER, CIAL::CIAR_REF::INDEX_NUMBER, image.data()),
                  0);
        return image;
    }
    short Test(int16_t file, uint16_t id, const void* record, int16_t op, const char* from,
               const char* to = "")
    {
        SEARCHTESTREQUEST r{};
        r.dbKind = 2000;
        r.fileNumber = file;
        r.fieldId = id;
        r.record = record;
        r.crit.fieldId = id;
        r.crit.op = op;
        std::strcpy(r.crit.from, from);
        std::strcpy(r.crit.to, to);
        return static_cast<short>(Ask(SREQ_TESTCRIT, &r));
    }
    void SetItemFreeFields(std::initializer_list<VodexCore::tagDEFAUXFIELD> fields)
    {
        ASSERT_EQ(VX_SetAuxDataStruct(CommercialDbHandle, CIAL::CFARTICLE::FILE_NUMBER,
                                      static_cast<short>(fields.size()), fields.begin()),
                  0);
    }
    static VodexCore::tagDEFAUXFIELD Free(const char* name, uint16_t type, uint16_t length, uint16_t rank)
    {
        VodexCore::tagDEFAUXFIELD f{};
        f.nLen = length;
        f.nType = type;
        f.nRank = rank;
        std::memcpy(f.szName, name, strnlen(name, sizeof f.szName - 1));
        return f;
    }
};

TEST_F(DataHooks, EachSetAnswersItsOpenBase)
{
    int16_t set = 2000;
    EXPECT_EQ(Ask(SREQ_BASEOFKIND, &set), CommercialDbHandle);
    set = 5000;
    EXPECT_EQ(Ask(SREQ_BASEOFKIND, &set), AccountingDbHandle);
    set = 3000;
    EXPECT_EQ(Ask(SREQ_BASEOFKIND, &set), -1);
}

TEST_F(DataHooks, PlaceholderNamesAreReadOnlyWhereTheyExist)
{
    std::memcpy(CialParameterImage(2) + 36, "Couleur", 8);     // the second item statistic
    std::memcpy(CptaParameterImage(3) + 9 * 36, "Secteur", 8); // the tenth third-party statistic
    SetItemFreeFields(
        {Free("Origine", 9, 21, 1), Free("A designation far longer than the engine keeps", 9, 21, 2)});
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        {"%s2", "Couleur"},
        {"%t10", "Secteur"},
        {"%q10", "Secteur"},
        {"%a1", "Origine"},
        {"%a2", "A designation far longer than t"}, // 31 characters at most
        {"%a3", ""},                                // the items have two free fields
        // Numbers outside the tables keep the label, nothing is read.
        {"%s0", "%s0"},
        {"%s6", "%s6"},
        {"%q11", "%q11"},
        {"%t0", "%t0"},
        {"%x1", "%x1"},
        {"Libellé", "Libellé"},
    };
    for (const auto& c : cases) {
        char name[256] = {};
        std::strcpy(name, c.label);
        SEARCHNAMEREQUEST r{0x8044, name};
        EXPECT_EQ(Ask(SREQ_FIELDNAME, &r), 0);
        EXPECT_STREQ(name, c.name) << c.label;
    }
}

TEST_F(DataHooks, ListsLeaveOutTheRecordsTheyDoNotShow)
{
    using A = CIAL::CFARTICLE;
    std::vector<unsigned char> item(A::IMAGE_SIZE, 0);
    auto skip = [&](int16_t set, int16_t file, int16_t list, const void* record) {
        SEARCHSKIPREQUEST r{set, file, list, record};
        return Ask(SREQ_SKIPRECORD, &r);
    };
    const int16_t bom = 2;
    std::memcpy(item.data() + A::Off::AR_Nomencl, &bom, 2);
    EXPECT_EQ(skip(2000, A::FILE_NUMBER, 17563, item.data()), 1);
    EXPECT_EQ(skip(2000, A::FILE_NUMBER, 17526, item.data()), 0);
    EXPECT_EQ(skip(2000, A::FILE_NUMBER, 17000, item.data()), 0);
    std::memset(item.data() + A::Off::AR_Nomencl, 0, 2);
    EXPECT_EQ(skip(2000, A::FILE_NUMBER, 17526, item.data()), 1);

    using G = CIAL::CFGLOSSAIRE;
    std::vector<unsigned char> gloss(G::IMAGE_SIZE, 0);
    gloss[G::Off::GL_Domaine] = 2;
    EXPECT_EQ(skip(2000, G::FILE_NUMBER, 1, gloss.data()), 1);
    EXPECT_EQ(skip(5000, G::FILE_NUMBER, 1, gloss.data()), 0) << "the set counts";

    using T = CPTA::CFCOMPTET;
    std::vector<unsigned char> tiers(T::IMAGE_SIZE, 0);
    tiers[T::Off::CT_Type] = 1;
    EXPECT_EQ(skip(5000, T::FILE_NUMBER, 17528, tiers.data()), 1);
    EXPECT_EQ(skip(5000, T::FILE_NUMBER, 17529, tiers.data()), 0);
}

TEST_F(DataHooks, ValuesOfStatisticsAndMissingFreeFields)
{
    using A = CIAL::CFARTICLE;
    SetItemFreeFields({Free("Origine", 9, 21, 1), Free("Poids", 7, 8, 2), Free("Note", 9, 11, 3)});
    Insert<A>([](A& a) {
        a.SetAR_Ref("VIS");
        a.SetAR_Stat(2, "Rouge");
    });
    auto item = ReadItem("VIS");
    char value[kSearchValueSize] = {};
    SEARCHGETVALUEREQUEST r{2000, A::FILE_NUMBER, 0x800C, item.data(), value, 0, 0, 0};
    ASSERT_EQ(Ask(SREQ_GETVALUE, &r), 1);
    EXPECT_STREQ(value, "Rouge");
    EXPECT_EQ(r.type, 9);
    EXPECT_EQ(r.length, 22);

    r.fieldId = 0x8044 + 4; // free field 5 of three
    ASSERT_EQ(Ask(SREQ_GETVALUE, &r), 1);
    EXPECT_EQ(r.type, 9);
    EXPECT_EQ(r.length, 35);
    EXPECT_STREQ(value, "");

    r.fieldId = 0x0602; // the toolkit formats AR_Design itself
    EXPECT_EQ(Ask(SREQ_GETVALUE, &r), 0);
}

TEST_F(DataHooks, RangePositionsMapThroughTheListTables)
{
    // Ranges 1 (product), 2 (quantity), 3 (product): positions 1 and 2 of
    // the product list are ranges 1 and 3.
    unsigned char* gammes = CialParameterImage(5);
    std::memcpy(gammes, "Taille", 7);
    std::memcpy(gammes + 38, "Quantité", 9);
    gammes[38 + 36] = 1;
    std::memcpy(gammes + 76, "Couleur", 8);
    BuildRangePositionTables();
    EXPECT_EQ(ProductRangeByPosition[1], 1);
    EXPECT_EQ(ProductRangeByPosition[2], 3);
    EXPECT_EQ(QuantityRangeByPosition[1], 2);

    CRITTEST c{};
    c.op = CRITOP_EQUAL;
    const struct {
        const char* position;
        int16_t range;
        short answer;
    } cases[] = {
        {"2", 3, 1}, {"1", 3, 0}, {"0", 0, 1}, {"50", 0, 0}, {"-1", 0, 0},
    };
    for (const auto& k : cases) {
        std::strcpy(c.from, k.position);
        EXPECT_EQ(CritTestRangePos(c, k.range, ProductRangeByPosition), k.answer) << k.position;
        EXPECT_STREQ(c.from, k.position) << "the criterion keeps its positions";
    }
}

TEST_F(DataHooks, SubFileRowsAskTheirOwnerForOtherFields)
{
    Family("FAM", "Quincaillerie");
    Item("VIS", "Vis à bois");
    using AF = CIAL::CFARTFOURNISS;
    AF row(&Cial());
    row.SetAR_Ref("VIS");
    row.SetCT_Num("FOUR01");
    EXPECT_EQ(Test(AF::FILE_NUMBER, 0x802, row.GetImage(), CRITOP_EQUAL, "FOUR01"), 1);
    EXPECT_EQ(Test(AF::FILE_NUMBER, 0x602, row.GetImage(), CRITOP_BEGINS, "Vis"), 1);
    EXPECT_EQ(Test(AF::FILE_NUMBER, 0x602, row.GetImage(), CRITOP_BEGINS, "Clou"), 0);
    row.SetAR_Ref("ABSENT");
    EXPECT_EQ(Test(AF::FILE_NUMBER, 0x602, row.GetImage(), CRITOP_BEGINS, ""), 0)
        << "a missing item answers 0";

    using FF = CIAL::CFFAMFOURNISS;
    FF frow(&Cial());
    frow.SetFA_CodeFamille("FAM");
    EXPECT_EQ(Test(FF::FILE_NUMBER, 0x503, frow.GetImage(), CRITOP_CONTAINS, "caill"), 1);
    EXPECT_EQ(Test(FF::FILE_NUMBER, 0x1306, frow.GetImage(), CRITOP_EQUAL, ""), 0) << "unnamed on a family";

    // Sets and files without a tester do not restrict the search.
    SEARCHTESTREQUEST r{};
    r.dbKind = 3000;
    r.record = frow.GetImage();
    EXPECT_EQ(Ask(SREQ_TESTCRIT, &r), 1);
    EXPECT_EQ(Test(45, 0x601, frow.GetImage(), CRITOP_EQUAL, "X"), 1);
}

TEST_F(DataHooks, AnItemWithoutAccountingRowsIsTestedOnItsFamilysRows)
{
    Family("FAM", "Quincaillerie");
    Item("VIS", "Vis");
    Insert<CIAL::CFFAMCOMPTA>([](CIAL::CFFAMCOMPTA& f) {
        f.SetFA_CodeFamille("FAM");
        f.SetFCP_Type(1);
        f.SetFCP_Champ(1);
        f.SetCPT_CompteG("60100000");
    });
    auto item = ReadItem("VIS");
    EXPECT_EQ(Test(11, 0x8001, item.data(), CRITOP_EQUAL, "60100000"), 1);
    EXPECT_EQ(Test(11, 0x8001, item.data(), CRITOP_EQUAL, "70100000"), 0);
    EXPECT_EQ(Test(11, 0x8001, item.data(), CRITOP_BETWEEN, "", ""), 1) << "both bounds empty";
}

TEST_F(DataHooks, SuppliersAndWhereUsed)
{
    Family("FAM", "Quincaillerie");
    Item("VIS", "Vis");
    Item("KIT", "Kit", 1);
    Component("KIT", "VIS", 1);
    auto vis = ReadItem("VIS");
    auto kit = ReadItem("KIT");
    // No supplier: "has a supplier" with a nonzero number asks for those without.
    EXPECT_EQ(Test(11, 0x8006, vis.data(), CRITOP_EQUAL, "0"), 0);
    EXPECT_EQ(Test(11, 0x8006, vis.data(), CRITOP_EQUAL, "1"), 1);
    // Where used: VIS is in a bill of type 1, KIT in none.
    EXPECT_EQ(Test(11, 0x8008, vis.data(), CRITOP_EQUAL, "1"), 1);
    EXPECT_EQ(Test(11, 0x8008, kit.data(), CRITOP_EQUAL, "0"), 1);
    EXPECT_EQ(Test(11, 0x8008, kit.data(), CRITOP_EQUAL, "1"), 0);
}

TEST_F(DataHooks, TheBillOfMaterialsWalkStopsAtAMissingComponent)
{
    Family("FAM", "Quincaillerie");
    Item("KIT", "Kit", 1);
    Item("SOUS", "Sous-ensemble", 1);
    Item("VIS", "Vis");
    Component("KIT", "SOUS", 1, "OP1");
    Component("KIT", "ABSENT", 2, "OP2");
    Component("KIT", "VIS", 3, "OP3");
    Component("SOUS", "VIS", 1, "OPS");
    auto kit = ReadItem("KIT");
    EXPECT_EQ(Test(11, 0xE08, kit.data(), CRITOP_EQUAL, "OPS"), 1) << "depth first into SOUS";
    EXPECT_EQ(Test(11, 0xE08, kit.data(), CRITOP_EQUAL, "OP2"), 1) << "the missing row is tested";
    EXPECT_EQ(Test(11, 0xE08, kit.data(), CRITOP_EQUAL, "OP3"), 0) << "rows after it are not";
    EXPECT_EQ(Test(11, 0xE02, kit.data(), CRITOP_EQUAL, "SOUS"), 1);
}

TEST_F(DataHooks, ABulkDesignationMayNotBeEmpty)
{
    Family("FAM", "Quincaillerie");
    Item("VIS", "Vis");
    auto item = ReadItem("VIS");
    SEARCHWRITEREQUEST w{CommercialDbHandle, 11, 0x0602, item.data(), "", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 4423);
    EXPECT_STREQ(reinterpret_cast<char*>(ReadItem("VIS").data()) + CIAL::CFARTICLE::Off::AR_Design, "Vis");

    item = ReadItem("VIS");
    w.record = item.data();
    w.value = "Vis inox";
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(ReadItem("VIS").data()) + CIAL::CFARTICLE::Off::AR_Design,
                 "Vis inox");

    // A new statistic text becomes one of the values of that statistic.
    item = ReadItem("VIS");
    w.record = item.data();
    w.fieldId = 0x800B;
    w.value = "Inox";
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    using S = CIAL::CFENUMSTATART;
    std::vector<unsigned char> value(S::IMAGE_SIZE, 0);
    value[S::Off::SA_Champ] = 2;
    std::strcpy(reinterpret_cast<char*>(value.data()) + S::Off::SA_Enumere, "Inox");
    EXPECT_EQ(VX_Acces(CommercialDbHandle, VXACC_TESTKEY, CIAL::CISA_ENUMERE::INDEX_NUMBER, value.data()), 0);
}

TEST_F(DataHooks, ABillOfMaterialsLineCannotNameItsOwnParent)
{
    Family("FAM", "Quincaillerie");
    Item("KIT", "Kit", 1);
    Item("VIS", "Vis");
    Component("KIT", "VIS", 1);
    using NO = CIAL::CFNOMENCLAT;
    std::vector<unsigned char> line(NO::IMAGE_SIZE, 0);
    std::strcpy(reinterpret_cast<char*>(line.data()), "KIT");
    line[NO::Off::NO_Ordre] = 1;
    ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_EQGREATER, CIAL::CINO_ORDRE::INDEX_NUMBER, line.data()), 0);
    gxtest::BoxWatcher boxes;
    boxes.Expect("propre nomenclature", IDOK);
    SEARCHWRITEREQUEST w{CommercialDbHandle, NO::FILE_NUMBER, 0x0E02, line.data(), "KIT", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 1);
    EXPECT_TRUE(boxes.Finish().empty());
}

TEST_F(DataHooks, ARecordOpensTheScreenOfItsOwner)
{
    Family("FAM", "Quincaillerie");
    Item("VIS", "Vis");
    Item("ECROU", "Ecrou");
    Insert<CIAL::CFARTCLIENT>([](CIAL::CFARTCLIENT& c) {
        c.SetAR_Ref("ECROU");
        c.SetCT_Num("CLIENT1");
    });
    // The row's position, and its item's.
    std::vector<unsigned char> row(CIAL::CFARTCLIENT::IMAGE_SIZE, 0);
    std::strcpy(reinterpret_cast<char*>(row.data()) + CIAL::CFARTCLIENT::Off::CT_Num, "CLIENT1");
    ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_EQGREATER, CIAL::CIAC_CLIREF::INDEX_NUMBER, row.data()), 1);
    uint32_t rowPos = 0, itemPos = 0;
    ASSERT_EQ(VX_GetRecordPos(CommercialDbHandle, CIAL::CFARTCLIENT::FILE_NUMBER, &rowPos), 0);
    ReadItem("ECROU");
    ASSERT_EQ(VX_GetRecordPos(CommercialDbHandle, CIAL::CFARTICLE::FILE_NUMBER, &itemPos), 0);

    SEARCHOPENREQUEST r{4401, 4449, rowPos, CommercialDbHandle, CIAL::CFARTCLIENT::FILE_NUMBER, 0};
    RECORDSCREEN s = RecordScreenFor(r);
    EXPECT_EQ(s.window, 4449);
    EXPECT_EQ(s.pos, itemPos);
    // A file without a screen of its own opens what the list proposes.
    r = {2900, 2901, 77, CommercialDbHandle, 29, 0};
    s = RecordScreenFor(r);
    EXPECT_EQ(s.window, 2900);
    EXPECT_EQ(s.templateId, 2901);
    EXPECT_EQ(s.pos, 77u);
    // Analytic accounts: the card of screen 4701, otherwise the analytic window.
    r = {4701, 4701, 5, AccountingDbHandle, 6, 0};
    EXPECT_EQ(RecordScreenFor(r).window, 4701);
    r.listScreen = 7801;
    EXPECT_EQ(RecordScreenFor(r).window, 7801);
    // Another base opens nothing; nor does a screen not built yet.
    r.base = 99;
    EXPECT_EQ(RecordScreenFor(r).window, 0);
    r = {4401, 4449, rowPos, CommercialDbHandle, CIAL::CFARTCLIENT::FILE_NUMBER, 0};
    EXPECT_EQ(Ask(SREQ_OPENRECORD, &r), 0);
}

TEST(SearchContexts, TheActiveScreenNamesTheCardOfItsFamily)
{
    const int16_t cases[][2] = {{0, 0},       {14500, 14050}, {6501, 6500},
                                {4401, 4449}, {9401, 9420},   {1234, 1234}};
    for (const auto& c : cases) EXPECT_EQ(SearchContextOf(c[0]), c[1]) << c[0];
}

TEST_F(DataHooks, OtherFilesAndAccountingRecords)
{
    auto test = [&](int16_t set, int16_t file, uint16_t id, const void* record, int16_t op,
                    const char* from) {
        SEARCHTESTREQUEST r{};
        r.dbKind = set;
        r.fileNumber = file;
        r.fieldId = id;
        r.record = record;
        r.crit.fieldId = id;
        r.crit.op = op;
        std::strcpy(r.crit.from, from);
        return Ask(SREQ_TESTCRIT, &r);
    };
    // An agenda event of an item answers 0 to the depot identifier; its span
    // kind by its dates.
    CIAL::CFAGENDA event(&Cial());
    event.SetAG_Domaine(4);
    event.SetAG_Interes("VIS");
    event.SetAG_Debut(0x3A21);
    event.SetAG_Fin(0x3A21);
    EXPECT_EQ(test(2000, 28, 0x802D, event.GetImage(), CRITOP_BEGINS, ""), 0);
    EXPECT_EQ(test(2000, 28, 0x8031, event.GetImage(), CRITOP_EQUAL, "VIS"), 1);
    EXPECT_EQ(test(2000, 28, 0x8032, event.GetImage(), CRITOP_EQUAL, "0"), 1);
    EXPECT_EQ(test(2000, 28, 0x8032, event.GetImage(), CRITOP_EQUAL, "3"), 0);
    // Tariff scales: no dates is kind 0, the same start and end kind 1.
    CIAL::CFTARIF scale(&Cial());
    EXPECT_EQ(test(2000, 31, 0x8027, scale.GetImage(), CRITOP_EQUAL, "0"), 1);
    scale.SetTF_Debut(0x3A21);
    scale.SetTF_Fin(0x3A21);
    EXPECT_EQ(test(2000, 31, 0x8027, scale.GetImage(), CRITOP_EQUAL, "1"), 1);
    // A grid model of another type answers 0 to everything.
    CPTA::CFMODELEG grid(&Cpta());
    grid.SetMG_Type(1);
    EXPECT_EQ(test(5000, 27, 0x2202, grid.GetImage(), CRITOP_EQUAL, "1"), 0);
    // A third party without a main bank.
    CPTA::CFCOMPTET tiers(&Cpta());
    tiers.SetCT_Num("CLIENT1");
    EXPECT_EQ(test(5000, 10, 0x226, tiers.GetImage(), CRITOP_EQUAL, "1"), 1);
    EXPECT_EQ(test(5000, 10, 0x213, tiers.GetImage(), CRITOP_EQUAL, "CLIENT1"), 1);
    // Beyond the free fields, and unnamed identifiers: 0.
    CPTA::CFCOMPTEG account(&Cpta());
    EXPECT_EQ(test(5000, 1, 0x8084, account.GetImage(), CRITOP_EQUAL, ""), 0);
    EXPECT_EQ(test(5000, 1, 0x8044, account.GetImage(), CRITOP_EQUAL, ""), 0) << "no free fields";
}

TEST_F(DataHooks, AnAccountingRowTakesOnlyAnExistingDetailAccount)
{
    CPTA::CFCOMPTEG account(&Cpta());
    account.SetCG_Num("60100000");
    account.SetCG_Intitule("Achats");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFCOMPTEG::FILE_NUMBER, account.GetImage()),
              0);
    Insert<CIAL::CFFAMCOMPTA>([](CIAL::CFFAMCOMPTA& f) {
        f.SetFA_CodeFamille("FAM");
        f.SetFCP_Type(1);
        f.SetFCP_Champ(1);
    });
    using F = CIAL::CFFAMCOMPTA;
    auto read = [&] {
        std::vector<unsigned char> row(F::IMAGE_SIZE, 0);
        std::strcpy(reinterpret_cast<char*>(row.data()), "FAM");
        EXPECT_LE(VX_Acces(CommercialDbHandle, VXACC_EQGREATER, CIAL::CIFCP_CODE::INDEX_NUMBER, row.data()),
                  1);
        return row;
    };
    auto row = read();
    SEARCHWRITEREQUEST w{CommercialDbHandle, F::FILE_NUMBER, 0x8001, row.data(), "70100000", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 4057);
    EXPECT_STREQ(reinterpret_cast<char*>(read().data()) + F::Off::FCP_Compta, "");
    row = read();
    w.record = row.data();
    w.value = "60100000";
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(read().data()) + F::Off::FCP_Compta, "60100000");
    row = read();
    w.record = row.data();
    w.fieldId = 0x8086;
    w.value = "C01";
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 4059) << "no such tax code";
}

TEST_F(DataHooks, AnItemsRangeValuesPackagingsAndRouting)
{
    Family("FAM", "Quincaillerie");
    Item("VIS", "Vis");
    Insert<CIAL::CFARTGAMME>([](CIAL::CFARTGAMME& g) {
        g.SetAR_Ref("VIS");
        g.SetAG_No(1);
        g.SetEG_Enumere("Rouge");
        g.SetAG_Type(0);
    });
    Insert<CIAL::CFCONDITION>([](CIAL::CFCONDITION& p) {
        p.SetAR_Ref("VIS");
        p.SetCO_No(1);
        p.SetEC_Enumere("Carton");
        p.SetCO_Ref("VIS-C");
    });
    Insert<CIAL::CFARTCOMPO>([](CIAL::CFARTCOMPO& o) {
        o.SetAR_Ref("VIS");
        o.SetAT_Operation("10");
        o.SetRP_Code("TOUR");
        o.SetAT_Ordre(1);
    });
    auto vis = ReadItem("VIS");
    EXPECT_EQ(Test(11, 0x8040, vis.data(), CRITOP_EQUAL, "Rouge"), 1);
    EXPECT_EQ(Test(11, 0x8041, vis.data(), CRITOP_EQUAL, "Rouge"), 0) << "not a value of range 2";
    EXPECT_EQ(Test(11, 0x8009, vis.data(), CRITOP_EQUAL, "Carton"), 1);
    EXPECT_EQ(Test(11, 0xF06, vis.data(), CRITOP_BEGINS, "VIS-"), 1);
    EXPECT_EQ(Test(11, 0x6803, vis.data(), CRITOP_EQUAL, "TOUR"), 1);
    EXPECT_EQ(Test(11, 0x6803, vis.data(), CRITOP_EQUAL, "FOUR"), 0);
    EXPECT_EQ(Test(11, 0xF903, vis.data(), CRITOP_EQUAL, "1"), 0) << "no models";
}

TEST_F(DataHooks, TariffCategoriesOfFamiliesAndItems)
{
    // Two named categories; the rest have no name.
    unsigned char* cats = CialParameterImage(15);
    std::memset(cats, 0, 32 * 38);
    std::memcpy(cats, "Détaillants", 12);
    std::memcpy(cats + 38, "Grossistes", 11);
    Insert<CIAL::CFFAMILLE>([](CIAL::CFFAMILLE& f) {
        f.SetFA_CodeFamille("FAM");
        f.SetFA_Coef(1.5);
    });
    Insert<CIAL::CFFAMILLE>([](CIAL::CFFAMILLE& f) {
        f.SetFA_CodeFamille("TOTAL");
        f.SetFA_Type(1);
    });
    std::vector<unsigned char> family(CIAL::CFFAMILLE::IMAGE_SIZE, 0);
    std::strcpy(reinterpret_cast<char*>(family.data()), "FAM");
    ASSERT_LE(VX_Acces(CommercialDbHandle, VXACC_EQGREATER, CIAL::CIFA_CODE::INDEX_NUMBER, family.data()), 1);
    // No stored category row: each named one takes the family's coefficient.
    EXPECT_EQ(Test(4, 0x1303, family.data(), CRITOP_EQUAL, "1,5"), 1);
    EXPECT_EQ(Test(4, 0x1302, family.data(), CRITOP_EQUAL, "1"), 1) << "the second category";
    EXPECT_EQ(Test(4, 0x1302, family.data(), CRITOP_EQUAL, "2"), 0) << "the third has no name";
    CIAL::CFFAMILLE total(&Cial());
    total.SetFA_Type(1);
    EXPECT_EQ(Test(4, 0x1303, total.GetImage(), CRITOP_EQUAL, "0"), 0) << "a total family";

    Insert<CIAL::CFARTICLE>([](CIAL::CFARTICLE& a) {
        a.SetAR_Ref("VIS");
        a.SetFA_CodeFamille("FAM");
        a.SetAR_PrixVen(12);
        a.SetAR_Coef(2);
    });
    auto vis = ReadItem("VIS");
    EXPECT_EQ(Test(11, 0x903, vis.data(), CRITOP_EQUAL, "12"), 1) << "the item's own price";
    EXPECT_EQ(Test(11, 0x904, vis.data(), CRITOP_EQUAL, "2"), 1) << "the item's own coefficient";
    EXPECT_EQ(Test(11, 0x903, vis.data(), CRITOP_EQUAL, "13"), 0);
}

TEST_F(DataHooks, BulkUpdatesOfAccountsAndThirdParties)
{
    using G = CPTA::CFCOMPTEG;
    using T = CPTA::CFCOMPTET;
    auto insert = [&](auto& record, short file) {
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, file, record.GetImage()), 0);
    };
    G total(&Cpta());
    total.SetCG_Num("4");
    total.SetCG_Type(1);
    total.SetCG_Intitule("Tiers");
    insert(total, G::FILE_NUMBER);
    G detail(&Cpta());
    detail.SetCG_Num("401000");
    detail.SetCG_Intitule("Fournisseurs");
    insert(detail, G::FILE_NUMBER);
    T tiers(&Cpta());
    tiers.SetCT_Num("CLIENT1");
    tiers.SetCT_Intitule("Client un");
    insert(tiers, T::FILE_NUMBER);

    auto readAccount = [&](const char* number) {
        std::vector<unsigned char> image(G::IMAGE_SIZE, 0);
        std::strcpy(reinterpret_cast<char*>(image.data()) + G::Off::CG_Num, number);
        EXPECT_EQ(VX_Acces(AccountingDbHandle, VXACC_EQGREATER, CPTA::CICG_NUM::INDEX_NUMBER, image.data()),
                  0);
        return image;
    };
    auto shortAt = [](const std::vector<unsigned char>& image, size_t at) {
        int16_t v = 0;
        std::memcpy(&v, image.data() + at, 2);
        return v;
    };
    const int16_t one = 1, three = 3;
    // A detail-only field of a total account changes nothing.
    auto image = readAccount("4");
    SEARCHWRITEREQUEST w{AccountingDbHandle, G::FILE_NUMBER, 0x010A, image.data(), &one, 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_EQ(shortAt(readAccount("4"), G::Off::CG_Report), 0);
    // A currency for an account not kept in currency is not taken.
    image = readAccount("401000");
    w = {AccountingDbHandle, G::FILE_NUMBER, 0x0117, image.data(), &three, 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_EQ(shortAt(readAccount("401000"), G::Off::N_Devise), 0);
    image = readAccount("401000");
    w = {AccountingDbHandle, G::FILE_NUMBER, 0x010A, image.data(), &one, 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_EQ(shortAt(readAccount("401000"), G::Off::CG_Report), 1);
    // An empty name is refused.
    image = readAccount("401000");
    w = {AccountingDbHandle, G::FILE_NUMBER, 0x0103, image.data(), "", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 25954);

    // A section that does not exist leaves the third party's, without error.
    std::vector<unsigned char> t(T::IMAGE_SIZE, 0);
    std::strcpy(reinterpret_cast<char*>(t.data()) + T::Off::CT_Num, "CLIENT1");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_EQGREATER, CPTA::CICT_NUM::INDEX_NUMBER, t.data()), 0);
    w = {AccountingDbHandle, T::FILE_NUMBER, 0x023A, t.data(), "INCONNUE", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(t.data()) + T::Off::CA_Num, "");
    w = {AccountingDbHandle, T::FILE_NUMBER, 0x0204, t.data(), "", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 25955);
}

TEST_F(DataHooks, TheAgendaListsFirstAndLastRows)
{
    const PACKEDDATE today = DateToday(nullptr, nullptr);
    auto event = [&](int16_t domain, const char* party, int16_t reminder, PACKEDDATE start) {
        Insert<CIAL::CFAGENDA>([&](CIAL::CFAGENDA& e) {
            e.SetAG_Domaine(domain);
            e.SetAG_Interes(party);
            e.SetAG_Veille(reminder);
            e.SetAG_Debut(start);
            e.SetAG_Fin(start);
        });
    };
    event(1, "DUE", 1, today);
    event(1, "LATER", 1, DateAddDays(today, 400));
    event(3, "12", 0, today);
    using G = CIAL::CFAGENDA;
    std::vector<unsigned char> image(G::IMAGE_SIZE + 8, 0);
    auto party = [&] { return std::string(reinterpret_cast<char*>(image.data()) + G::Off::AG_Interes); };
    const short reminders = CIAL::CIAG_VEILLE::INDEX_NUMBER, byParty = CIAL::CIAG_INTERES::INDEX_NUMBER;
    // The reminder list stops at the warning horizon.
    ASSERT_EQ(AgendaListEnd(reminders, 0, false, image.data()), 0);
    EXPECT_EQ(party(), "DUE");
    ASSERT_EQ(AgendaListEnd(reminders, 0, true, image.data()), 0);
    EXPECT_EQ(party(), "DUE");
    // A domain filter keeps its domain only.
    ASSERT_EQ(AgendaListEnd(byParty, 2, false, image.data()), 0);
    EXPECT_EQ(party(), "DUE");
    ASSERT_EQ(AgendaListEnd(byParty, 2, true, image.data()), 0);
    EXPECT_EQ(party(), "LATER");
    EXPECT_EQ(AgendaListEnd(byParty, 5, false, image.data()), 1) << "no item event";
    EXPECT_EQ(AgendaListEnd(byParty, 3, true, image.data()), 1) << "no supplier event";
    ASSERT_EQ(AgendaListEnd(byParty, 0, true, image.data()), 0);
    EXPECT_EQ(party(), "12");
}

TEST_F(DataHooks, ARoutingLineTakesAnExistingResource)
{
    Family("FAM", "Quincaillerie");
    Item("VIS", "Vis");
    Insert<CIAL::CFRESSOURCEPROD>([](CIAL::CFRESSOURCEPROD& p) {
        p.SetRP_Code("FOUR");
        p.SetRP_Intitule("Four");
    });
    Insert<CIAL::CFARTCOMPO>([](CIAL::CFARTCOMPO& o) {
        o.SetAR_Ref("VIS");
        o.SetAT_Operation("10");
        o.SetRP_Code("TOUR");
        o.SetAT_Ordre(1);
    });
    using O = CIAL::CFARTCOMPO;
    auto read = [&] {
        std::vector<unsigned char> line(O::IMAGE_SIZE, 0);
        std::strcpy(reinterpret_cast<char*>(line.data()), "VIS");
        EXPECT_LE(VX_Acces(CommercialDbHandle, VXACC_EQGREATER, CIAL::CIAT_ORDRE::INDEX_NUMBER, line.data()),
                  1);
        return line;
    };
    auto line = read();
    SEARCHWRITEREQUEST w{CommercialDbHandle, O::FILE_NUMBER, 0x6803, line.data(), "ABSENT", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 1) << "refused without a message";
    EXPECT_STREQ(reinterpret_cast<char*>(read().data()) + O::Off::RP_Code, "TOUR");
    line = read();
    w.record = line.data();
    w.value = "FOUR";
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(read().data()) + O::Off::RP_Code, "FOUR");
}

TEST_F(DataHooks, AThirdPartyIsTestedOnItsContactsAndPaymentDays)
{
    CPTA::CFCONTACTT contact(&Cpta());
    contact.SetCT_Num("CLIENT1");
    contact.SetCT_Nom("Martin");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFCONTACTT::FILE_NUMBER, contact.GetImage()),
              0);
    CPTA::CFREGLEMENTT term(&Cpta());
    term.SetCT_Num("CLIENT1");
    term.SetN_Reglement(1);
    term.SetRT_JourTb(2, 15);
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFREGLEMENTT::FILE_NUMBER, term.GetImage()),
              0);
    CPTA::CFCOMPTET tiers(&Cpta());
    tiers.SetCT_Num("CLIENT1");
    auto test = [&](uint16_t id, const char* from) {
        SEARCHTESTREQUEST r{};
        r.dbKind = 5000;
        r.fileNumber = 10;
        r.fieldId = id;
        r.record = tiers.GetImage();
        r.crit.fieldId = id;
        r.crit.op = CRITOP_EQUAL;
        std::strcpy(r.crit.from, from);
        return Ask(SREQ_TESTCRIT, &r);
    };
    EXPECT_EQ(test(0x4602, "Martin"), 1);
    EXPECT_EQ(test(0x4602, "Durand"), 0);
    EXPECT_EQ(test(0x1E05, "15"), 1) << "the third day";
    EXPECT_EQ(test(0x1E05, "16"), 0);
    tiers.SetCT_Num("CLIENT2");
    EXPECT_EQ(test(0x4602, "Martin"), 0) << "another account's contact";
}

TEST_F(DataHooks, OwnersAreTestedOnTheirNumberedRows)
{
    auto test = [&](int16_t set, int16_t file, uint16_t id, const void* record, const char* from) {
        SEARCHTESTREQUEST r{};
        r.dbKind = set;
        r.fileNumber = file;
        r.fieldId = id;
        r.record = record;
        r.crit.fieldId = id;
        r.crit.op = CRITOP_EQUAL;
        std::strcpy(r.crit.from, from);
        return Ask(SREQ_TESTCRIT, &r);
    };
    Insert<CIAL::CFDEPOTCONTACT>([](CIAL::CFDEPOTCONTACT& d) {
        d.SetDE_No(7);
        d.SetDC_Nom("Bernard");
    });
    CIAL::CFDEPOT depot(&Cial());
    depot.SetDE_No(7);
    EXPECT_EQ(test(2000, 29, 0x5102, depot.GetImage(), "Bernard"), 1);
    depot.SetDE_No(8);
    EXPECT_EQ(test(2000, 29, 0x5102, depot.GetImage(), "Bernard"), 0) << "another depot's contact";

    CPTA::CFEMODELER line(&Cpta());
    line.SetMR_No(3);
    line.SetN_Reglement(1);
    line.SetER_JourTb(0, 10);
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFEMODELER::FILE_NUMBER, line.GetImage()), 0);
    CPTA::CFMODELER model(&Cpta());
    model.SetMR_No(3);
    EXPECT_EQ(test(5000, 29, 0x2505, model.GetImage(), "10"), 1);
    EXPECT_EQ(test(5000, 29, 0x2505, model.GetImage(), "11"), 0);
    EXPECT_EQ(test(5000, 29, 0x2502, model.GetImage(), "1"), 1);
}

TEST_F(DataHooks, AThirdPartysDepotAndASectionsThirdParties)
{
    auto test = [&](int16_t file, uint16_t id, const void* record, const char* from) {
        SEARCHTESTREQUEST r{};
        r.dbKind = 5000;
        r.fileNumber = file;
        r.fieldId = id;
        r.record = record;
        r.crit.fieldId = id;
        r.crit.op = CRITOP_EQUAL;
        std::strcpy(r.crit.from, from);
        return Ask(SREQ_TESTCRIT, &r);
    };
    CPTA::CFCOMPTET tiers(&Cpta());
    tiers.SetCT_Num("CLIENT1");
    EXPECT_EQ(test(10, 0x235, tiers.GetImage(), ""), 0) << "no depot at all";
    Insert<CIAL::CFDEPOT>([](CIAL::CFDEPOT& d) {
        d.SetDE_Intitule("Central");
        d.SetDE_Principal(1);
    });
    EXPECT_EQ(test(10, 0x235, tiers.GetImage(), "Central"), 1) << "the principal depot";

    tiers.SetN_Analytique(1);
    tiers.SetCA_Num("VENTES");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFCOMPTET::FILE_NUMBER, tiers.GetImage()), 0);
    CPTA::CFCOMPTEA section(&Cpta());
    section.SetN_Analytique(1);
    section.SetCA_Num("VENTES");
    EXPECT_EQ(test(6, 0x23A, section.GetImage(), "CLIENT1"), 1);
    section.SetCA_Num("ACHATS");
    EXPECT_EQ(test(6, 0x23A, section.GetImage(), "CLIENT1"), 0);
}

TEST_F(DataHooks, ScalesByTheirScopeAndRepresentativesByTheirRegisters)
{
    auto test = [&](int16_t file, uint16_t id, const void* record, int16_t op, const char* from,
                    const char* to) {
        SEARCHTESTREQUEST r{};
        r.dbKind = 2000;
        r.fileNumber = file;
        r.fieldId = id;
        r.record = record;
        r.crit.fieldId = id;
        r.crit.op = op;
        std::strcpy(r.crit.from, from);
        std::strcpy(r.crit.to, to);
        return Ask(SREQ_TESTCRIT, &r);
    };
    Insert<CIAL::CFTARIFSELECT>([](CIAL::CFTARIFSELECT& t) {
        t.SetTF_No(4);
        t.SetTS_Interes(0);
        t.SetTS_Ref("CLIENT1");
    });
    CIAL::CFTARIF scale(&Cial());
    scale.SetTF_No(4);
    EXPECT_EQ(test(31, 0x8029, scale.GetImage(), CRITOP_EQUAL, "CLIENT1", ""), 1);
    EXPECT_EQ(test(31, 0x802A, scale.GetImage(), CRITOP_EQUAL, "CLIENT1", ""), 0) << "a row of another kind";

    Insert<CIAL::CFCAISSE>([](CIAL::CFCAISSE& c) { c.SetCA_Intitule("Caisse 1"); });
    CIAL::CFREPRESENT rep(&Cial());
    rep.SetRE_No(9);
    // Without any link the representative may use every register.
    EXPECT_EQ(test(34, 0x8089, rep.GetImage(), CRITOP_BETWEEN, "Caisse", "Caisse 9"), 1);
    EXPECT_EQ(test(34, 0x8089, rep.GetImage(), CRITOP_BETWEEN, "Caisse", ""), 0) << "an empty upper bound";
}

TEST_F(DataHooks, AMainAccountReplacesTheFormerOnesLink)
{
    using G = CPTA::CFCOMPTEG;
    using T = CPTA::CFCOMPTET;
    using L = CPTA::CFCOMPTETG;
    for (const char* number : {"411000", "411100"}) {
        G account(&Cpta());
        account.SetCG_Num(number);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, G::FILE_NUMBER, account.GetImage()), 0);
    }
    T tiers(&Cpta());
    tiers.SetCT_Num("CLIENT1");
    tiers.SetCG_NumPrinc("411000");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, T::FILE_NUMBER, tiers.GetImage()), 0);
    L link(&Cpta());
    link.SetCT_Num("CLIENT1");
    link.SetCG_Num("411000");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, L::FILE_NUMBER, link.GetImage()), 0);
    auto linked = [&](const char* general) {
        L key(&Cpta());
        key.SetCT_Num("CLIENT1");
        key.SetCG_Num(general);
        return VX_Acces(AccountingDbHandle, VXACC_TESTKEY, CPTA::CICT_CGNUM::INDEX_NUMBER, key.GetImage()) ==
               0;
    };
    std::vector<unsigned char> t(T::IMAGE_SIZE, 0);
    std::strcpy(reinterpret_cast<char*>(t.data()) + T::Off::CT_Num, "CLIENT1");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_EQGREATER, CPTA::CICT_NUM::INDEX_NUMBER, t.data()), 0);
    SEARCHWRITEREQUEST w{AccountingDbHandle, T::FILE_NUMBER, 0x0221, t.data(), "999999", 0};
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 25952);
    w.value = "411100";
    EXPECT_EQ(Ask(SREQ_WRITEVALUE, &w), 0);
    EXPECT_TRUE(linked("411100"));
    EXPECT_FALSE(linked("411000"));
    EXPECT_STREQ(reinterpret_cast<char*>(t.data()) + T::Off::CG_NumPrinc, "411100");
}

} // namespace
