// Document and payment numbering: the successor of a number, the proposal
// of a new document's number and the stores of the next numbers.
//
//  1. A stored document number never exceeds DOC_PIECE_LENGTH characters: a
//     successor that would need more is refused, and the proposal fails with
//     message 2058 instead of growing.
//  2. The greatest number of a scope is the last one in the index's key
//     order (a backward walk from just above the scope); of two candidates
//     the longer one wins, then the greater byte by byte.
//  3. The stores hold the parameter record's modify lock from the read to
//     the write; every path out of them releases it.
#include "tradebiz/numbering.h"

#include <cstring>

#include "bizutil/doctypes.h"
#include "cial/f_creglement.h"
#include "cial/f_creglement_indexes.h"
#include "cial/f_docentete.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_docligne.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_ticketarchive.h"
#include "cial/f_ticketarchive_indexes.h"
#include "cial/p_colreglement.h"
#include "cial/p_interne.h"
#include "cial/p_orgaach.h"
#include "cial/p_orgasto.h"
#include "cial/p_orgaven.h"
#include "cialrules/cialdatabase.h"
#include "gxcore/failinfo.h"
#include "showfail.h"
#include "sqlrun.h"
#include "tradebiz/acctcodes.h"
#include "tradebiz/locks.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "vodex/intf/sqlimpl.h"
#include "vodex/intf/vodexintf.h"

using namespace CIAL;

