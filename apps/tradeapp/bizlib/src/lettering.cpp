// The walks take shared locks for their own length only: the entry that
// gets the code is written later by the caller, under its own locks.
#include "tradebiz/lettering.h"

#include <cstring>
#include <string>

#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/p_dossier.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "showfail.h"
#include "tradebiz/acctcodes.h"
#include "tradebiz/fiscaldates.h"
#include "tradebiz/locks.h"
#include "tradebiz/sqlqueries.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

using E = CPTA::CFECRITUREC;
using J = CPTA::CFJMOUV;
constexpr size_t kLetteringSize = E::Len::EC_Lettrage;
constexpr size_t kPieceSize = E::Len::EC_Piece + 1;

void CopyCode(char* out, const char* code, size_t size)
{
    std::strncpy(out, code, size - 1);
    out[size - 1] = 0;
}

// The last piece number of journal j in month m: the last key below the
// month's centralisation entries, when it is an ordinary entry of (j, m).
std::string LastPieceOfMonth(short base, const char* journal, PACKEDDATE month)
{
    unsigned char image[E::IMAGE_SIZE] = {};
    PutText(image, E::Off::JO_Num, E::Len::JO_Num, journal);
    Put<PACKEDDATE>(image, E::Off::JM_Date, month);
    Put<short>(image, E::Off::EC_CType, 1);
    FailCbErr(VX_Acces(base, VXACC_LESSER, CPTA::CIEC_PIECE::INDEX_NUMBER, image));
    if (VX_GetFI(base, E::FILE_NUMBER) || Get<PACKEDDATE>(image, E::Off::JM_Date) != month ||
        std::strcmp(Text(image, E::Off::JO_Num), journal) != 0 || Get<short>(image, E::Off::EC_CType) != 0)
        return std::string();
    return Text(image, E::Off::EC_Piece);
}

void TakeGreater(char* out, const std::string& piece)
{
    if (CompareCodes(piece.c_str(), out) > 0) CopyCode(out, piece.c_str(), kPieceSize);
}

// Walks the journal months from start's month (index 112 by journal, or
// 113 by month over every journal) up to end's month.
void WalkMonths(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out, bool others)
{
    const short base = AccountingBase();
    const PACKEDDATE last = FirstOfMonth(end);
    unsigned char image[J::IMAGE_SIZE] = {};
    if (!others) PutText(image, J::Off::JO_Num, J::Len::JO_Num, journal);
    Put<PACKEDDATE>(image, J::Off::JM_Date, FirstOfMonth(start));
    const short index = others ? CPTA::CIJM_DATE::INDEX_NUMBER : CPTA::CIJM_JONUM::INDEX_NUMBER;
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, index, image));
    while (!VX_GetFI(base, J::FILE_NUMBER)) {
        const char* code = Text(image, J::Off::JO_Num);
        const PACKEDDATE month = Get<PACKEDDATE>(image, J::Off::JM_Date);
        if (!others && std::strcmp(code, journal) != 0) break;
        if (month > last) break;
        if (!others || std::strcmp(code, journal) != 0) {
            // The entry search moves file 39 only; this walk keeps its place.
            const std::string code0 = code;
            TakeGreater(out, LastPieceOfMonth(base, code0.c_str(), month));
        }
        FailCbErr(VX_Acces(base, VXACC_NEXT, index, image));
    }
}

void PieceSql(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out, bool others)
{
    CopyCode(out, RunSqlQueryText(PieceQuery(journal, start, end, others), "EC_Piece").c_str(), kPieceSize);
}

// Saves the access contexts and gives them back, on every path.
class SAVEDCONTEXT {
public:
    SAVEDCONTEXT() : block_(VX_Save()) {}
    ~SAVEDCONTEXT() { VX_Restore(block_); }
    SAVEDCONTEXT(const SAVEDCONTEXT&) = delete;
    SAVEDCONTEXT& operator=(const SAVEDCONTEXT&) = delete;

private:
    HGLOBAL block_;
};

// The entry and journal-month files held shared as a group for the scope.
class SHAREDPIECEFILES {
public:
    explicit SHAREDPIECEFILES(short base) : base_(base)
    {
        FailCbErr(LockFiles(base_, VXLOCK_SH, int(E::FILE_NUMBER), int(J::FILE_NUMBER), -1));
    }
    ~SHAREDPIECEFILES() { UnlockFiles(base_, VXLOCK_SH, int(E::FILE_NUMBER), int(J::FILE_NUMBER), -1); }
    SHAREDPIECEFILES(const SHAREDPIECEFILES&) = delete;
    SHAREDPIECEFILES& operator=(const SHAREDPIECEFILES&) = delete;

private:
    short base_;
};

} // namespace

void NextLetteringCode(char* code, short upper)
{
    const char first = upper ? 'A' : 'a', last = upper ? 'Z' : 'z';
    const size_t n = std::strlen(code);
    for (size_t i = n; i > 0; --i) {
        char& c = code[i - 1];
        if (c < last) {
            ++c;
            return;
        }
        c = first;
    }
    // Every character carried: three letters start again at one.
    if (n == 0 || n == 3) {
        code[0] = first;
        code[1] = 0;
        return;
    }
    std::memmove(code + 1, code, n + 1);
    code[0] = first;
}

short LastLetteringCode(const char* account, char* out, short exercise, short lettered)
{
    if (SqlServer()) return LastLetteringCodeSql(account, out, exercise, lettered, 1);
    return LastLetteringCodeByIndex(account, out, exercise, lettered);
}

