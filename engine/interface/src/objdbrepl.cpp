// CDATABASEVODEXIMPL: replication stamp, GUID, sites, subscriptions,
// synchronisation and the removal log of a base.
#include <cstring>
#include <vector>

#include "objbridge.h"

using namespace VodexCore::ObjBridge;

namespace VodexCore {

void CDATABASEVODEXIMPL::Replicate()
{
    CheckOpen();
    InBracket(m_vx, 192, 0, [&] { m_vx->BaseReplicate(); });
}

uint32_t CDATABASEVODEXIMPL::GetReplication()
{
    CheckOpen();
    return InBracket(m_vx, 193, 0, [&] { return m_vx->GetBaseReplication(); });
}

void CDATABASEVODEXIMPL::SetReplication(uint32_t stamp)
{
    CheckOpen();
    InBracket(m_vx, 203, 0, [&] { m_vx->SetBaseReplication(stamp); });
}

GUID CDATABASEVODEXIMPL::GetGUID()
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] {
        GUID g;
        m_vx->GetGUID(&g);
        return g;
    });
}

void CDATABASEVODEXIMPL::SetGUID(const GUID& guid)
{
    CheckOpen();
    InBracket(m_vx, 205, 0, [&] { m_vx->SetBaseGUID(guid); });
}

void CDATABASEVODEXIMPL::GetSite(const GUID& site, char* name)
{
    CheckOpen();
    InBracket(m_vx, 0, 0, [&] { m_vx->GetSite(site, name); });
}

short CDATABASEVODEXIMPL::GetSiteNb()
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] { return m_vx->GetSiteNb(); });
}

int CDATABASEVODEXIMPL::GetSiteInd(short i, GUID* site, char* name)
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] { return FoundOrNot([&] { m_vx->GetSiteInd(i, site, name); }); });
}

uint32_t CDATABASEVODEXIMPL::GetAbonnementLastReplication(unsigned short file, const GUID& site)
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] {
        return static_cast<uint32_t>(m_vx->GetAbonnementLastReplication(static_cast<short>(file), site));
    });
}

short CDATABASEVODEXIMPL::GetAbonnementNb()
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] { return m_vx->GetAbonnementNb(); });
}

int CDATABASEVODEXIMPL::GetAbonnementInd(short i, unsigned short* file, GUID* site, uint32_t* last)
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] {
        return FoundOrNot([&] {
            short article = 0;
            int32_t stamp = 0;
            m_vx->GetAbonnementInd(i, &article, site, &stamp);
            if (file) *file = static_cast<unsigned short>(article);
            if (last) *last = static_cast<uint32_t>(stamp);
        });
    });
}

void CDATABASEVODEXIMPL::SetSite(const GUID& site, const char* name)
{
    CheckOpen();
    InBracket(m_vx, 209, 0, [&] { Check(m_vx->SetSite(site, name)); });
}

void CDATABASEVODEXIMPL::RmvSite(const GUID& site)
{
    CheckOpen();
    InBracket(m_vx, 208, 0, [&] { m_vx->RmvSite(site); });
}

void CDATABASEVODEXIMPL::SetAbonnement(unsigned short file, const GUID& site, uint32_t last)
{
    CheckOpen();
    InBracket(m_vx, 207, 0, [&] {
        Check(m_vx->SetAbonnement(static_cast<short>(file), site, static_cast<int32_t>(last)));
    });
}

void CDATABASEVODEXIMPL::RmvAbonnement(unsigned short file, const GUID& site)
{
    CheckOpen();
    InBracket(m_vx, 206, 0, [&] { m_vx->RmvAbonnement(static_cast<short>(file), site); });
}

void CDATABASEVODEXIMPL::SynchroBeginExtraction(const GUID& site, short count, const unsigned short* files)
{
    CheckOpen();
    InBracket(m_vx, 216, 0, [&] {
        GUID own;
        m_vx->GetGUID(&own);
        if (std::memcmp(&own, &site, sizeof own) != 0) {
            SetSite(site, "");
            for (short i = 0; i < count; ++i) SetAbonnement(files[i], site, 0xFFFFFFFFu);
        }
        std::vector<short> numbers(files, files + (count > 0 ? count : 0));
        m_vx->SynchroBeginExtraction(site, count, numbers.data());
    });
}

void CDATABASEVODEXIMPL::SynchroEndExtraction(int abandon)
{
    CheckOpen();
    InBracket(m_vx, 217, 0, [&] { m_vx->SynchroEndExtraction(abandon != 0); });
}

void CDATABASEVODEXIMPL::SynchroBeginIntegration(const GUID& site)
{
    CheckOpen();
    InBracket(m_vx, 218, 0, [&] {
        SetSite(site, "");
        m_vx->SynchroBeginIntegration(site);
    });
}

void CDATABASEVODEXIMPL::SynchroEndIntegration()
{
    CheckOpen();
    InBracket(m_vx, 219, 0, [&] { m_vx->SynchroEndIntegration(); });
}

int CDATABASEVODEXIMPL::IsInSynchroExtraction()
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] { return m_vx->IsInSynchroExtraction() ? 1 : 0; });
}

int CDATABASEVODEXIMPL::IsInSynchroIntegration()
{
    CheckOpen();
    return InBracket(m_vx, 0, 0, [&] { return m_vx->IsInSynchroIntegration() ? 1 : 0; });
}

void CDATABASEVODEXIMPL::PurgeLog(unsigned short date)
{
    CheckOpen();
    InBracket(m_vx, 222, 0, [&] { m_vx->PurgeLog(date); });
}

void CDATABASEVODEXIMPL::UnSynchronize()
{
    CheckOpen();
    InBracket(m_vx, 221, 0, [&] { m_vx->UnSynchronize(); });
}

void CDATABASEVODEXIMPL::AddRmvLog(const CVXLOG& entry)
{
    CheckOpen();
    InBracket(m_vx, 223, 0, [&] {
        tagVXLOGENTRY e;
        std::memset(&e, 0, sizeof e);
        const short file = entry.GetFile().GetFileNum();
        e.nFile = file;
        e.nOperation = entry.GetOperation();
        e.nDate = entry.GetModification();
        e.nCreator = static_cast<uint32_t>(entry.GetCreator());
        const GUID site = entry.GetSite();
        const short ref = m_vx->GetSiteRef(site); // -1: the base itself
        if (ref < -1) GXCore::ThrowFail(ref);
        std::memcpy(e.site, &site, sizeof e.site);
        e.nStamp = entry.GetReplication();
        entry.GetExternalIdentifiant(e.ident);
        m_vx->AddRmvLog(file, e);
    });
}

} // namespace VodexCore