namespace {

constexpr short MSG_PIECE_TOO_LONG = 2058;
constexpr size_t ORGA_BLOCK = 292;
constexpr size_t INTERNE_BLOCK = 364;
constexpr size_t PIECE_SLOT = 10;
constexpr short SERIES_COUNT = 5;

short Increment(char* number, size_t growLimit, size_t maxLength)
{
    const size_t length = std::strlen(number);
    if (length == 0) {
        std::strcpy(number, "1");
        return 0;
    }
    if (length > maxLength) return 1;
    char original[32] = {};
    std::memcpy(original, number, length);
    for (size_t i = length; i-- > 0;) {
        if (number[i] != '9' && number[i] != 'Z') {
            ++number[i];
            return 0;
        }
        number[i] = '0';
    }
    if (length == growLimit) return 0; // rolls over: 99999999 -> 00000000
    if (length + 1 > maxLength) {
        std::memcpy(number, original, length);
        return 1;
    }
    std::memmove(number + 1, number, length + 1);
    number[0] = '1';
    return 0;
}

const std::string& Greater(const std::string& a, const std::string& b)
{
    return CompareCodes(a.c_str(), b.c_str()) >= 0 ? a : b;
}

bool IsArchiveType(short doType)
{
    return doType == 8 || doType == 18 || doType == 27 || doType == 46;
}

// The cached next-number slot of a kind and series; null when the domain
// has no numbering record or the kind no block.
const char* CachedSlot(short domain, short doType, short series, short origin)
{
    if (series < 0 || series >= SERIES_COUNT) return nullptr;
    const short block = GetDocKindIndex(doType, origin);
    switch (domain) {
    case 0:
    case 1:
        if (block < 0 || block > 9) return nullptr;
        return reinterpret_cast<const char*>((domain == 0 ? OrgaVenTable : OrgaAchTable) +
                                             block * ORGA_BLOCK + CPORGAVEN::Off::D_Piece +
                                             series * PIECE_SLOT);
    case 2:
        if (block < 0 || block > 6) return nullptr;
        return reinterpret_cast<const char*>(OrgaStoTable + block * ORGA_BLOCK + CPORGASTO::Off::D_Piece);
    case 4:
        if (block < 0 || block > 5) return nullptr;
        return reinterpret_cast<const char*>(InterneTable + block * INTERNE_BLOCK + CPINTERNE::Off::D_Piece +
                                             series * PIECE_SLOT);
    default:
        return nullptr;
    }
}

std::string SlotText(const char* slot)
{
    return slot ? std::string(slot, strnlen(slot, PIECE_SLOT - 1)) : std::string();
}

short Base()
{
    return CommercialDbHandle;
}

// Mode `mode` on `index` into the record's image: 0 found, else not found;
// engine errors raise.
template <class RECORD> short Access(short mode, short index, RECORD& record)
{
    const short status = VX_Acces(Base(), mode, index, record.GetImage());
    FailCbErr(status);
    return status;
}

// From the last record below the key the record holds, backwards, until
// visit answers true (done) or the index begins.
template <class RECORD, class VISIT> void WalkBack(short index, RECORD& record, VISIT&& visit)
{
    short status = Access(VXACC_LESSER, index, record);
    while (status == 0) {
        if (visit()) return;
        status = Access(VXACC_PREVIOUS, index, record);
    }
}

bool HeaderUsed(short doType, const std::string& piece)
{
    CFDOCENTETE h(&CommercialDatabase());
    h.SetDO_Type(doType);
    h.SetDO_Piece(piece.c_str());
    return Access(VXACC_EQGREATER, CIDO_TPIECE::INDEX_NUMBER, h) == 0;
}

// Which number of the lines a type's numbering shares.
enum LINEFIELD { NONE, BC, PL, BL };

LINEFIELD LineFieldOf(short doType, short* typePL)
{
    switch (doType) {
    case 1:
    case 12:
        return BC;
    case 2:
        return PL;
    case 3:
    case 13:
        *typePL = 0;
        return BL;
    case 4:
    case 14:
        *typePL = 1;
        return BL;
    case 5:
    case 15:
        *typePL = 2;
        return BL;
    default:
        return NONE;
    }
}

const char* LinePiece(const CFDOCLIGNE& l, LINEFIELD field)
{
    return field == BC ? l.GetDL_PieceBC() : field == PL ? l.GetDL_PiecePL() : l.GetDL_PieceBL();
}

short LineIndex(LINEFIELD field)
{
    return field == BC   ? CIDL_PIECECOM::INDEX_NUMBER
           : field == PL ? CIDL_PIECEPL::INDEX_NUMBER
                         : CIDL_PIECELIVR::INDEX_NUMBER;
}

void SetLinePiece(CFDOCLIGNE& l, LINEFIELD field, const char* piece)
{
    if (field == BC) l.SetDL_PieceBC(piece);
    if (field == PL) l.SetDL_PiecePL(piece);
    if (field == BL) l.SetDL_PieceBL(piece);
}

bool LineCarries(short domain, LINEFIELD field, short typePL, const std::string& piece)
{
    CFDOCLIGNE l(&CommercialDatabase());
    l.SetDO_Domaine(domain);
    if (field == BL) l.SetDL_TypePL(typePL);
    SetLinePiece(l, field, piece.c_str());
    if (Access(VXACC_EQGREATER, LineIndex(field), l) != 0) return false;
    return l.GetDO_Domaine() == domain && (field != BL || l.GetDL_TypePL() == typePL) &&
           piece == LinePiece(l, field);
}

// The highest order, preparation or delivery number of the domain's lines
// whose header is of the series.
std::string LastLinePiece(short domain, LINEFIELD field, short typePL, short series)
{
    CFDOCLIGNE l(&CommercialDatabase());
    if (field == BL) {
        l.SetDO_Domaine(domain);
        l.SetDL_TypePL(short(typePL + 1));
    } else {
        l.SetDO_Domaine(short(domain + 1));
    }
    std::string found;
    WalkBack(LineIndex(field), l, [&] {
        if (l.GetDO_Domaine() != domain || (field == BL && l.GetDL_TypePL() != typePL)) return true;
        const char* piece = LinePiece(l, field);
        if (!*piece) return true; // only lines without that number remain
        CFDOCENTETE h(&CommercialDatabase());
        h.SetDO_Type(l.GetDO_Type());
        h.SetDO_Piece(l.GetDO_Piece());
        if (Access(VXACC_EQGREATER, CIDO_TPIECE::INDEX_NUMBER, h) == 0 && h.GetDO_Souche() == series) {
            found = piece;
            return true;
        }
        return false;
    });
    return found;
}

// The last header of the type and series (index 121) that keep accepts.
template <class KEEP> std::string LastOfSeries(short doType, short series, KEEP&& keep)
{
    CFDOCENTETE h(&CommercialDatabase());
    h.SetDO_Type(doType);
    h.SetDO_Souche(short(series + 1));
    std::string found;
    WalkBack(CIDO_SOUCHE::INDEX_NUMBER, h, [&] {
        if (h.GetDO_Type() != doType || h.GetDO_Souche() != series) return true;
        if (!keep(h)) return false;
        found = h.GetDO_Piece();
        return true;
    });
    return found;
}

std::string LastOfSeries(short doType, short series)
{
    return LastOfSeries(doType, series, [](const CFDOCENTETE&) { return true; });
}

// The last header of the type (index 111) whose number skip does not reject.
template <class SKIP> std::string LastOfType(short doType, SKIP&& skip)
{
    CFDOCENTETE h(&CommercialDatabase());
    h.SetDO_Type(short(doType + 1));
    std::string found;
    WalkBack(CIDO_TPIECE::INDEX_NUMBER, h, [&] {
        if (h.GetDO_Type() != doType) return true;
        if (skip(h.GetDO_Piece())) return false;
        found = h.GetDO_Piece();
        return true;
    });
    return found;
}

std::string LastOfType(short doType)
{
    return LastOfType(doType, [](const char*) { return false; });
}

std::string Successor(std::string number)
{
    char buffer[PIECE_SLOT + 1] = {};
    std::strncpy(buffer, number.c_str(), DOC_PIECE_LENGTH);
    if (IncrementPieceNumber(buffer)) Fail(MSG_PIECE_TOO_LONG, MSG_PIECE_TOO_LONG);
    return buffer;
}

// The proposal made unique through the index walks.
std::string WalkUnique(short domain, short doType, short series, short origin, const std::string& proposal)
{
    if (IsArchiveType(doType)) {
        const std::string last = LastOfType(doType);
        return Successor(last.empty() ? "c0000000" : last);
    }
    short typePL = 0;
    const LINEFIELD field = LineFieldOf(doType, &typePL);
    std::string greatest;
    if (field != NONE) {
        if (!HeaderUsed(doType, proposal) && !LineCarries(domain, field, typePL, proposal)) return proposal;
        greatest = Greater(LastLinePiece(domain, field, typePL, series), LastOfSeries(doType, series));
    } else if (doType == 6 || doType == 16) {
        if (!HeaderUsed(doType, proposal) && !HeaderUsed(short(doType + 1), proposal)) return proposal;
        auto sameOrigin = [&](const CFDOCENTETE& h) { return h.GetDO_Provenance() == origin; };
        greatest = Greater(LastOfSeries(short(doType + 1), series, sameOrigin),
                           LastOfSeries(doType, series, sameOrigin));
    } else {
        if (!HeaderUsed(doType, proposal)) return proposal;
        if (doType == 20 || doType == 21)
            greatest = LastOfType(doType, [](const char* p) { return *p == '+' || *p == 'i' || *p == 'c'; });
        else if (doType >= 20 && doType <= 39)
            greatest = LastOfType(doType);
        else
            greatest = LastOfSeries(doType, series);
    }
    return greatest.empty() ? proposal : Successor(greatest);
}

std::string SqlUnique(short domain, short doType, short series, short origin, const std::string& proposal)
{
    const std::string greatest = TradeBiz::RunSqlRowText(
        CommercialDatabase(), DocPieceQuery(domain, doType, series, origin, proposal.c_str()), "DOPiece");
    if (IsArchiveType(doType)) return Successor(greatest.empty() ? "c0000000" : greatest);
    return greatest.empty() ? proposal : Successor(greatest);
}

// The parameter record and the slot offset that store a kind's next number.
bool StoredSlot(short domain, short doType, short series, short origin, short* vrac, size_t* size,
                size_t* offset)
{
    if (series < 0 || series >= SERIES_COUNT) return false;
    const short block = GetDocKindIndex(doType, origin);
    switch (domain) {
    case 0:
    case 1:
        if (block < 0 || block > 9) return false;
        *vrac = domain == 0 ? CPORGAVEN::VRAC_NUMBER : CPORGAACH::VRAC_NUMBER;
        *size = CPORGAVEN::IMAGE_SIZE;
        *offset = block * ORGA_BLOCK + CPORGAVEN::Off::D_Piece + series * PIECE_SLOT;
        return true;
    case 2:
        if (block < 0 || block > 6) return false;
        *vrac = CPORGASTO::VRAC_NUMBER;
        *size = CPORGASTO::IMAGE_SIZE;
        *offset = block * ORGA_BLOCK + CPORGASTO::Off::D_Piece;
        return true;
    case 4:
        if (block < 0 || block > 5) return false;
        *vrac = CPINTERNE::VRAC_NUMBER;
        *size = CPINTERNE::IMAGE_SIZE;
        *offset = block * INTERNE_BLOCK + CPINTERNE::Off::D_Piece + series * PIECE_SLOT;
        return true;
    default:
        return false;
    }
}

// The modify lock of a parameter record, held for a read-change-write.
class VRACLOCK {
public:
    explicit VRACLOCK(short vrac) : vrac_(vrac)
    {
        FailCbErr(VX_LockVrac(Base(), vrac_, VXLOCK_MO));
        held_ = true;
    }
    ~VRACLOCK()
    {
        if (held_) VX_UnLockVrac(Base(), vrac_, VXLOCK_MO);
    }
    VRACLOCK(const VRACLOCK&) = delete;
    VRACLOCK& operator=(const VRACLOCK&) = delete;

private:
    short vrac_;
    bool held_ = false;
};

// Writes the text at the offset of the stored record, under its lock, and
// announces the record.
template <class CHANGE> void RewriteVrac(short vrac, size_t size, CHANGE&& change)
{
    VRACLOCK lock(vrac);
    std::vector<unsigned char> image(size);
    FailCbErr(VX_LitVrac(Base(), vrac, static_cast<unsigned short>(size), image.data()));
    change(image.data());
    FailCbErr(VX_EcritVrac(Base(), vrac, static_cast<unsigned short>(size), image.data()));
    FailCbErr(VX_Notify(Base(), vrac, VXNOTIFY_VRACWRITE, 0, VXSCOPE_ALL, 0));
}

void StoreDocSlot(const char* number, short domain, short doType, short series, short origin)
{
    if (domain == 2) series = 0;
    short vrac;
    size_t size, offset;
    if (!StoredSlot(domain, doType, series, origin, &vrac, &size, &offset)) return;
    try {
        RewriteVrac(vrac, size, [&](unsigned char* image) {
            char* slot = reinterpret_cast<char*>(image + offset);
            std::memset(slot, 0, PIECE_SLOT);
            std::strncpy(slot, number, DOC_PIECE_LENGTH);
        });
    } catch (const GXCore::FAILINFO&) {
        // The next proposal's uniqueness step makes up for a number not stored.
    }
}

// The engine's access context, saved for a walk on a caller's behalf.
class ACCESSCONTEXT {
public:
    ACCESSCONTEXT() : block_(VX_Save()) {}
    ~ACCESSCONTEXT() { VX_Restore(block_); }
    ACCESSCONTEXT(const ACCESSCONTEXT&) = delete;
    ACCESSCONTEXT& operator=(const ACCESSCONTEXT&) = delete;

private:
    HGLOBAL block_;
};

} // namespace