short LastLetteringCodeByIndex(const char* account, char* out, short exercise, short lettered)
{
    *out = 0;
    try {
        FailTRUE(!*account);
        const short base = AccountingBase();
        FailCbErr(VX_LockFile(base, E::FILE_NUMBER, VXLOCK_SH));
        try {
            const PACKEDDATE start = ExerciceStart(exercise), end = ExerciceEnd(exercise);
            unsigned char image[E::IMAGE_SIZE] = {};
            PutText(image, E::Off::CG_Num, E::Len::CG_Num, account);
            Put<PACKEDDATE>(image, E::Off::JM_Date, FirstOfMonth(start));
            Put<short>(image, E::Off::EC_Jour, static_cast<short>(DateDay(start)));
            FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CIEC_CGNUM::INDEX_NUMBER, image));
            while (!VX_GetFI(base, E::FILE_NUMBER) &&
                   std::strcmp(Text(image, E::Off::CG_Num), account) == 0 &&
                   SetDayOfMonth(Get<PACKEDDATE>(image, E::Off::JM_Date),
                                 Get<short>(image, E::Off::EC_Jour)) <= end) {
                char code[kLetteringSize + 1] = {};
                std::memcpy(code, image + E::Off::EC_Lettrage, kLetteringSize);
                code[kLetteringSize - 1] = 0;
                const bool isLettered = Get<short>(image, E::Off::EC_Lettre) == 1;
                if (isLettered == (lettered != 0) && CompareCodes(code, out) > 0) std::strcpy(out, code);
                FailCbErr(VX_Acces(base, VXACC_NEXT, CPTA::CIEC_CGNUM::INDEX_NUMBER, image));
            }
        } catch (...) {
            VX_UnLockFile(base, E::FILE_NUMBER, VXLOCK_SH);
            throw;
        }
        FailCbErr(VX_UnLockFile(base, E::FILE_NUMBER, VXLOCK_SH));
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

short LastLetteringCodeSql(const char* account, char* out, short exercise, short lettered, short kind)
{
    *out = 0;
    try {
        FailTRUE(!*account);
        const std::string code = RunSqlQueryText(
            LetteringQuery(account, ExerciceStart(exercise), ExerciceEnd(exercise), lettered, kind), "lettr");
        CopyCode(out, code.c_str(), kLetteringSize);
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

char* NextCodeValue(char* code, short kind)
{
    if (!*code) {
        std::strcpy(code, "1");
        return code;
    }
    const bool account = kind == 1;
    const size_t n = std::strlen(code);
    auto kept = [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (!account && c >= 'a' && c <= 'z');
    };
    for (size_t i = n; i > 0; --i)
        if (!kept(code[i - 1])) code[i - 1] = '0';
    for (size_t i = n; i > 0; --i) {
        char& c = code[i - 1];
        if (c == '9' || c == 'Z' || (!account && c == 'z')) {
            c = '0';
            continue;
        }
        ++c;
        return code;
    }
    const size_t room = account ? 13 : 17;
    if (n < room) {
        std::memmove(code + 1, code, n + 1);
        code[0] = '1';
    } else {
        std::strcpy(code, "1");
    }
    return code;
}

void LastPieceOfJournal(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out)
{
    WalkMonths(journal, start, end, out, false);
}

void LastPieceOtherJournals(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out)
{
    WalkMonths(journal, start, end, out, true);
}

void LastPieceOfJournalSql(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out)
{
    PieceSql(journal, start, end, out, false);
}

void LastPieceOtherJournalsSql(const char* journal, PACKEDDATE start, PACKEDDATE end, char* out)
{
    PieceSql(journal, start, end, out, true);
}

short NextEntryPieceNumber(short exercise, const char* journal, PACKEDDATE date, short kind, char* out, void*)
{
    try {
        const PACKEDDATE month = FirstOfMonth(date);
        SAVEDCONTEXT context;
        const short base = AccountingBase();
        SHAREDPIECEFILES group(base);
        PACKEDDATE start = ExerciceStart(exercise), end = ExerciceEnd(exercise);
        for (short i = 0; i < ExerciceCount(); ++i)
            if (ExerciceStart(i) <= month && ExerciceEnd(i) >= month) {
                start = ExerciceStart(i);
                end = ExerciceEnd(i);
            }
        switch (kind) {
        case 0:
            CopyCode(out, LastPieceOfMonth(base, journal, month).c_str(), kPieceSize);
            break;
        case 1:
            *out = 0;
            if (SqlServer())
                LastPieceOfJournalSql(journal, start, end, out);
            else
                LastPieceOfJournal(journal, start, end, out);
            NextCodeValue(out, 1);
            break;
        case 2: {
            *out = 0;
            char opening[CPTA::CPDOSSIER::Len::JO_NumAN + 1] = {};
            std::strncpy(opening, Text(Dossier(), CPTA::CPDOSSIER::Off::JO_NumAN),
                         CPTA::CPDOSSIER::Len::JO_NumAN);
            if (SqlServer())
                LastPieceOtherJournalsSql(opening, start, end, out);
            else
                LastPieceOtherJournals(opening, start, end, out);
            NextCodeValue(out, 1);
            break;
        }
        case 3:
            CopyCode(out, LastPieceOfMonth(base, journal, month).c_str(), kPieceSize);
            NextCodeValue(out, 1);
            break;
        default:
            break;
        }
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_CPTA);
        return -1;
    }
}
