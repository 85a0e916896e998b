// Journal-month read locks only matter on a shared base: the list lets one
// transfer hold each month once however many entries it writes there.
#include "tradebiz/journalmonths.h"

#include <cstdio>
#include <cstring>

#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/p_dossier.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/numformat.h"
#include "showfail.h"
#include "tradebiz/budgetshift.h"
#include "tradebiz/duedates.h"
#include "tradebiz/fiscaldates.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

using J = CPTA::CFJMOUV;
using E = CPTA::CFECRITUREC;
using JO = CPTA::CFJOURNAUX;
using D = CPTA::CPDOSSIER;

constexpr int kKeySize = 10;

void MonthKey(unsigned char* image, const char* journal, PACKEDDATE month)
{
    PutText(image, J::Off::JO_Num, J::Len::JO_Num, journal);
    Put<PACKEDDATE>(image, J::Off::JM_Date, month);
}

// The list key of the entry at a position: its journal and month.
void KeyOfEntry(unsigned long position, JMOUVLOCK* key)
{
    unsigned char entry[E::IMAGE_SIZE] = {};
    FailCbErr(VX_SetRecordPos(AccountingBase(), CPTA::CIEC_NO::INDEX_NUMBER, position, entry));
    std::memset(key, 0, sizeof *key);
    std::memcpy(key->JO_Num, entry + E::Off::JO_Num, sizeof key->JO_Num);
    key->JM_Date = Get<PACKEDDATE>(entry, E::Off::JM_Date);
}

} // namespace

void EnsureJMouv(const char* journal, PACKEDDATE date, HDLARRAY* newMonths)
{
    const short base = AccountingBase();
    const PACKEDDATE month = FirstOfMonth(date);
    unsigned char image[J::IMAGE_SIZE] = {};
    MonthKey(image, journal, month);
    const short status = VX_Acces(base, VXACC_EQGREATER, CPTA::CIJM_JONUM::INDEX_NUMBER, image);
    FailCbErr(status);
    if (status != 0) {
        std::memset(image, 0, sizeof image);
        MonthKey(image, journal, month);
        FailCbErr(VX_Acces(base, VXACC_INSERT, J::FILE_NUMBER, image));
        uint32_t position = 0;
        FailCbErr(VX_GetRecordPos(base, J::FILE_NUMBER, &position));
        FailCbErr(VX_Notify(base, J::FILE_NUMBER, VXNOTIFY_RECINSERT, 0, VXSCOPE_ALL,
                            static_cast<int32_t>(position)));
        if (newMonths) {
            FailCbErr(VX_LockRecord(base, J::FILE_NUMBER, VXLOCK_MO, position));
            const long kept = static_cast<long>(position);
            if (!*newMonths) {
                *newMonths = HdlArrayNew(sizeof kept, 0);
                FailNull(*newMonths);
            }
            FailCbErr(HdlArrayAppend(newMonths, &kept));
        }
        return;
    }
    if (Get<short>(image, J::Off::JM_Impression) == 0) return;
    Put<short>(image, J::Off::JM_Impression, 0);
    FailCbErr(VX_Acces(base, VXACC_REWRITE, J::FILE_NUMBER, image));
    unsigned short changed = 0;
    FailCbErr(VX_GetIndMod(base, J::FILE_NUMBER, &changed));
    uint32_t position = 0;
    FailCbErr(VX_GetRecordPos(base, J::FILE_NUMBER, &position));
    FailCbErr(VX_Notify(base, J::FILE_NUMBER, VXNOTIFY_RECUPDATE, static_cast<short>(changed), VXSCOPE_ALL,
                        static_cast<int32_t>(position)));
}