short IncrementPieceNumber(char* number)
{
    return Increment(number, 8, DOC_PIECE_LENGTH);
}

short IncrementPaymentNumber(char* number)
{
    return Increment(number, PAYMENT_PIECE_LENGTH, PAYMENT_PIECE_LENGTH);
}

short GetNextDocPiece(char* out, short domain, short doType, short series, short origin)
{
    *out = 0;
    try {
        if (domain == 2) series = 0;
        std::string proposal;
        if (!IsArchiveType(doType)) {
            proposal = SlotText(CachedSlot(domain, doType, series, origin));
            if (proposal.empty()) proposal = "1";
        }
        const std::string unique = InstallationFlags.sqlServer
                                       ? SqlUnique(domain, doType, series, origin, proposal)
                                       : WalkUnique(domain, doType, series, origin, proposal);
        std::strncpy(out, unique.c_str(), DOC_PIECE_LENGTH);
        out[DOC_PIECE_LENGTH] = 0;
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
        return 0;
    }
}

void NextDocPieceNumber(const char* number, short domain, short doType, short series, short origin)
{
    char next[PIECE_SLOT + 1] = {};
    std::strncpy(next, number, DOC_PIECE_LENGTH);
    if (IncrementPieceNumber(next)) return; // nothing beyond nine characters is stored
    StoreDocSlot(next, domain, doType, series, origin);
}

