// A base of set 5000 created from the application resource module, opened
// with an object of every class, and records written, read by the typed
// key operations of the index classes, rewritten and deleted.
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cpta/f_compteg_indexes.h"
#include "cpta/f_cycleobs_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_efinancierec_indexes.h"
#include "cpta/f_enumstat_indexes.h"
#include "cpta/f_extrait_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_regroupobs_indexes.h"
#include "cpta/p_colonncpta.h"
#include "cpta/p_dossier.h"
#include "cpta/p_fiscal.h"
#include "cpta_test_util.h"
#include "vodex/intf/obj.h"
#include "vodex/intf/vxq.h"

using namespace CPTA;
using cptatest::RAISED;

namespace {

constexpr PACKEDDATE Date(int y, int m, int d)
{
    return static_cast<PACKEDDATE>(((y - 1900) << 9) | (m << 5) | d);
}

TEST(Resources, TheSetLiesInTheApplicationResourceModule)
{
    HMODULE m = cptatest::Resources();
    ASSERT_NE(m, nullptr);
    auto size = [&](const char* type) {
        HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(cptatest::SET), type);
        return r ? SizeofResource(m, r) : 0;
    };
    EXPECT_EQ(size("VDXB"), 16822u);
    EXPECT_EQ(size("CEXT"), 4u + 4u * 887);
    HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(cptatest::SET), "CTID");
    ASSERT_NE(r, nullptr);
    const unsigned char* ctid = static_cast<const unsigned char*>(LockResource(LoadResource(m, r)));
    EXPECT_EQ(ctid[4] | ctid[5] << 8, 1038);
    HRSRC v = FindResourceA(m, MAKEINTRESOURCEA(cptatest::SET), "VDXB");
    const unsigned char* vdxb = static_cast<const unsigned char*>(LockResource(LoadResource(m, v)));
    EXPECT_EQ(vdxb[48] | vdxb[49] << 8 | vdxb[50] << 16 | vdxb[51] << 24, cptatest::DESCVERSION);
    EXPECT_EQ(vdxb[18], 74); // cells
    // The detached zones (length, offset) of the record descriptions, which
    // follow the 78-byte header in 72-byte entries: the two long-text files
    // store their text apart, in one zone each.
    std::map<int, std::vector<std::pair<int, int>>> zones;
    for (int f = 0; f < vdxb[16]; ++f) {
        for (int z = 0; z < 9; ++z) {
            const unsigned char* e = vdxb + 78 + 72 * f + 4 + 4 * z;
            if (e[0] | e[1]) zones[f].emplace_back(e[0] | e[1] << 8, e[2] | e[3] << 8);
        }
    }
    const std::map<int, std::vector<std::pair<int, int>>> longTexts = {{50, {{2000, 14}}},
                                                                       {51, {{2000, 26}}}};
    EXPECT_EQ(zones, longTexts);

    short pos = -1;
    EXPECT_EQ(VXQ_ResGetIndexInd(m, cptatest::SET, 0x60000, 0x0580, &pos), 0);
    EXPECT_EQ(pos, 0);
    char name[80] = {};
    EXPECT_EQ(VXQ_ResGetIndexName(m, cptatest::SET, 0x60000, 0x0580, name), 0);
    EXPECT_STREQ(name, "IES_INT");
}

class Base : public cptatest::CBASE {
protected:
    std::string Name() const override { return "records.qcx"; }

    CFECRITUREC& Entry(std::vector<std::unique_ptr<CFECRITUREC>>& keep, const char* jo, PACKEDDATE period,
                       short day, const char* piece)
    {
        keep.emplace_back(new CFECRITUREC(&db));
        CFECRITUREC& e = *keep.back();
        e.SetJO_Num(jo);
        e.SetJM_Date(period);
        e.SetEC_Jour(day);
        e.SetEC_Piece(piece);
        e.SetCG_Num("411000");
        e.SetEC_Montant(100.0 * day);
        return e;
    }
    template <class I> const I& Index(short number) { return dynamic_cast<const I&>(db.GetIndex(number)); }
};

