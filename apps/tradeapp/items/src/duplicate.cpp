// Item duplication: the copy of the item and of its sub-file rows.
#include "tradeitems/duplicate.h"

#include <cstring>

#include "cial/f_artclient.h"
#include "cial/f_artcompo.h"
#include "cial/f_artcompta.h"
#include "cial/f_artenumref.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_artgloss.h"
#include "cial/f_article.h"
#include "cial/f_artmodele.h"
#include "cial/f_artprix.h"
#include "cial/f_artstock.h"
#include "cial/f_condition.h"
#include "cial/f_gamstock.h"
#include "cial/f_nomenclat.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifgam.h"
#include "cial/f_tarifqte.h"
#include "gxcore/failinfo.h"
#include "storeengine.h"
#include "tradeitems/articlestore.h"

using namespace ItemStore;

namespace {

constexpr short MODE_INSERT = 2;
constexpr short NOTICE_INSERTED = 4;
constexpr short SCOPE_ALL_STATIONS = 3;
// Every sub-file record begins with its item's reference.
constexpr size_t REF_SIZE = CIAL::CFARTICLE::Len::AR_Ref;
static_assert(CIAL::CFARTCOMPO::IMAGE_SIZE <= LARGEST_ROW && CIAL::CFARTFOURNISS::IMAGE_SIZE <= LARGEST_ROW,
              "the largest sub-file records fit the copy's buffer");

void Clear(unsigned char* row, size_t offset, size_t width)
{
    std::memset(row + offset, 0, width);
}

void ZeroReals(unsigned char* row, std::initializer_list<size_t> offsets)
{
    for (size_t at : offsets) std::memset(row + at, 0, sizeof(double));
}

struct COPYSTATE {
    CopiedNumbers ranges;
    CopiedNumbers packagings;
};

void MapPair(const CopiedNumbers& pairs, unsigned char* row, size_t first, size_t second)
{
    int32_t a = Get<int32_t>(row, first), b = Get<int32_t>(row, second);
    MapCopiedNumbers(pairs, &a, &b);
    Put(row, first, a);
    Put(row, second, b);
}

// What a copied row loses or has renumbered, before its insert; and, for
// the two files that number their rows, the pair kept after it.
struct SUBFILE {
    short file;
    short index;
    unsigned short size;
    void (*before)(unsigned char* row, COPYSTATE& state);
    void (*after)(const unsigned char* row, int32_t old, COPYSTATE& state);
    size_t numberAt; // the numbered field of 12 and 21
};

const SUBFILE SUBFILES[] = {
    {12, 32, CIAL::CFARTGAMME::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE&) { Clear(row, CIAL::CFARTGAMME::Off::AG_No, 4); },
     [](const unsigned char* row, int32_t old, COPYSTATE& s) {
         s.ranges.push_back({Get<int32_t>(row, CIAL::CFARTGAMME::Off::AG_No), old});
     },
     CIAL::CFARTGAMME::Off::AG_No},
    {13, 35, CIAL::CFARTENUMREF::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE& s) {
         using R = CIAL::CFARTENUMREF;
         Clear(row, R::Off::AE_Ref, R::Len::AE_Ref);
         Clear(row, R::Off::AE_CodeBarre, R::Len::AE_CodeBarre);
         MapPair(s.ranges, row, R::Off::AG_No1, R::Off::AG_No2);
     },
     nullptr, 0},
    {14, 39, CIAL::CFARTFOURNISS::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE&) {
         using R = CIAL::CFARTFOURNISS;
         Clear(row, R::Off::AF_RefFourniss, R::Len::AF_RefFourniss);
         Clear(row, R::Off::AF_CodeBarre, R::Len::AF_CodeBarre);
     },
     nullptr, 0},
    {15, 45, CIAL::CFARTCLIENT::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE&) {
         Clear(row, CIAL::CFARTCLIENT::Off::AC_RefClient, CIAL::CFARTCLIENT::Len::AC_RefClient);
     },
     nullptr, 0},
    {16, 50, CIAL::CFTARIFGAM::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE& s) {
         using R = CIAL::CFTARIFGAM;
         Clear(row, R::Off::TG_Ref, R::Len::TG_Ref);
         Clear(row, R::Off::TG_CodeBarre, R::Len::TG_CodeBarre);
         MapPair(s.ranges, row, R::Off::AG_No1, R::Off::AG_No2);
     },
     nullptr, 0},
    {17, 55, CIAL::CFTARIFQTE::IMAGE_SIZE, nullptr, nullptr, 0},
    {18, 56, CIAL::CFARTSTOCK::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE&) {
         using R = CIAL::CFARTSTOCK;
         ZeroReals(row, {R::Off::AS_MontSto, R::Off::AS_QteSto, R::Off::AS_QteRes, R::Off::AS_QteCom,
                         R::Off::AS_QteResCM, R::Off::AS_QteComCM, R::Off::AS_QtePrepa});
     },
     nullptr, 0},
    {19, 59, CIAL::CFGAMSTOCK::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE& s) {
         using R = CIAL::CFGAMSTOCK;
         ZeroReals(row, {R::Off::GS_MontSto, R::Off::GS_QteSto, R::Off::GS_QteRes, R::Off::GS_QteCom,
                         R::Off::GS_QteResCM, R::Off::GS_QteComCM, R::Off::GS_QtePrepa});
         MapPair(s.ranges, row, R::Off::AG_No1, R::Off::AG_No2);
     },
     nullptr, 0},
    {20, 63, CIAL::CFNOMENCLAT::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE& s) {
         MapPair(s.ranges, row, CIAL::CFNOMENCLAT::Off::AG_No1, CIAL::CFNOMENCLAT::Off::AG_No2);
     },
     nullptr, 0},
    {21, 68, CIAL::CFCONDITION::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE&) {
         using R = CIAL::CFCONDITION;
         Clear(row, R::Off::CO_Ref, R::Len::CO_Ref);
         Clear(row, R::Off::CO_No, 4);
     },
     [](const unsigned char* row, int32_t old, COPYSTATE& s) {
         s.packagings.push_back({Get<int32_t>(row, CIAL::CFCONDITION::Off::CO_No), old});
     },
     CIAL::CFCONDITION::Off::CO_No},
    {22, 72, CIAL::CFTARIFCOND::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE& s) {
         int32_t n = Get<int32_t>(row, CIAL::CFTARIFCOND::Off::CO_No);
         MapCopiedNumbers(s.packagings, &n, nullptr);
         Put(row, CIAL::CFTARIFCOND::Off::CO_No, n);
     },
     nullptr, 0},
    {23, 73, CIAL::CFARTGLOSS::IMAGE_SIZE, nullptr, nullptr, 0},
    {24, 76, CIAL::CFARTCOMPTA::IMAGE_SIZE, nullptr, nullptr, 0},
    {25, 77, CIAL::CFARTMODELE::IMAGE_SIZE, nullptr, nullptr, 0},
    {26, 79, CIAL::CFARTPRIX::IMAGE_SIZE,
     [](unsigned char* row, COPYSTATE& s) {
         MapPair(s.ranges, row, CIAL::CFARTPRIX::Off::AG_No1, CIAL::CFARTPRIX::Off::AG_No2);
     },
     nullptr, 0},
    {66, 252, CIAL::CFARTCOMPO::IMAGE_SIZE, nullptr, nullptr, 0},
};

