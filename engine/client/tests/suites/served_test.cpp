// A base served by the wire test server gives, over each route, what the
// same base gives when the engine opens it locally.
#include <algorithm>
#include <sstream>

#include "support/routes.h"

using namespace clienttest;

namespace {

constexpr short F_ARTICLE = 0, IAR_REF = 0, IAR_NO = 1;

struct DOSSIER {
    char raison[36];
    int32_t nb;
};

short OddNumbers(void*, void* record)
{
    return (static_cast<ARTICLE*>(record)->no & 1) ? 1 : 0;
}

// The engine calls of the comparison, each answer written down.
std::string Script(short base)
{
    std::ostringstream out;
    ARTICLE a = {};
    auto note = [&](const char* what, short r, bool withRecord = true) {
        out << what << '=' << r;
        if (withRecord && r == 0) out << ':' << a.ref << '/' << a.no << '/' << a.prix;
        out << ";\n";
    };
    short r = VX_Acces(base, VXACC_FIRST, IAR_REF, &a);
    note("first", r);
    for (int i = 0; i < 10 && r == 0; ++i) {
        r = VX_Acces(base, VXACC_NEXT, IAR_REF, &a);
        note("next", r);
    }
    note("last", VX_Acces(base, VXACC_LAST, IAR_NO, &a));
    note("previous", VX_Acces(base, VXACC_PREVIOUS, IAR_NO, &a));
    a = Article("A3");
    note("equal A3", VX_Acces(base, VXACC_EQUAL, IAR_REF, &a));
    a = Article("A3");
    note("greater A3", VX_Acces(base, VXACC_GREATER, IAR_REF, &a));
    a = Article("ZZ");
    note("eqgreater ZZ", VX_Acces(base, VXACC_EQGREATER, IAR_REF, &a), false);
    out << "fi=" << VX_GetFI(base, F_ARTICLE) << ";\n";
    a = Article("A3");
    VX_Acces(base, VXACC_EQUAL, IAR_REF, &a);
    a.prix = 99;
    note("rewrite", VX_Acces(base, VXACC_REWRITE, F_ARTICLE, &a));
    a = Article("A2");
    VX_Acces(base, VXACC_EQUAL, IAR_REF, &a);
    note("delete", VX_Acces(base, VXACC_DELETE, F_ARTICLE, &a), false);
    a = Article("B7", 7.5);
    note("insert", VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a));
    uint32_t n = 0;
    out << "nbelem=" << VX_GetNbElem(base, F_ARTICLE, 0, &n) << '/' << n << ";\n";
    a = {};
    note("lectnb 2", VX_LectNb(base, IAR_REF, 2, &a));
    VX_Acces(base, VXACC_FIRST, IAR_REF, &a);
    int32_t moved = 0;
    note("relative 2", VX_GetRelative(base, IAR_REF, 2, &a, &moved));
    uint32_t pos = 0;
    out << "recordpos=" << VX_GetRecordPos(base, F_ARTICLE, &pos) << ";\n";

    DOSSIER d = {};
    std::strcpy(d.raison, "Soci\xE9t\xE9 servie");
    d.nb = 42;
    out << "ecritvrac=" << VX_EcritVrac(base, P_DOSSIER, sizeof d, &d) << ";\n";
    DOSSIER back = {};
    out << "litvrac=" << VX_LitVrac(base, P_DOSSIER, sizeof back, &back) << ':' << back.raison << '/'
        << back.nb << ";\n";

    VodexCore::tagDEFSSINDEX parts[16] = {};
    short last = 0;
    VX_GetIndexDesc(base, IAR_REF, parts, &last);
    short idx = 0;
    out << "newindex odd="
        << VX_NewIndex(base, F_ARTICLE, IAR_REF, last, parts, nullptr, 0, 0, &OddNumbers, &idx) << ";\n";
    r = VX_Acces(base, VXACC_FIRST, idx, &a);
    for (int i = 0; i < 10 && r == 0; ++i) {
        note("  odd", r);
        r = VX_Acces(base, VXACC_NEXT, idx, &a);
    }
    out << "  count=" << VX_GetNbElem(base, F_ARTICLE, idx, &n) << '/' << n << ";\n";
    out << "  dispose=" << VX_DisposeIndex(base, idx) << ";\n";
    short empty = 0;
    out << "newindex empty="
        << VX_NewIndex(base, F_ARTICLE, IAR_REF, last, parts, nullptr, 0xFFFFFFFFu, 0xFFFFFFFFu, nullptr,
                       &empty)
        << ";\n";
    out << "  count=" << VX_GetNbElem(base, F_ARTICLE, empty, &n) << '/' << n << ";\n";
    a = Article("A4");
    VX_Acces(base, VXACC_EQUAL, IAR_REF, &a);
    VX_GetRecordPos(base, F_ARTICLE, &pos);
    out << "  add=" << VX_AddIndex(base, empty, pos, &a) << ";\n";
    out << "  count=" << VX_GetNbElem(base, F_ARTICLE, empty, &n) << '/' << n << ";\n";
    note("  first", VX_Acces(base, VXACC_FIRST, empty, &a));
    out << "  dispose=" << VX_DisposeIndex(base, empty) << ";\n";
    out << "dispose permanent=" << VX_DisposeIndex(base, IAR_NO) << ";\n";
    VodexCore::tagDEFAUXFIELD fields[2] = {};
    fields[0] = {11, 8, 1, "Couleur"};
    fields[1] = {8, 7, 2, "Poids"};
    out << "auxstruct=" << VX_SetAuxDataStruct(base, F_ARTICLE, 2, fields) << ";\n";
    uint16_t auxLen = 0;
    short auxNb = 0;
    out << "auxlen=" << VX_GetAuxDataLen(base, F_ARTICLE, &auxLen) << '/' << auxLen << ";\n";
    out << "auxnb=" << VX_GetAuxNbField(base, &auxNb) << '/' << auxNb << ";\n";
    VodexCore::tagDEFAUXFIELD read[2] = {};
    out << "auxread=" << VX_GetAuxDataStruct(base, F_ARTICLE, read) << ':' << read[0].szName << '/'
        << read[1].szName << ";\n";
    std::vector<uint8_t> block(auxLen, 0x5C), backBlock(auxLen, 0);
    a = Article("A4");
    VX_Acces(base, VXACC_EQUAL, IAR_REF, &a);
    VX_GetRecordPos(base, F_ARTICLE, &pos);
    out << "setaux=" << VX_SetAuxData(base, F_ARTICLE, pos, block.data()) << ";\n";
    out << "getaux=" << VX_GetAuxData(base, F_ARTICLE, pos, backBlock.data()) << ':' << (block == backBlock)
        << ";\n";
    uint16_t recLen = 0;
    out << "reclen=" << VX_GetRecordLen(base, F_ARTICLE, &recLen) << '/' << recLen << ";\n";
    return out.str();
}