void SetDocPieceCounter(const char* number, short domain, short doType, short series, short origin)
{
    StoreDocSlot(number, domain, doType, series, origin);
}

short HasDocPieceCounter(short domain, short doType, short series, short origin)
{
    if (domain == 2) return 1;
    if (domain != 0 && domain != 1 && domain != 4) return 0;
    const char* slot = CachedSlot(domain, doType, series, origin);
    return slot && *slot ? 1 : 0;
}

short ExistsDocPiece(const char* number, short domain, short doType)
{
    FailCbErr(LockFiles(Base(), VXLOCK_SH, CFDOCENTETE::FILE_NUMBER, CFDOCLIGNE::FILE_NUMBER, -1));
    try {
        const std::string piece = number;
        short typePL = 0;
        const LINEFIELD field = LineFieldOf(doType, &typePL);
        bool used = HeaderUsed(doType, piece);
        if (!used && field != NONE) used = LineCarries(domain, field, typePL, piece);
        if (!used && (doType == 6 || doType == 16)) used = HeaderUsed(short(doType + 1), piece);
        if (!used && (doType == 7 || doType == 17)) used = HeaderUsed(short(doType - 1), piece);
        if (!used && doType == 30) {
            CFTICKETARCHIVE t(&CommercialDatabase());
            t.SetTA_Piece(number);
            used = Access(VXACC_EQGREATER, CITA_PIECE::INDEX_NUMBER, t) == 0;
        }
        UnlockFiles(Base(), VXLOCK_SH, CFDOCENTETE::FILE_NUMBER, CFDOCLIGNE::FILE_NUMBER, -1);
        return used ? 1 : 0;
    } catch (const GXCore::FAILINFO& f) {
        UnlockFiles(Base(), VXLOCK_SH, CFDOCENTETE::FILE_NUMBER, CFDOCLIGNE::FILE_NUMBER, -1);
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
        throw;
    }
}