short LockJMouvOfEcriture(unsigned long position, HDLARRAY* list)
{
    try {
        const short base = AccountingBase();
        JMOUVLOCK key;
        KeyOfEntry(position, &key);
        if (!*list) {
            *list = HdlArrayNew(sizeof(JMOUVLOCK), 0);
            FailNull(*list);
        }
        const long at = HdlArrayFind(*list, 0, HdlArrayCount(*list) - 1, kKeySize, &key);
        if (at >= 0) {
            JMOUVLOCK held;
            HdlArrayGet(*list, at, &held);
            ++held.count;
            HdlArraySet(*list, at, &held);
            return 0;
        }
        unsigned char image[J::IMAGE_SIZE] = {};
        char journal[9] = {};
        std::memcpy(journal, key.JO_Num, 8);
        MonthKey(image, journal, key.JM_Date);
        FailCbErr(VX_Acces(base, VXACC_EQUAL, CPTA::CIJM_JONUM::INDEX_NUMBER, image));
        uint32_t month = 0;
        FailCbErr(VX_GetRecordPos(base, J::FILE_NUMBER, &month));
        FailCbErr(VX_LockRecord(base, J::FILE_NUMBER, VXLOCK_RD, month));
        key.position = static_cast<long>(month);
        key.count = 1;
        const short appended = HdlArrayAppend(list, &key);
        if (appended != 0) {
            VX_UnLockRecord(base, J::FILE_NUMBER, VXLOCK_RD, month);
            return appended;
        }
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

short UnlockJMouvOfEcriture(unsigned long position, HDLARRAY* list)
{
    try {
        JMOUVLOCK key;
        KeyOfEntry(position, &key);
        if (!*list) return 0;
        const long at = HdlArrayFind(*list, 0, HdlArrayCount(*list) - 1, kKeySize, &key);
        if (at < 0) return 0;
        JMOUVLOCK held;
        HdlArrayGet(*list, at, &held);
        if (--held.count > 0) {
            HdlArraySet(*list, at, &held);
            return 0;
        }
        HdlArrayDelete(list, at);
        FailCbErr(VX_UnLockRecord(AccountingBase(), J::FILE_NUMBER, VXLOCK_RD,
                                  static_cast<uint32_t>(held.position)));
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

short UnlockAllJMouv(HDLARRAY* list)
{
    if (!*list) return 0;
    short result = 0;
    for (long i = 0; i < HdlArrayCount(*list); ++i) {
        JMOUVLOCK held;
        HdlArrayGet(*list, i, &held);
        const short status = VX_UnLockRecord(AccountingBase(), J::FILE_NUMBER, VXLOCK_RD,
                                             static_cast<uint32_t>(held.position));
        if (status < 0 && result == 0) result = status;
    }
    HdlArrayFree(*list);
    *list = nullptr;
    return result;
}

short JournalNorme(const void* journal)
{
    return Get<short>(journal, JO::Off::JO_IFRS) ? 2 : 0;
}

void BuildCentralisation(void* entry, PACKEDDATE day, double amount, const void* journal)
{
    const PACKEDDATE month = Get<PACKEDDATE>(entry, E::Off::JM_Date);
    const short sens = Get<short>(entry, E::Off::EC_Sens);
    std::memset(entry, 0, E::IMAGE_SIZE);
    Put(entry, E::Off::JM_Date, month);
    Put(entry, E::Off::EC_Sens, sens);
    PutText(entry, E::Off::JO_Num, E::Len::JO_Num, Text(journal, JO::Off::JO_Num));
    Put<short>(entry, E::Off::EC_Norme, JournalNorme(journal));
    Put<short>(entry, E::Off::EC_Jour, static_cast<short>(day ? DateDay(day) : DateDaysInMonth(month)));
    Put<PACKEDDATE>(entry, E::Off::EC_Date, DateToday(nullptr, nullptr));
    PutText(entry, E::Off::CG_Num, E::Len::CG_Num, Text(journal, JO::Off::CG_Num));
    char prefix[kResTextSize], picture[kResTextSize], shown[kNumTextSize] = {};
    ResGetString(15224, prefix);
    ResGetString(15226, picture);
    NumFormat(picture, &month, kValuePackedDate, shown);
    char label[kResTextSize * 2];
    std::snprintf(label, sizeof label, "%s%s", prefix, shown);
    label[35] = 0;
    PutText(entry, E::Off::EC_Intitule, E::Len::EC_Intitule, label);
    Put(entry, E::Off::EC_Montant, amount);
    Put<short>(entry, E::Off::EC_CType, 1);
}

void IsJMouvCentraliseLast(const char* journal, PACKEDDATE month, short* lastIsOther)
{
    const short base = AccountingBase();
    unsigned char image[E::IMAGE_SIZE] = {};
    PutText(image, E::Off::JO_Num, E::Len::JO_Num, journal);
    Put<PACKEDDATE>(image, E::Off::JM_Date, month);
    Put<short>(image, E::Off::EC_Jour, 32);
    Put<short>(image, E::Off::EC_CType, 1);
    FailCbErr(VX_Acces(base, VXACC_EQLESSER, CPTA::CIEC_JOUR::INDEX_NUMBER, image));
    if (VX_GetFI(base, E::FILE_NUMBER) || std::strcmp(Text(image, E::Off::JO_Num), journal) != 0 ||
        Get<PACKEDDATE>(image, E::Off::JM_Date) != month)
        return;
    *lastIsOther = Get<short>(image, E::Off::EC_CType) == 1 ? 0 : 1;
}

unsigned long FindCentralisation(short sense, void* entry, const char* account, PACKEDDATE date,
                                 PACKEDDATE* yearEnd, short flag)
{
    // The transfer's own message table.
    constexpr short kTransferMsgTable = 15300;
    *yearEnd = 0;
    try {
        int last = -1;
        for (int i = 0; i < 5; ++i) {
            if (ExerciceStart(i)) last = i;
            const PACKEDDATE end = ExerciceEnd(i);
            if (end && FirstOfMonth(end) == FirstOfMonth(date)) *yearEnd = end;
        }
        PACKEDDATE m = SetDayOfMonth(date, DateDaysInMonth(date));
        if (last >= 0 && ExerciceEnd(last) && m > ExerciceEnd(last)) m = ExerciceEnd(last);
        const short base = AccountingBase();
        unsigned char image[E::IMAGE_SIZE] = {};
        PutText(image, E::Off::CG_Num, E::Len::CG_Num, account);
        Put<short>(image, E::Off::EC_CType, 1);
        Put<PACKEDDATE>(image, E::Off::JM_Date, FirstOfMonth(m));
        Put<short>(image, E::Off::EC_Jour, static_cast<short>(DateDay(m)));
        FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CIEC_CGNUM::INDEX_NUMBER, image));
        auto counts = [&] {
            return !VX_GetFI(base, E::FILE_NUMBER) &&
                   std::strcmp(Text(image, E::Off::CG_Num), account) == 0 &&
                   Get<short>(image, E::Off::EC_CType) == 1 &&
                   Get<PACKEDDATE>(image, E::Off::JM_Date) == FirstOfMonth(m);
        };
        // The side looked for: the other one with flag 0, the same with a flag.
        auto wanted = [&] { return (Get<short>(image, E::Off::EC_Sens) == sense) == (flag != 0); };
        if (counts() && !wanted())
            FailCbErr(VX_Acces(base, VXACC_NEXT, CPTA::CIEC_CGNUM::INDEX_NUMBER, image));
        if (!counts() || !wanted()) return 0;
        uint32_t position = 0;
        FailCbErr(VX_GetRecordPos(base, E::FILE_NUMBER, &position));
        std::memcpy(entry, image, E::IMAGE_SIZE);
        return position;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, kTransferMsgTable);
        return 0;
    }
}

short SetExercice(PACKEDDATE start, PACKEDDATE end, short index)
{
    if (index < 0 || index > 4) return -1;
    const short base = AccountingBase();
    try {
        // Another station's rewrite of the settings must not come between
        // the read and the write.
        FailCbErr(VX_LockVrac(base, D::VRAC_NUMBER, VXLOCK_MO));
        try {
            unsigned char dossier[D::IMAGE_SIZE];
            FailCbErr(VX_LitVrac(base, D::VRAC_NUMBER, D::IMAGE_SIZE, dossier));
            Put<PACKEDDATE>(dossier, D::Off::D_DebutExo + 2 * index, start);
            Put<PACKEDDATE>(dossier, D::Off::D_FinExo + 2 * index, end);
            Put<short>(dossier, D::Off::D_Archivage + 2 * index, 0);
            FailCbErr(VX_EcritVrac(base, D::VRAC_NUMBER, D::IMAGE_SIZE, dossier));
        } catch (...) {
            VX_UnLockVrac(base, D::VRAC_NUMBER, VXLOCK_MO);
            throw;
        }
        FailCbErr(VX_UnLockVrac(base, D::VRAC_NUMBER, VXLOCK_MO));
        FailCbErr(VX_Notify(base, D::VRAC_NUMBER, VXNOTIFY_VRACWRITE, 0, VXSCOPE_ALL, 0));
        RefreshDossier();
        SetLastExercice(index);
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

void SetExerciceAndRefresh(PACKEDDATE start, PACKEDDATE end, short index)
{
    const short written = SetExercice(start, end, index);
    Fail(written, written);
    const short count = ExerciceCount();
    const short shifted = ShiftBudgetYears(1, 0, 0, count, static_cast<short>(count - 1));
    Fail(shifted, shifted);
    const short observed = ShiftObservationYears();
    Fail(observed, observed);
}
