// A family's supplier and category rows and the bands under them: the
// range kind taken from the range definition, one principal supplier, a
// band only under a row priced by range.
#include "cial/f_famfourniss_indexes.h"
#include "cial/f_famtarif_indexes.h"
#include "cial/f_famtarifqte_indexes.h"
#include "cial/p_gamme.h"
#include "cialrules/f_famfournissappl.h"
#include "cialrules/f_famtarifappl.h"
#include "cialrules/f_famtarifqteappl.h"
#include "cpta/f_comptet.h"
#include "cptarules/cptadatabase.h"
#include "famguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;

namespace {

enum : short {
    MSG_SUPPLIERBANDS = 2477, // bands under a supplier row: CT_Num, the family code
    MSG_CATEGORYBANDS = 2483, // bands under a category row: the category text, the family code
};

const short COMPTET_FOURNISSEUR = 1;
const unsigned short STRLIST_CATEGORYREF = 4090; // "a01".."a32", a band's text of a category

// The kind (1 quantities, 2 amounts) of a range usable for pricing.
short PricingKind(CCIALDATABASEAPPL& db, short range, unsigned short field)
{
    CIAL::CPGAMME ranges(&db);
    ranges.Read();
    const short kind = ranges.GetG_Type(static_cast<short>(range - 1));
    if (kind != 1 && kind != 2) Refuse(FIELD, field);
    return kind;
}

// The category a band's text names after its "a": its leading digits, 0
// when there are none.
short CategoryOf(const char* text)
{
    long n = 0;
    for (const char* p = text + 1; *p >= '0' && *p <= '9' && n < 100000; ++p) n = n * 10 + (*p - '0');
    return n > 32767 ? short(32767) : static_cast<short>(n);
}

void CheckNotNegative(double value, unsigned short field)
{
    if (RealCompare(value, 0) < 0) Refuse(FIELDMSG, field);
}

} // namespace

void CFFAMFOURNISSAPPL::ValidFields()
{
    if (GetFF_Colisage() != 0 && GetFF_QteMini() != 0 && RealCompare(GetFF_QteMini(), GetFF_Colisage()) < 0)
        FailCoherErr(GXCore::VXERR_COHER, nullptr);
}

void CFFAMFOURNISSAPPL::CheckReferences(bool update)
{
    FAMILYGUARD family(*this);
    family.AddLock();
    family.Require(GetFA_CodeFamille());
    CCIALDATABASEAPPL& db = family.Database();
    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    if (!update && cpta) {
        AddSharedFileLock(*this, cpta->GetFile(CPTA::CFCOMPTET::FILE_NUMBER));
        if (!cpta->ReadCompteTNearest(GetCT_Num(), COMPTET_FOURNISSEUR))
            FailRule(CIALMSG_NOCOMPTET, GetCT_Num());
    }
    CFFAMFOURNISS stored(nullptr);
    if (update) stored.CopyImageFrom(GetOldValue().GetImage());
    if (GetEG_Champ() != 0 && (!update || stored.GetEG_Champ() != GetEG_Champ()))
        CFFAMFOURNISS::SetFF_QteMont(PricingKind(db, GetEG_Champ(), Id::EG_Champ));
    if (GetFF_Principal() != 0) {
        CFFAMFOURNISS principal(&db);
        // A new row has no position yet: any principal row is another one.
        if (ReadAtOrAfter<CIAL::CIFF_PRINCIPAL>(principal, GetFA_CodeFamille(), GetFF_Principal()) &&
            SameText(principal.GetFA_CodeFamille(), GetFA_CodeFamille()) &&
            principal.GetFF_Principal() == GetFF_Principal() && (!update || principal.GetPos() != GetPos()))
            Refuse(FIELD, Id::FF_Principal);
    }
}

void CFFAMFOURNISSAPPL::BeforeWrite()
{
    if (IndexOf<CIAL::CIFF_REF>(GetDatabase()).Exist(GetFA_CodeFamille(), GetCT_Num()))
        Refuse(FIELD, Id::CT_Num);
    CheckReferences(false);
}

void CFFAMFOURNISSAPPL::BeforeUpdate()
{
    CheckReferences(true);
}