void CopyRows(const SUBFILE& sub, const char* copy, const char* source, COPYSTATE& state)
{
    const short base = Base();
    unsigned char row[LARGEST_ROW] = {};
    std::memcpy(row, source, std::strlen(source) + 1);
    WalkIndex(
        sub.index, sub.file, row,
        [&] { return std::strncmp(reinterpret_cast<char*>(row), source, REF_SIZE) == 0; },
        [&] {
            uint32_t marker = 0;
            Check(VX_GetRecordPos(base, sub.file, &marker));
            const int32_t old = sub.after ? Get<int32_t>(row, sub.numberAt) : 0;
            std::memset(row, 0, REF_SIZE);
            std::memcpy(row, copy, std::strlen(copy) + 1);
            if (sub.before) sub.before(row, state);
            Check(VX_Acces(base, MODE_INSERT, sub.file, row));
            if (sub.after) sub.after(row, old, state);
            // Back on the source row, not read: the next one follows it.
            Check(VX_SetRecordPos(base, sub.index, marker, nullptr));
            std::memset(row, 0, sub.size);
        });
}

} // namespace

void MapCopiedNumbers(const CopiedNumbers& pairs, int32_t* first, int32_t* second)
{
    for (int32_t* n : {first, second}) {
        if (!n || *n == 0) continue;
        for (const CopiedNumberPair& p : pairs) {
            if (p.oldNumber == *n) {
                *n = p.newNumber;
                break;
            }
        }
    }
}

void DuplicateArticle(const char* copy, const char* source)
{
    if (std::strlen(copy) >= REF_SIZE || std::strlen(source) >= REF_SIZE)
        GXCore::ThrowFail(GXCore::VXERR_COHERLENGTH);
    COPYSTATE state;
    for (const SUBFILE& sub : SUBFILES) CopyRows(sub, copy, source, state);
}

void CopyArticleFreeFields(uint32_t from, uint32_t to)
{
    const short base = Base();
    short count = 0;
    unsigned short length = 0;
    if (Failed(VX_GetAuxDataNbField(base, 11, &count)) || count <= 0) return;
    if (Failed(VX_GetAuxDataLen(base, 11, &length)) || length == 0) return;
    std::vector<unsigned char> block(length);
    const short code = VX_GetAuxData(base, 11, from, block.data());
    if (code != 0) return; // 1: the item has no free-field data
    VX_SetAuxData(base, 11, to, block.data());
}

uint32_t InsertDuplicatedArticle(void* article, const char* source, uint32_t sourceMarker)
{
    using A = CIAL::CFARTICLE;
    unsigned char* a = static_cast<unsigned char*>(article);
    const unsigned short today = Today();
    std::memcpy(a + A::Off::AR_DateCreation, &today, 2);
    a[A::Off::AR_Photo] = 0;
    a[A::Off::AR_Raccourci] = 0;
    a[A::Off::AR_CodeBarre] = 0;
    std::memset(a + A::Off::AR_Transfere, 0, 2);
    Check(InsertArticle(article));
    const short base = Base();
    uint32_t marker = 0;
    Check(VX_GetRecordPos(base, FILE_ARTICLE, &marker));
    char copy[REF_SIZE];
    std::memcpy(copy, a + A::Off::AR_Ref, REF_SIZE);
    copy[REF_SIZE - 1] = 0;
    DuplicateArticle(copy, source);
    CopyArticleFreeFields(sourceMarker, marker);
    Check(
        VX_Notify(base, FILE_ARTICLE, NOTICE_INSERTED, 0, SCOPE_ALL_STATIONS, static_cast<int32_t>(marker)));
    return marker;
}