TEST_F(Base, OpensWithAnObjectOfEveryClassAndClosesSound)
{
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetNbFile(), 63);
    EXPECT_EQ(db.GetNbVrac(), 20);
    EXPECT_EQ(db.GetNbIndex(), 173);
    for (short n = 0; n < 20; ++n) EXPECT_EQ(db.GetVrac(n).GetVracNum(), n);
    for (short n = 0; n < 173; ++n) EXPECT_EQ(db.GetIndex(n).GetIndexNum(), n);
    EXPECT_NE(dynamic_cast<CPDOSSIER*>(&db.GetVrac(0)), nullptr);
    EXPECT_NE(dynamic_cast<CPCOLONNCPTA*>(&db.GetVrac(4)), nullptr);
    EXPECT_NE(dynamic_cast<CPFISCAL*>(&db.GetVrac(19)), nullptr);
    EXPECT_NE(dynamic_cast<CIES_INT*>(&db.GetIndex(0)), nullptr);
    EXPECT_NE(dynamic_cast<CIEC_JOUR*>(&db.GetIndex(114)), nullptr);
    EXPECT_NE(dynamic_cast<CIFC_ECNO*>(&db.GetIndex(172)), nullptr);
    CFCOMPTEG account(&db);
    EXPECT_NE(dynamic_cast<const CICG_RACC*>(&account.GetIndex(3)), nullptr);

    // A parameter record written and read back through its class.
    CPDOSSIER& dossier = dynamic_cast<CPDOSSIER&>(db.GetVrac(0));
    dossier.SetD_RaisonSoc("Société d'essai");
    dossier.SetD_DebutExo(0, Date(2026, 1, 1));
    dossier.Write();
    dossier.Clear();
    dossier.Read();
    EXPECT_STREQ(dossier.GetD_RaisonSoc(), "Société d'essai");
    EXPECT_EQ(dossier.GetD_DebutExo(0), Date(2026, 1, 1));

    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(CopyFileA(path.c_str(), cptatest::WorkPath("checked\\opened.qcx").c_str(), FALSE));
}

TEST_F(Base, EntriesAreWrittenReadByKeyRewrittenAndDeleted)
{
    std::vector<std::unique_ptr<CFECRITUREC>> keep;
    const PACKEDDATE period = Date(2026, 3, 1);
    for (short day = 1; day <= 3; ++day) {
        const std::string piece = "P" + std::to_string(day);
        Entry(keep, "VTE", period, day, piece.c_str()).Write();
    }
    const long no2 = keep[1]->GetEC_No();
    EXPECT_NE(no2, 0); // numbered on writing

    const CIEC_ECNO& byNo = Index<CIEC_ECNO>(120);
    CFECRITUREC read(&db);
    byNo.ReadEqual(read, no2);
    EXPECT_STREQ(read.GetEC_Piece(), "P2");
    EXPECT_EQ(read.GetEC_Montant(), 200.0);
    EXPECT_TRUE(byNo.Exist(no2));
    EXPECT_FALSE(byNo.Exist(9999));

    CFECRITUREC missing(&db);
    missing.SetEC_Intitule("kept");
    EXPECT_EQ(CPTA_RAISED(byNo.ReadEqual(missing, 9999)).code, -2607);
    EXPECT_EQ(missing.GetEC_No(), 9999); // the key fields hold the key given
    EXPECT_STREQ(missing.GetEC_Intitule(), "kept");

    // Past the last entry: the record keeps the entry it held, key included
    // (not the last one, not the number given).
    CFECRITUREC beyond(&db);
    byNo.ReadEqual(beyond, keep[0]->GetEC_No());
    EXPECT_NE(byNo.ReadEqGreater(beyond, 9999), 0);
    EXPECT_TRUE(byNo.GetFI());
    EXPECT_STREQ(beyond.GetEC_Piece(), "P1");
    EXPECT_EQ(beyond.GetEC_No(), keep[0]->GetEC_No());
    CFECRITUREC first(&db);
    EXPECT_EQ(byNo.ReadEqGreater(first, 0), 1);
    EXPECT_STREQ(first.GetEC_Piece(), "P1");
    EXPECT_EQ(byNo.ReadEqGreater(first, no2), 0);
    EXPECT_STREQ(first.GetEC_Piece(), "P2");

    // Strictly past the key, both ways, on all five segments.
    const CIEC_JOUR& byDay = Index<CIEC_JOUR>(114);
    CFECRITUREC step(&db);
    EXPECT_EQ(byDay.ReadGreater(step, "VTE", period, 0, 2, no2), 0);
    EXPECT_STREQ(step.GetEC_Piece(), "P3");
    EXPECT_EQ(byDay.ReadLesser(step, "VTE", period, 0, 2, no2), 0);
    EXPECT_STREQ(step.GetEC_Piece(), "P1");
    EXPECT_EQ(byDay.ReadEqGreater(step, "VTE", period, 0, 2, 0), 1);
    EXPECT_STREQ(step.GetEC_Piece(), "P2");

    // Rewritten, then deleted.
    byNo.ReadEqual(read, no2);
    read.SetEC_Intitule("Facture revue");
    read.Update();
    CFECRITUREC again(&db);
    byNo.ReadEqual(again, no2);
    EXPECT_STREQ(again.GetEC_Intitule(), "Facture revue");
    again.Delete();
    EXPECT_FALSE(byNo.Exist(no2));
    EXPECT_TRUE(byNo.Exist(keep[0]->GetEC_No()));

    db.Close();
    EXPECT_TRUE(CopyFileA(path.c_str(), cptatest::WorkPath("checked\\entries.qcx").c_str(), FALSE));
}

