// The calculated free fields of document headers and lines: evaluated for
// every document but stock documents, archives and tickets (headers) and
// archives (lines).
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "cialrules/f_docenteteappl.h"
#include "cialrules/f_docligneappl.h"
#include "cialrules/infolibre.h"
#include "doc_test_util.h"
#include "vodex/intf/objfile.h"

using namespace doctest;

namespace {

using FACTORY = CINFOLIBREEVALFACTORY;

std::vector<short> g_evaluated; // the DO_Type of each record evaluated

class CTYPEEVAL : public CGXLANGINFOLIBREEVAL {
public:
    explicit CTYPEEVAL(short type) : type(type) {}
    void Evaluate() override { g_evaluated.push_back(type); }
    short type;
};

template <class RECORD>
CGXLANGINFOLIBREEVAL* Build(const VodexObjet::CVXRECORD& record, VodexObjet::CVXRECORDAUX&, short)
{
    return new CTYPEEVAL(dynamic_cast<const RECORD&>(record).GetDO_Type());
}

class DocFreeFields : public DOCBASE {
protected:
    void SetUp() override
    {
        DOCBASE::SetUp();
        g_evaluated.clear();
        for (short file : {CIAL::CFDOCENTETE::FILE_NUMBER, CIAL::CFDOCLIGNE::FILE_NUMBER}) {
            VodexObjet::tagDEFAUXFIELD field = {};
            field.nLen = 4;
            field.nType = 2;
            field.nRank = 1;
            std::strcpy(field.szName, "Marge");
            db.GetFile(file).SetAuxDataStruct(1, &field);
            db.GetFile(file).SetAuxFieldFormule(0, "Total*2");
            db.GetFile(file).SetAuxDataEvalOption(1);
        }
        FACTORY::SetBuilder(FACTORY::EVAL_DOCENTETE, FACTORY::MAKER_GENERIC, &Build<CIAL::CFDOCENTETE>);
        FACTORY::SetBuilder(FACTORY::EVAL_DOCLIGNE, FACTORY::MAKER_GENERIC, &Build<CIAL::CFDOCLIGNE>);
    }
    void TearDown() override
    {
        FACTORY::SetBuilder(FACTORY::EVAL_DOCENTETE, FACTORY::MAKER_GENERIC, nullptr);
        FACTORY::SetBuilder(FACTORY::EVAL_DOCLIGNE, FACTORY::MAKER_GENERIC, nullptr);
        DOCBASE::TearDown();
    }
};

TEST_F(DocFreeFields, HeadersOfStockArchivesAndTicketsAreNotEvaluated)
{
    const long depot = AddDepot("Principal");
    const std::string stock = std::to_string(depot);
    struct CASE {
        short domain, type;
        bool evaluated;
    };
    const CASE cases[] = {{0, 0, true},   {0, 6, true},   {0, 8, false}, {1, 12, true}, {1, 18, false},
                          {2, 20, false}, {3, 30, false}, {4, 40, true}, {4, 46, false}};
    std::vector<short> expected;
    int n = 0;
    for (const CASE& c : cases) {
        CFDOCENTETEAPPL h(&db);
        FillHeader(h, c.domain, c.type, ("E" + std::to_string(++n)).c_str(),
                   c.domain == 2 ? stock.c_str() : "C1");
        h.Write();
        if (c.evaluated) expected.push_back(c.type);
    }
    EXPECT_EQ(g_evaluated, expected);
}

TEST_F(DocFreeFields, LinesOfArchivesAreNotEvaluated)
{
    struct CASE {
        short domain, type;
        bool evaluated;
    };
    const CASE cases[] = {{0, 1, true}, {0, 8, false}, {1, 18, false}, {4, 41, true}, {4, 46, false}};
    std::vector<short> expected;
    int n = 0;
    for (const CASE& c : cases) {
        const std::string piece = "L" + std::to_string(++n);
        AddHeader(c.domain, c.type, piece.c_str());
        CFDOCLIGNEAPPL l(&db);
        l.CIAL::CFDOCLIGNE::SetDO_Domaine(c.domain); // the setter knows no domain 4
        l.SetDO_Type(c.type);
        l.SetDO_Piece(piece.c_str());
        l.SetCT_Num("C1");
        l.SetDO_Date(Date(2026, 3, 2));
        RAISED r = RaisedBy([&] { l.Write(); });
        EXPECT_EQ(r.code, 0) << c.type << ": " << r.field << " " << r.text;
        if (c.evaluated) expected.push_back(c.type);
    }
    EXPECT_EQ(g_evaluated, expected);
}

} // namespace
