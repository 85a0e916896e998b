// The generated record and parameter-record classes of set 2000 on their own
// (no base): images, text and memo setters, array indexes, the shared
// sub-structures of the column layouts and of the document series.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/records.h"
#include "cial_test_util.h"

using namespace CIAL;
using cialtest::FAULT;
using cialtest::FaultOf;

namespace {

std::vector<unsigned char> Bytes(const VodexObjet::CVXRECORD& r)
{
    auto p = static_cast<const unsigned char*>(r.GetImage());
    return {p, p + r.GetImageSize()};
}
std::vector<unsigned char> Bytes(const VodexObjet::CVXVRAC& v)
{
    auto p = static_cast<const unsigned char*>(v.GetImage());
    return {p, p + v.GetImageSize()};
}

bool AllZero(const std::vector<unsigned char>& b)
{
    for (unsigned char c : b)
        if (c) return false;
    return true;
}

// The bytes that differ between two images, as (first, last) or (-1, -1).
std::pair<int, int> Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int first = -1, last = -1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            if (first < 0) first = int(i);
            last = int(i);
        }
    return {first, last};
}

} // namespace

TEST(CialRecord, NewImagesAreZeroOfTheirSize)
{
    CFFAMILLE famille(nullptr);
    CFARTICLE article(nullptr);
    CFENUMSTATART enumere(nullptr);
    CPDOSSIERCIAL dossier(nullptr);
    CPPARAMETRECIAL param(nullptr);
    EXPECT_EQ(famille.GetImageSize(), 426);
    EXPECT_EQ(article.GetImageSize(), 1070);
    EXPECT_EQ(enumere.GetImageSize(), 24);
    EXPECT_EQ(dossier.GetImageSize(), 104);
    EXPECT_EQ(param.GetImageSize(), 318);
    EXPECT_TRUE(AllZero(Bytes(famille)));
    EXPECT_TRUE(AllZero(Bytes(article)));
    EXPECT_TRUE(AllZero(Bytes(param)));

    std::vector<unsigned char> out(318, 0xAA);
    param.CopyImageTo(out.data());
    EXPECT_TRUE(AllZero(out)); // P_TransfertIFRS, the last field, included
}

TEST(CialRecord, CopyImageRoundTrip)
{
    std::vector<unsigned char> in(1070);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i * 7 + 1);
    CFARTICLE a(nullptr);
    a.CopyImageFrom(in.data());
    std::vector<unsigned char> out(1070);
    a.CopyImageTo(out.data());
    EXPECT_EQ(in, out);
}

// A text setter: w - 1 characters are stored with their terminator in the
// field's last byte, w characters are refused with the field's identifier
// and leave the image as it was.
struct TEXTCASE {
    const char* name;
    std::function<void(const char*)> set;
    std::function<std::vector<unsigned char>()> image;
    int offset, width;
    unsigned short ident;
};