// The long-text files keep their text apart from the record: the longest
// text and an empty one come back whole.
TEST_F(Base, LongTextsStoredApart)
{
    const std::string longest(1999, 'o');
    CFCYCLEOBS c(&db);
    c.SetCY_Num("CYC1");
    c.SetCO_Exercice(1);
    c.SetCO_Obs(longest.c_str());
    c.Write();
    CFREGROUPOBS g(&db);
    g.SetCY_Num("CYC1");
    g.SetRG_Num("RG1");
    g.SetRO_Exercice(1);
    g.SetRO_Obs("Regroupement vu");
    g.Write();

    CFCYCLEOBS back(&db);
    Index<CICO_CYNUM>(152).ReadEqual(back, "CYC1", 1);
    EXPECT_EQ(std::string(back.GetCO_Obs()), longest);
    back.SetCO_Obs("");
    back.Update();
    CFCYCLEOBS empty(&db);
    Index<CICO_CYNUM>(152).ReadEqual(empty, "CYC1", 1);
    EXPECT_STREQ(empty.GetCO_Obs(), "");
    CFREGROUPOBS gb(&db);
    Index<CIRO_RGNUM>(153).ReadEqual(gb, "CYC1", "RG1", 1);
    EXPECT_STREQ(gb.GetRO_Obs(), "Regroupement vu");

    db.Close();
    EXPECT_TRUE(CopyFileA(path.c_str(), cptatest::WorkPath("checked\\longtexts.qcx").c_str(), FALSE));
}

// A base made by the description before the long texts were stored apart
// (its version, and no detached zone) is older than the set: the database
// opens it without objects, and no record class reads it.
TEST_F(Base, ABaseOfTheEarlierDescriptionIsRefusedByVersion)
{
    db.Close();
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        auto be32 = [&](std::streamoff at) {
            unsigned char b[4] = {};
            f.seekg(at);
            f.read(reinterpret_cast<char*>(b), 4);
            return uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
        };
        const unsigned char earlier[4] = {0x00, 0x0C, 0x00, 0x00};
        f.seekp(48);
        f.write(reinterpret_cast<const char*>(earlier), 4);
        const std::streamoff records = be32(24);
        const char none[4] = {};
        for (int file : {50, 51}) {
            f.seekp(records + 72 * file + 4);
            f.write(none, 4);
        }
        ASSERT_TRUE(f.good());
    }
    tagPATHREF p = cptatest::PathOf(path);
    db.Open(cptatest::Resources(), cptatest::SET, &p, 1, nullptr);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetFileVers(), 0xC0000u);
    EXPECT_EQ(db.GetFileResVers(), cptatest::DESCVERSION);
    EXPECT_THROW(db.GetIndex(152), std::out_of_range);
    EXPECT_THROW(db.GetFile(50), std::out_of_range);
    EXPECT_THROW(CFCYCLEOBS obs(&db), std::out_of_range);
}