// What a commercial base says of itself, and a record written and read in
// each of its first files along every index.
std::string CommercialScript(short base)
{
    std::ostringstream out;
    short files = 0, vracs = 0, maxAux = 0;
    uint32_t vers = 0;
    out << VX_GetRecordNb(base, &files) << '/' << files << ' ' << VX_GetVracNb(base, &vracs) << '/' << vracs
        << ' ' << VX_GetAuxMaxField(base, &maxAux) << '/' << maxAux << ' ' << VX_GetBaseVers(base, &vers)
        << '/' << vers << ";\n";
    std::vector<uint8_t> rec(65536);
    for (short f = 0; f < files; ++f) {
        uint16_t len = 0;
        short nIndex = 0;
        VX_GetRecordLen(base, f, &len);
        VX_GetIndexNb(base, f, &nIndex);
        out << 'F' << f << ' ' << len << ' ' << nIndex;
        for (short r = 0; r < nIndex; ++r) {
            short index = 0, keyLen = 0, last = 0;
            uint16_t flags = 0;
            VodexCore::tagDEFSSINDEX parts[16] = {};
            VX_GetIndIndex(base, f, r, &index);
            VX_GetIndexLen(base, index, &keyLen);
            VX_GetIndexFlag(base, index, &flags);
            VX_GetIndexDesc(base, index, parts, &last);
            out << " I" << index << ':' << keyLen << ':' << flags << ':' << last << ':' << parts[0].nOffset;
        }
        if (f < 6 && nIndex > 0) {
            std::fill(rec.begin(), rec.end(), 0);
            out << " insert=" << VX_Acces(base, VXACC_INSERT, f, rec.data());
            for (short r = 0; r < nIndex; ++r) {
                short index = 0;
                VX_GetIndIndex(base, f, r, &index);
                out << " first=" << VX_Acces(base, VXACC_FIRST, index, rec.data());
            }
            uint32_t n = 0;
            out << " nb=" << VX_GetNbElem(base, f, 0, &n) << '/' << n;
        }
        out << ";\n";
    }
    return out.str();
}

struct RUN {
    std::string transcript;
    short acces = 0;
};

RUN RunOn(ROUTE route, const std::string& name, bool commercial = false)
{
    RUN run;
    CROUTEDBASE served(route, name, commercial ? 0 : 6, commercial ? COMMERCIAL_SET : SET_ID);
    EXPECT_TRUE(served.Ready());
    tagPATHREF p = PathOf(served.Path());
    short base = -1;
    const short r = VX_Ouvre(GetModuleHandleA(nullptr), &p, 1, commercial ? COMMERCIAL_SET : SET_ID, &base);
    EXPECT_EQ(0, r);
    if (r != 0) return run;
    VX_GetAcces(base, &run.acces);
    run.transcript = commercial ? CommercialScript(base) : Script(base);
    EXPECT_EQ(0, VX_Ferme(base));
    return run;
}

} // namespace

TEST_P(Served, BaseGivesWhatTheLocalBaseGives)
{
    const RUN local = RunOn(ROUTE::LOCAL, "local.vdr");
    // No server answers: the engine went on to the local back-end.
    EXPECT_EQ(1, local.acces);
    const RUN served = RunOn(GetParam(), std::string(NameOf(GetParam())) + ".vdr");
    EXPECT_EQ(AccesOf(GetParam()), served.acces);
    EXPECT_FALSE(local.transcript.empty());
    EXPECT_EQ(local.transcript, served.transcript);
}

TEST_P(Served, CommercialBaseIsDescribedAndUsedAsLocally)
{
    const RUN local = RunOn(ROUTE::LOCAL, "cial_local.vdr", true);
    EXPECT_EQ(1, local.acces);
    const RUN served = RunOn(GetParam(), std::string("cial_") + NameOf(GetParam()) + ".vdr", true);
    EXPECT_EQ(AccesOf(GetParam()), served.acces);
    EXPECT_NE(std::string::npos, local.transcript.find("F10 "));
    EXPECT_NE(std::string::npos, local.transcript.find("insert=0 first=0"));
    EXPECT_EQ(local.transcript, served.transcript);
}