TEST(CialRecord, TextSettersTakeWidthLessOne)
{
    CPDOSSIERCIAL dossier(nullptr);
    CPPREFERENCES pref(nullptr);
    CPCOMMUNICATION comm(nullptr);
    CFFAMILLE famille(nullptr);
    CFARTICLE article(nullptr);
    CPUNITE unite(nullptr);
    const TEXTCASE cases[] = {
        {"D_RaisonS", [&](const char* t) { dossier.SetD_RaisonS(t); }, [&] { return Bytes(dossier); }, 0, 36,
         0xF201},
        {"D_FormatQte", [&](const char* t) { dossier.SetD_FormatQte(t); }, [&] { return Bytes(dossier); }, 36,
         32, 0xF202},
        {"PR_EMail", [&](const char* t) { pref.SetPR_EMail(t); }, [&] { return Bytes(pref); }, 142, 70,
         0x06BE},
        {"CO_Modele", [&](const char* t) { comm.SetCO_Modele(t); }, [&] { return Bytes(comm); }, 88, 256,
         0x07FC},
        {"CO_MotPasseSite", [&](const char* t) { comm.SetCO_MotPasseSite(t); }, [&] { return Bytes(comm); },
         448, 22, 0x07FF},
        {"FA_CodeFamille", [&](const char* t) { famille.SetFA_CodeFamille(t); },
         [&] { return Bytes(famille); }, 0, 12, 0x0501},
        {"FR_Denomination[2]", [&](const char* t) { famille.SetFR_Denomination(2, t); },
         [&] { return Bytes(famille); }, 262 + 2 * 52, 22, 0x0520},
        {"AR_Ref", [&](const char* t) { article.SetAR_Ref(t); }, [&] { return Bytes(article); }, 0, 20,
         0x0601},
        {"P_Unite[29]", [&](const char* t) { unite.SetP_Unite(29, t); }, [&] { return Bytes(unite); }, 638,
         22, 0x0561},
    };
    for (const TEXTCASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fits(c.width - 1, 'x'), over(c.width, 'y');
        c.set(fits.c_str());
        const std::vector<unsigned char> stored = c.image();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data()) + c.offset), fits);
        EXPECT_EQ(stored[c.offset + c.width - 1], 0);

        EXPECT_EQ(FaultOf([&] { c.set(over.c_str()); }), (FAULT{-2619, c.ident}));
        EXPECT_EQ(c.image(), stored);

        c.set("");
        EXPECT_EQ(c.image()[c.offset], 0);
    }
}

TEST(CialRecord, MemoKeepsItsLengthWord)
{
    CFGLOSSAIRE g(nullptr);
    EXPECT_EQ(g.GetImageSize(), 2038);
    const std::string longest(1979, 'm');
    g.SetGL_Text(longest.c_str());
    std::vector<unsigned char> img = Bytes(g);
    EXPECT_EQ(img[56] | img[57] << 8, 1980);
    EXPECT_EQ(img[2037], 0); // the terminator in the image's last byte
    EXPECT_EQ(std::string(g.GetGL_Text()), longest);
    EXPECT_EQ(g.GetGL_Text(), static_cast<const char*>(g.GetImage()) + 58);

    const std::string over(1980, 'n');
    EXPECT_EQ(FaultOf([&] { g.SetGL_Text(over.c_str()); }), (FAULT{-2619, 0x3008}));
    EXPECT_EQ(Bytes(g), img); // length word included

    g.SetGL_Text("abc");
    img = Bytes(g);
    EXPECT_EQ(img[56] | img[57] << 8, 4);
    EXPECT_STREQ(g.GetGL_Text(), "abc");
    g.SetGL_Text("");
    img = Bytes(g);
    EXPECT_EQ(img[56] | img[57] << 8, 0);

    CFMODELE m(nullptr);
    const std::string calc(1979, 'c');
    m.SetMO_Calcul(calc.c_str());
    img = Bytes(m);
    EXPECT_EQ(img[40] | img[41] << 8, 1980);
    EXPECT_EQ(img[2021], 0);
    EXPECT_EQ(FaultOf([&] { m.SetMO_Calcul((calc + "c").c_str()); }), (FAULT{-2619, 0x5703}));
}