void CFFAMFOURNISSAPPL::BeforeDelete()
{
    FAMILYGUARD family(*this);
    CCIALDATABASEAPPL& db = family.Database();
    LOCKREF bands(db.GetFile(CIAL::CFFAMTARIFQTE::FILE_NUMBER).CreateLock(0, 1));
    family.AddLock();
    AddLock(bands.Get());
    CopyImageFrom(GetOldValue().GetImage());
    family.HoldIfPresent(GetFA_CodeFamille());
    CIAL::CFFAMTARIFQTE band(&db);
    if (ReadAtOrAfter<CIAL::CIFQ_CLFO>(band, GetFA_CodeFamille(), GetCT_Num(), 0.0) &&
        SameText(band.GetFA_CodeFamille(), GetFA_CodeFamille()) && SameText(band.GetFQ_RefCF(), GetCT_Num()))
        FailRule(MSG_SUPPLIERBANDS, GetCT_Num(), GetFA_CodeFamille());
}

void CFFAMFOURNISSAPPL::SetFA_CodeFamille(const char* value)
{
    CheckFamilyCode(value, Id::FA_CodeFamille);
    CFFAMFOURNISS::SetFA_CodeFamille(value);
}

void CFFAMFOURNISSAPPL::SetCT_Num(const char* value)
{
    CheckNonEmpty(value, FIELDMSG, Id::CT_Num);
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_Num);
    CFFAMFOURNISS::SetCT_Num(value);
}

void CFFAMFOURNISSAPPL::SetFF_Conversion(double value)
{
    CheckNotNegative(value, Id::FF_Conversion);
    CFFAMFOURNISS::SetFF_Conversion(value);
}

void CFFAMFOURNISSAPPL::SetFF_Colisage(double value)
{
    CheckNotNegative(value, Id::FF_Colisage);
    CFFAMFOURNISS::SetFF_Colisage(value);
}

void CFFAMFOURNISSAPPL::SetFF_QteMini(double value)
{
    CheckNotNegative(value, Id::FF_QteMini);
    CFFAMFOURNISS::SetFF_QteMini(value);
}

#define RANGE_SETTER(CLASS, BASE, FIELD, LOW, HIGH)                                                          \
    CIALRULES_RANGE_SETTER(CLASS, BASE, FIELD, LOW, HIGH, FIELDMSG)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, FF_Unite, 1, 30)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, FF_DelaiAppro, 0, 999)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, FF_Garantie, 0, 9999)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, FF_QteMont, 0, 2)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, EG_Champ, 0, 50)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, FF_Principal, 0, 1)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, FF_Devise, 0, 32)
RANGE_SETTER(CFFAMFOURNISSAPPL, CFFAMFOURNISS, FF_TypeRem, 0, 1)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, FT_Categorie, 1, 32)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, FT_PrixTTC, 0, 1)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, FT_Arrondi, 0, 10)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, FT_QteMont, 0, 2)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, EG_Champ, 0, 50)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, FT_Devise, 0, 32)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, FT_Calcul, 0, 1)
RANGE_SETTER(CFFAMTARIFAPPL, CFFAMTARIF, FT_TypeRem, 0, 1)
#undef RANGE_SETTER

void CFFAMTARIFAPPL::ValidFields()
{
    // A currency tariff is priced without tax, rounding or coefficient.
    if (GetFT_Devise() == 0) return;
    if (GetFT_PrixTTC() != 0) Refuse(FIELD, Id::FT_PrixTTC);
    if (GetFT_Arrondi() != 0) Refuse(FIELD, Id::FT_Arrondi);
    if (RealCompare(GetFT_Coef(), 0) != 0) Refuse(FIELD, Id::FT_Coef);
}

void CFFAMTARIFAPPL::CheckReferences()
{
    FAMILYGUARD family(*this);
    family.AddLock();
    family.Require(GetFA_CodeFamille());
    if (GetEG_Champ() != 0)
        CFFAMTARIF::SetFT_QteMont(PricingKind(family.Database(), GetEG_Champ(), Id::EG_Champ));
}

void CFFAMTARIFAPPL::BeforeWrite()
{
    CheckReferences();
}

