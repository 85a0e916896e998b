#include "tradebiz/taxregister.h"

#include <algorithm>
#include <cstring>

#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_regtaxe.h"
#include "cpta/f_regtaxe_indexes.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "tradebiz/sqlqueries.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

using E = CPTA::CFECRITUREC;
using R = CPTA::CFREGTAXE;

class SAVEDCONTEXT {
public:
    SAVEDCONTEXT() : block_(VX_Save()) {}
    ~SAVEDCONTEXT() { VX_Restore(block_); }
    SAVEDCONTEXT(const SAVEDCONTEXT&) = delete;
    SAVEDCONTEXT& operator=(const SAVEDCONTEXT&) = delete;

private:
    HGLOBAL block_;
};

// The entry by its number; false when it does not exist.
bool ReadEntry(short base, long number, unsigned char* entry)
{
    std::memset(entry, 0, E::IMAGE_SIZE);
    Put<long>(entry, E::Off::EC_No, number);
    const short status = VX_Acces(base, VXACC_EQUAL, CPTA::CIEC_ECNO::INDEX_NUMBER, entry);
    FailCbErr(status);
    return status == 0;
}

// The register line of an entry: status 0 when it has one.
short ReadLineOf(short base, long number, void* line)
{
    Put<long>(line, R::Off::EC_No, number);
    const short status = VX_Acces(base, VXACC_EQGREATER, CPTA::CIRT_ECNO::INDEX_NUMBER, line);
    FailCbErr(status);
    return status;
}

} // namespace

void NextTaxRegisterNumber(short base, long entryNo, void* line)
{
    long next = 1;
    try {
        unsigned char entry[E::IMAGE_SIZE];
        ReadEntry(base, entryNo, entry);
        const PACKEDDATE period = Get<PACKEDDATE>(entry, E::Off::JM_Date);
        Put<PACKEDDATE>(line, R::Off::JM_Date, period);
        const short type = Get<short>(line, R::Off::RT_Type);
        if (SqlServer()) {
            try {
                next = std::max(1L, RunSqlQueryLong(TaxRegisterQuery(type, period >> 9), "RT_No") + 1);
            } catch (const GXCore::FAILINFO&) {
                next = 1;
            }
        } else {
            SAVEDCONTEXT context;
            const int year = DateYear(period);
            for (int month = 1; month <= 12; ++month) {
                const PACKEDDATE first = DateMake(1, month, year);
                unsigned char image[R::IMAGE_SIZE] = {};
                Put<short>(image, R::Off::RT_Type, type);
                Put<PACKEDDATE>(image, R::Off::JM_Date, first);
                Put<long>(image, R::Off::RT_No, 2147483647L);
                FailCbErr(VX_Acces(base, VXACC_LESSER, CPTA::CIRT_NO::INDEX_NUMBER, image));
                if (VX_GetFI(base, R::FILE_NUMBER)) continue;
                if (Get<short>(image, R::Off::RT_Type) == type &&
                    Get<PACKEDDATE>(image, R::Off::JM_Date) == first)
                    next = std::max(next, Get<long>(image, R::Off::RT_No) + 1);
            }
        }
    } catch (const GXCore::FAILINFO&) {
        // The number found so far stands.
    }
    Put<long>(line, R::Off::RT_No, next);
}

unsigned long FindEntryTaxRegister(long entryNo, void* line)
{
    const short base = AccountingBase();
    uint32_t kept = 0;
    VX_GetRecordPos(base, E::FILE_NUMBER, &kept);
    unsigned long answer = 0;
    try {
        const short own = ReadLineOf(base, entryNo, line);
        unsigned char entry[E::IMAGE_SIZE];
        if (ReadEntry(base, entryNo, entry)) {
            if (own == 0) {
                uint32_t position = 0;
                FailCbErr(VX_GetRecordPos(base, E::FILE_NUMBER, &position));
                answer = position;
            } else {
                unsigned char walk[E::IMAGE_SIZE];
                std::memcpy(walk, entry, sizeof walk);
                Put<long>(walk, E::Off::EC_No, 0);
                FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CIEC_PIECE::INDEX_NUMBER, walk));
                while (!VX_GetFI(base, E::FILE_NUMBER)) {
                    if (std::strcmp(Text(walk, E::Off::JO_Num), Text(entry, E::Off::JO_Num)) != 0 ||
                        Get<PACKEDDATE>(walk, E::Off::JM_Date) != Get<PACKEDDATE>(entry, E::Off::JM_Date) ||
                        Get<short>(walk, E::Off::EC_CType) != Get<short>(entry, E::Off::EC_CType) ||
                        std::strcmp(Text(walk, E::Off::EC_Piece), Text(entry, E::Off::EC_Piece)) != 0)
                        break;
                    if (Get<short>(walk, E::Off::EC_Jour) == Get<short>(entry, E::Off::EC_Jour)) {
                        uint32_t position = 0;
                        FailCbErr(VX_GetRecordPos(base, E::FILE_NUMBER, &position));
                        if (ReadLineOf(base, Get<long>(walk, E::Off::EC_No), line) == 0) {
                            answer = position;
                            break;
                        }
                    }
                    FailCbErr(VX_Acces(base, VXACC_NEXT, CPTA::CIEC_PIECE::INDEX_NUMBER, walk));
                }
            }
        }
    } catch (const GXCore::FAILINFO&) {
        answer = 0;
    }
    if (kept) {
        unsigned char back[E::IMAGE_SIZE];
        VX_SetRecordPos(base, CPTA::CIEC_PIECE::INDEX_NUMBER, kept, back);
    }
    return answer;
}