TEST(CialRecord, ArrayIndexesAreTestedOuterFirstAndBeforeLengths)
{
    CPPARAMETRECIAL p(nullptr);
    const std::string eight(8, 'j'), seven(7, 'j');
    // Index before length: index 4 is refused although the text is too long too.
    EXPECT_EQ(FaultOf([&] { p.SetP_Journal(4, eight.c_str()); }), (FAULT{-2620, 0xF30E}));
    EXPECT_EQ(FaultOf([&] { p.SetP_Journal(-1, "a"); }), (FAULT{-2620, 0xF30E}));
    EXPECT_EQ(FaultOf([&] { p.SetP_Journal(3, eight.c_str()); }), (FAULT{-2619, 0xF30E}));
    const auto before = Bytes(p);
    p.SetP_Journal(3, seven.c_str());
    EXPECT_EQ(Changed(before, Bytes(p)), std::make_pair(50, 56)); // byte 57 keeps its zero
    EXPECT_EQ(FaultOf([&] { p.GetP_Piece(2); }), (FAULT{-2620, 0xF30F}));
    p.SetP_RefArticleRessource(2, std::string(19, 'r').c_str());
    EXPECT_EQ(std::string(static_cast<const char*>(p.GetImage()) + 294), std::string(19, 'r'));
    EXPECT_EQ(FaultOf([&] { p.SetP_RefArticleRessource(2, std::string(20, 'r').c_str()); }),
              (FAULT{-2619, 0xF326}));

    // Two levels: the element index, then the inner one, then the length.
    CPORGAVEN o(nullptr);
    EXPECT_EQ(FaultOf([&] { o.SetD_Piece(10, 0, "x"); }), (FAULT{-2620, 0x05C3}));
    EXPECT_EQ(FaultOf([&] { o.SetD_Piece(9, 5, "x"); }), (FAULT{-2620, 0x05C3}));
    EXPECT_EQ(FaultOf([&] { o.SetD_Piece(10, 5, std::string(20, 'x').c_str()); }), (FAULT{-2620, 0x05C3}));
    EXPECT_EQ(FaultOf([&] { o.SetD_Piece(9, 4, std::string(10, 'x').c_str()); }), (FAULT{-2619, 0x05C3}));
    o.SetD_Piece(9, 4, std::string(9, 'p').c_str());
    EXPECT_EQ(std::string(static_cast<const char*>(o.GetImage()) + 2670), std::string(9, 'p'));
    const auto orga = Bytes(o);
    o.SetD_Coche(2, 116, 0x0102);
    EXPECT_EQ(Changed(orga, Bytes(o)), std::make_pair(868, 869));
    EXPECT_EQ(FaultOf([&] { o.GetD_Coche(0, 117); }), (FAULT{-2620, 0x05C4}));
    EXPECT_EQ(FaultOf([&] { o.GetD_Coche(-1, 0); }), (FAULT{-2620, 0x05C4}));

    // The shared element reports its own identifiers in every record.
    CPORGAACH a(nullptr);
    EXPECT_EQ(FaultOf([&] { a.SetD_Valide(10, 1); }), (FAULT{-2620, 0x05C2}));
    CPORGASTO s(nullptr);
    EXPECT_EQ(FaultOf([&] { s.GetC_OrgaSto(7); }), (FAULT{-2620, 0x05E1}));

    // The nested discounts of a family's expenses.
    CFFAMILLE f(nullptr);
    const auto fam = Bytes(f);
    f.SetREM_Valeur(2, 2, 1.5);
    EXPECT_EQ(Changed(fam, Bytes(f)).second, 262 + 2 * 52 + 22 + 2 * 10 + 7);
    EXPECT_EQ(f.GetREM_Valeur(2, 2), 1.5);
    EXPECT_EQ(FaultOf([&] { f.GetREM_Type(3, 0); }), (FAULT{-2620, 0x0523}));
    EXPECT_EQ(FaultOf([&] { f.SetREM_Type(0, 3, 1); }), (FAULT{-2620, 0x0523}));
    EXPECT_EQ(FaultOf([&] { f.GetFR_Rem(3, 3); }), (FAULT{-2620, 0x0521}));
    EXPECT_EQ(FaultOf([&] { f.SetFA_Frais(3, FraisEntry{}); }), (FAULT{-2620, 0x051B}));
}