void CFFAMTARIFAPPL::BeforeUpdate()
{
    CheckReferences();
}

void CFFAMTARIFAPPL::BeforeDelete()
{
    FAMILYGUARD family(*this);
    CCIALDATABASEAPPL& db = family.Database();
    LOCKREF bands(db.GetFile(CIAL::CFFAMTARIFQTE::FILE_NUMBER).CreateLock(0, 1));
    family.AddLock();
    AddLock(bands.Get());
    CopyImageFrom(GetOldValue().GetImage());
    family.HoldIfPresent(GetFA_CodeFamille());
    char text[kResTextSize];
    ResGetIndString(nullptr, STRLIST_CATEGORYREF, static_cast<unsigned short>(GetFT_Categorie()), text);
    CIAL::CFFAMTARIFQTE band(&db);
    if (ReadAtOrAfter<CIAL::CIFQ_CLFO>(band, GetFA_CodeFamille(), text, 0.0) &&
        SameText(band.GetFA_CodeFamille(), GetFA_CodeFamille()) && SameText(band.GetFQ_RefCF(), text))
        FailRule(MSG_CATEGORYBANDS, text, GetFA_CodeFamille());
}

void CFFAMTARIFAPPL::SetFA_CodeFamille(const char* value)
{
    CheckFamilyCode(value, Id::FA_CodeFamille);
    CFFAMTARIF::SetFA_CodeFamille(value);
}

void CFFAMTARIFQTEAPPL::BeforeWrite()
{
    FAMILYGUARD family(*this);
    CCIALDATABASEAPPL& db = family.Database();
    LOCKREF categories(db.GetFile(CIAL::CFFAMTARIF::FILE_NUMBER).CreateLock(0, 1));
    LOCKREF suppliers(db.GetFile(CIAL::CFFAMFOURNISS::FILE_NUMBER).CreateLock(0, 1));
    family.AddLock();
    AddLock(categories.Get());
    AddLock(suppliers.Get());
    const char* code = GetFA_CodeFamille();
    const char* row = GetFQ_RefCF();
    family.Require(code);
    // The row the band hangs under, which must be priced by range.
    if (row[0] == 'a') {
        const short category = CategoryOf(row);
        CIAL::CFFAMTARIF parent(&db);
        if (!ReadAtOrAfter<CIAL::CIFT_REF>(parent, code, category) ||
            !SameText(parent.GetFA_CodeFamille(), code) || parent.GetFT_Categorie() != category ||
            parent.GetEG_Champ() == 0)
            Refuse(FIELD, Id::FQ_RefCF);
    } else {
        CIAL::CFFAMFOURNISS parent(&db);
        if (!ReadAtOrAfter<CIAL::CIFF_REF>(parent, code, row) ||
            !SameText(parent.GetFA_CodeFamille(), code) || !SameText(parent.GetCT_Num(), row) ||
            parent.GetEG_Champ() == 0)
            Refuse(FIELD, Id::FQ_RefCF);
    }
}

void CFFAMTARIFQTEAPPL::BeforeUpdate()
{
    CFFAMTARIFQTE stored(nullptr);
    stored.CopyImageFrom(GetOldValue().GetImage());
    if (!SameText(stored.GetFA_CodeFamille(), GetFA_CodeFamille()) ||
        !SameText(stored.GetFQ_RefCF(), GetFQ_RefCF()))
        Refuse(FIELD, Id::FA_CodeFamille);
    FAMILYGUARD family(*this);
    family.AddLock();
    family.Require(GetFA_CodeFamille());
}

void CFFAMTARIFQTEAPPL::BeforeDelete()
{
    HoldFamilyForDelete(*this, [this] { CopyImageFrom(GetOldValue().GetImage()); });
}

void CFFAMTARIFQTEAPPL::SetFA_CodeFamille(const char* value)
{
    CheckFamilyCode(value, Id::FA_CodeFamille);
    CFFAMTARIFQTE::SetFA_CodeFamille(value);
}

void CFFAMTARIFQTEAPPL::SetREM_Type(short i0, short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::REM_Type);
    CFFAMTARIFQTE::SetREM_Type(i0, value);
}