short GetCounterDefaultNumber(char* number, short payer, short store)
{
    using C = CPCOLREGLEMENT;
    short manual;
    std::memcpy(&manual, CounterTable + C::Off::CR_NumPiece + payer * sizeof manual, sizeof manual);
    if (manual == 1) return 1;
    try {
        ACCESSCONTEXT context;
        if (!*number) {
            const char* cached =
                reinterpret_cast<const char*>(CounterTable + C::Off::CR_Numero + payer * C::Len::CR_Numero);
            std::string proposal(cached, strnlen(cached, C::Len::CR_Numero - 1));
            if (proposal.empty()) proposal = "1";
            CFCREGLEMENT r(&CommercialDatabase());
            r.SetRG_Type(payer);
            r.SetRG_Piece(proposal.c_str());
            if (Access(VXACC_EQGREATER, CIRG_PIECE::INDEX_NUMBER, r) == 0) {
                r.SetRG_Type(short(payer + 1));
                r.SetRG_Piece("");
                Access(VXACC_EQLESSER, CIRG_PIECE::INDEX_NUMBER, r);
                if (!VX_GetFI(Base(), CFCREGLEMENT::FILE_NUMBER) && r.GetRG_Type() == payer) {
                    char next[C::Len::CR_Numero + 1] = {};
                    std::strncpy(next, r.GetRG_Piece(), PAYMENT_PIECE_LENGTH);
                    IncrementPaymentNumber(next);
                    proposal = next;
                }
            }
            std::strncpy(number, proposal.c_str(), PAYMENT_PIECE_LENGTH);
            number[PAYMENT_PIECE_LENGTH] = 0;
        }
        if (store) return SetPaymentCounter(number, payer);
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
        return 0;
    }
}

short SetPaymentCounter(const char* number, short payer)
{
    using C = CPCOLREGLEMENT;
    try {
        RewriteVrac(C::VRAC_NUMBER, C::IMAGE_SIZE, [&](unsigned char* image) {
            char* slot = reinterpret_cast<char*>(image + C::Off::CR_Numero + payer * C::Len::CR_Numero);
            std::memset(slot, 0, C::Len::CR_Numero);
            std::strncpy(slot, number, PAYMENT_PIECE_LENGTH);
            IncrementPaymentNumber(slot);
        });
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
        return 0;
    }
}

SQLQUERYSPEC DocPieceQuery(short domain, short doType, short series, short origin, const char* proposal)
{
    using namespace VodexCore;
    SQLQUERYSPEC q{0, {}, {}};
    auto text = [&](const char* name, const char* value) {
        q.params.push_back({name, VXSQLTYPE_TEXT, VXSQLDIR_INPUT, 0, value, 0});
    };
    auto number = [&](const char* name, long value) {
        q.params.push_back({name, VXSQLTYPE_SHORT, VXSQLDIR_INPUT, 0, std::string(), value});
    };
    short typePL = 0;
    const LINEFIELD field = LineFieldOf(doType, &typePL);
    if (field == BC) {
        q = {kSqlDocPieceLines, {"tagBC"}, {}};
        number("DO_Type", doType);
        text("DO_Piece", proposal);
        number("DO_Domaine", domain);
        number("DO_Souche", series);
    } else if (field != NONE) {
        // Preparations share the deliveries' text, as delivery numbers of kind 0.
        q = {kSqlDocPieceLines, {"tagBL"}, {}};
        number("DO_Type", doType);
        text("DO_Piece", proposal);
        number("DL_TypePL", field == PL ? 0 : typePL);
        number("DO_Domaine", domain);
        number("DO_Souche", series);
    } else if (doType == 6 || doType == 16) {
        q.textId = kSqlDocPieceInvoices;
        number("DO_Type1", doType);
        number("DO_Type2", doType + 1);
        text("DO_Piece", proposal);
        number("DO_Souche", series);
        number("DO_Provenance", origin);
    } else if (IsArchiveType(doType)) {
        q.textId = kSqlDocPieceArchives;
        number("DO_Type", doType);
    } else {
        q.textId = kSqlDocPieceOthers;
        number("DO_Type", doType);
        text("DO_Piece", proposal);
        number("DO_Souche", series);
    }
    return q;
}