TEST(CialRecord, SeriesArraysShareTheirElementIdentifiers)
{
    CPSOUCHE s(nullptr);
    EXPECT_EQ(s.GetImageSize(), 690);
    const std::string title(35, 't');
    s.SetS_Vente_S_Piece(4, title.c_str());
    s.SetS_Achat_S_Piece(4, title.c_str());
    s.SetS_Interne_S_Piece(4, title.c_str());
    const char* image = static_cast<const char*>(s.GetImage());
    EXPECT_EQ(std::string(image + 184), title);
    EXPECT_EQ(std::string(image + 414), title);
    EXPECT_EQ(std::string(image + 644), title);

    EXPECT_EQ(FaultOf([&] { s.SetS_Achat_JO_Num(0, "12345678"); }), (FAULT{-2619, 0x05F5}));
    EXPECT_EQ(FaultOf([&] { s.SetS_Vente_JO_Num(0, "12345678"); }), (FAULT{-2619, 0x05F5}));
    EXPECT_EQ(FaultOf([&] { s.GetS_Interne(5); }), (FAULT{-2620, 0x05F6}));
    EXPECT_EQ(FaultOf([&] { s.GetS_Interne_JO_Num(5); }), (FAULT{-2620, 0x05F5}));
    EXPECT_EQ(FaultOf([&] { s.SetS_Vente(-1, SoucheEntry{}); }), (FAULT{-2620, 0x05F1}));
    const auto before = Bytes(s);
    s.SetS_Interne_S_Valide(4, -1);
    EXPECT_EQ(Changed(before, Bytes(s)), std::make_pair(680, 681));

    // A whole element is copied as it is, its texts unchecked.
    SoucheEntry e;
    std::memset(&e, 'z', sizeof e);
    s.SetS_Achat(1, e);
    EXPECT_EQ(std::memcmp(image + 230 + 46, &e, 46), 0);
    const SoucheEntry back = s.GetS_Achat(1);
    EXPECT_EQ(std::memcmp(&back, &e, 46), 0);
}

TEST(CialRecord, NumericSettersWriteTheirBytesOnly)
{
    CPPARAMETRECIAL p(nullptr);
    auto before = Bytes(p);
    p.SetP_MaxEcart(-1.0);
    EXPECT_EQ(Changed(before, Bytes(p)), std::make_pair(204, 205)); // -1.0: only the top bytes are non-zero
    EXPECT_EQ(p.GetP_MaxEcart(), -1.0);

    CPCOMMUNICATION c(nullptr);
    before = Bytes(c);
    c.SetDE_No(0x01020304);
    EXPECT_EQ(Changed(before, Bytes(c)), std::make_pair(6, 9));
    EXPECT_EQ(c.GetDE_No(), 0x01020304);

    CPINTERNE i(nullptr);
    before = Bytes(i);
    i.SetDE_No(5, -1);
    EXPECT_EQ(Changed(before, Bytes(i)), std::make_pair(2180, 2183));
    EXPECT_EQ(FaultOf([&] { i.GetP_Interne(6); }), (FAULT{-2620, 0x0861}));
    i.SetD_Intitule(5, std::string(65, 'i').c_str());
    EXPECT_EQ(std::string(static_cast<const char*>(i.GetImage()) + 1820), std::string(65, 'i'));
    EXPECT_EQ(FaultOf([&] { i.SetD_Intitule(5, std::string(66, 'i').c_str()); }), (FAULT{-2619, 0x0862}));

    CPRECHLIG r(nullptr);
    before = Bytes(r);
    r.SetC_RechLig(117, 3);
    EXPECT_EQ(Changed(before, Bytes(r)), std::make_pair(234, 234));
    EXPECT_EQ(FaultOf([&] { r.SetC_RechLig(118, 3); }), (FAULT{-2620, 0x0771}));
}