TEST_F(Base, AUniqueKeyRefusesADuplicate)
{
    CFJOURNAUX a(&db), b(&db);
    a.SetJO_Num("VTE");
    a.SetJO_Intitule("Ventes");
    a.Write();
    b.SetJO_Num("VTE");
    b.SetJO_Intitule("Autres ventes");
    EXPECT_EQ(CPTA_RAISED(b.Write()).code, -2608);
    const CIJO_NUM& byNum = Index<CIJO_NUM>(63);
    EXPECT_TRUE(byNum.Exist("VTE"));
    CFJOURNAUX r(&db);
    byNum.ReadEqual(r, "VTE");
    EXPECT_STREQ(r.GetJO_Intitule(), "Ventes");
}

// A key text longer than its field is refused like a setter's, and nothing
// of the key is stored.
TEST_F(Base, AKeyTextTooLongIsRefusedWithTheFieldIdentifier)
{
    const CIJO_NUM& byNum = Index<CIJO_NUM>(63);
    EXPECT_EQ(CPTA_RAISED(byNum.Exist("JOURNAL1")), RAISED(-2619, 0x0A01));
    CFJOURNAUX r(&db);
    r.SetJO_Intitule("untouched");
    std::vector<unsigned char> before(static_cast<const unsigned char*>(r.GetImage()),
                                      static_cast<const unsigned char*>(r.GetImage()) + r.GetImageSize());
    EXPECT_EQ(CPTA_RAISED(byNum.ReadEqual(r, "JOURNAL1")), RAISED(-2619, 0x0A01));
    EXPECT_EQ(std::vector<unsigned char>(static_cast<const unsigned char*>(r.GetImage()),
                                         static_cast<const unsigned char*>(r.GetImage()) + r.GetImageSize()),
              before);
    EXPECT_EQ(CPTA_RAISED(byNum.Exist("JOURNAL")).code, 0); // seven characters fit
}

TEST_F(Base, StatementsOrderByNewBalanceDateBothWays)
{
    const PACKEDDATE dates[] = {Date(2026, 2, 1), Date(2026, 4, 1), Date(2026, 3, 1)};
    const char* refs[] = {"FEV", "AVR", "MAR"};
    for (int k = 0; k < 3; ++k) {
        CFEXTRAIT x(&db);
        x.SetEB_No(1);
        x.SetEX_Reference(refs[k]);
        x.SetEX_NouvDate(dates[k]);
        x.Write();
    }
    CFEXTRAIT x(&db);
    const auto& latestFirst = Index<CIEX_INVNOUVDATE>(136);
    const auto& earliestFirst = Index<CIEX_NOUVDATE>(135);
    std::vector<std::string> seen;
    x.First(latestFirst);
    for (int k = 0; k < 3; ++k, x.Next(latestFirst)) seen.push_back(x.GetEX_Reference());
    EXPECT_EQ(seen, (std::vector<std::string>{"AVR", "MAR", "FEV"}));
    seen.clear();
    x.First(earliestFirst);
    for (int k = 0; k < 3; ++k, x.Next(earliestFirst)) seen.push_back(x.GetEX_Reference());
    EXPECT_EQ(seen, (std::vector<std::string>{"FEV", "MAR", "AVR"}));
    EXPECT_EQ(earliestFirst.ReadEqGreater(x, 1, Date(2026, 2, 15)), 1);
    EXPECT_STREQ(x.GetEX_Reference(), "MAR");
}

} // namespace