TEST(CialRecord, FileRecordCases)
{
    // A 259-character path ends in the field's last byte; the next field keeps its zeros.
    CFARTICLE a(nullptr);
    const auto before = Bytes(a);
    a.SetAR_Photo(std::string(259, 'p').c_str());
    EXPECT_EQ(Changed(before, Bytes(a)), std::make_pair(760, 1018));
    EXPECT_EQ(FaultOf([&] { a.SetAR_Photo(std::string(260, 'p').c_str()); }), (FAULT{-2619, 0x062C}));
    EXPECT_EQ(FaultOf([&] { a.SetED_Code2("ABCD"); }), (FAULT{-2619, 0x062E}));
    EXPECT_EQ(FaultOf([&] { a.SetED_Code4(std::string(100, 'e').c_str()); }), (FAULT{-2619, 0x0635}));
    EXPECT_EQ(FaultOf([&] { a.SetREM_Type(3, 0, 1); }), (FAULT{-2620, 0x0523}));

    // One-element sub-structures: whole-element pairs and plain inner pairs, no index.
    CFFAMCOMPTA fc(nullptr);
    CFARTCOMPTA ac(nullptr);
    EXPECT_EQ(FaultOf([&] { fc.SetCPT_Taxe1("ABCD"); }), (FAULT{-2619, 0xF708}));
    EXPECT_EQ(FaultOf([&] { ac.SetCPT_Taxe1("ABCD"); }), (FAULT{-2619, 0xF708}));
    fc.SetCPT_Taxe1("C20");
    const ComptaCodes codes = fc.GetFCP_Compta();
    ac.SetACP_Compta(codes);
    EXPECT_STREQ(ac.GetCPT_Taxe1(), "C20");

    // Times go in and out as three shorts, seconds first.
    CFDOCENTETE e(nullptr);
    e.SetDO_Heure(HMSTIME{5, 30, 14});
    const auto* img = static_cast<const unsigned char*>(e.GetImage());
    EXPECT_EQ(img[288], 5);
    EXPECT_EQ(img[290], 30);
    EXPECT_EQ(img[292], 14);
    EXPECT_EQ(e.GetDO_Heure().nHour, 14);
    EXPECT_EQ(FaultOf([&] { e.SetDO_Coord(4, ""); }), (FAULT{-2620, 0xC016}));
    EXPECT_EQ(FaultOf([&] { e.SetDO_Coord(3, std::string(26, 'c').c_str()); }), (FAULT{-2619, 0xC016}));
    EXPECT_EQ(FaultOf([&] { e.SetDO_Piece("FA0000001X"); }), (FAULT{-2619, 0xC003}));

    CFDOCLIGNE l(nullptr);
    const auto line = Bytes(l);
    l.SetREM_Valeur(2, -1.0 / 3);
    EXPECT_EQ(Changed(line, Bytes(l)), std::make_pair(236, 243));
    EXPECT_EQ(FaultOf([&] { l.SetREM_Valeur(3, 0); }), (FAULT{-2620, 0x0522}));

    CFCREGLEMENT r(nullptr);
    r.SetRG_Piece(std::string(13, 'r').c_str()); // a wider piece number than the documents'
    EXPECT_EQ(FaultOf([&] { r.SetRG_Piece(std::string(14, 'r').c_str()); }), (FAULT{-2619, 0x1715}));
    CFPROTCIAL p(nullptr);
    EXPECT_EQ(FaultOf([&] { p.SetPR_Pwd("123456"); }), (FAULT{-2619, 0xF002}));
}

// Both refusals are field coherence failures whose message is their code.
TEST(CialRecord, RefusalsAreFieldCoherenceFailures)
{
    CPSOUCHE s(nullptr);
    for (int length : {0, 1}) {
        try {
            if (length)
                s.SetS_Vente_JO_Num(0, "12345678");
            else
                s.SetS_Vente_JO_Num(5, "");
            ADD_FAILURE() << "not refused";
        } catch (const GXCore::FAILINFO& f) {
            EXPECT_EQ(f.GetClass(), 2);
            EXPECT_EQ(f.GetErreur(), length ? -2619 : -2620);
            EXPECT_EQ(f.GetMsg(), f.GetErreur());
            EXPECT_EQ(f.GetField(), 0x05F5);
        }
    }
}
