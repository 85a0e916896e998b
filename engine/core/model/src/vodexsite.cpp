// CVODEX: the site and subscription tables and the synchronisation state.
// The back-end writes the tables back after a change (its overrides call
// these first).
#include <cstring>

#include "charcvt.h"
#include "gxcore/failinfo.h"
#include "vodex/core/vodex.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

namespace {

bool IsNullGuid(const GUID& g)
{
    static const GUID zero = {};
    return std::memcmp(&g, &zero, sizeof g) == 0;
}
bool SameGuid(const uint8_t* stored, const GUID& g)
{
    return std::memcmp(stored, &g, sizeof g) == 0;
}
bool IsFreeSite(const tagDEFSITE& s)
{
    static const uint8_t zero[16] = {};
    return std::memcmp(s.guid, zero, 16) == 0;
}

// Application name -> stored name (the table keeps the stored set).
void SiteNameToStored(const char* name, char* out)
{
    std::memset(out, 0, sizeof(tagDEFSITE::szName));
    if (!name) return;
    unsigned char* p = reinterpret_cast<unsigned char*>(out);
    const int n = CharCvt::CLen(reinterpret_cast<const unsigned char*>(name), sizeof(tagDEFSITE::szName) - 1);
    std::memcpy(p, name, static_cast<size_t>(n));
    CharCvt::SetChars(p, n, CharCvt::ANSI);
}

// Stored name -> application name (at most 255 characters and the zero).
void SiteNameToAppl(const char* stored, char* out)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(out);
    const int n =
        CharCvt::CLen(reinterpret_cast<const unsigned char*>(stored), sizeof(tagDEFSITE::szName) - 1);
    std::memcpy(p, stored, static_cast<size_t>(n));
    p[n] = 0;
    CharCvt::GetChars(p, n, CharCvt::ANSI);
}

[[noreturn]] void PastTheLast()
{
    GXCore::ThrowFail(VXSTAT_NOTFOUND);
}

} // namespace

// ---- reading the tables ---------------------------------------------------------------

void CVODEX::GetSite(const GUID& site, char* name) const
{
    const auto& sites = m_desc.Sites();
    if (sites.empty()) Fail(VXERR_BADFUNCTION, 0);
    // The all-zero GUID marks free entries: it names no site.
    if (!IsNullGuid(site))
        for (const tagDEFSITE& s : sites)
            if (SameGuid(s.guid, site)) {
                if (name) SiteNameToAppl(s.szName, name);
                return;
            }
    Fail(VXERR_UNKNOWNSITE, 0);
}

short CVODEX::GetSiteNb() const
{
    short n = 0;
    for (const tagDEFSITE& s : m_desc.Sites())
        if (!IsFreeSite(s)) ++n;
    return n;
}

void CVODEX::GetSiteInd(short n, GUID* site, char* name) const
{
    const auto& sites = m_desc.Sites();
    if (sites.empty()) Fail(VXERR_BADFUNCTION, 0);
    if (n >= 0)
        for (const tagDEFSITE& s : sites) {
            if (IsFreeSite(s) || n-- != 0) continue;
            if (site) std::memcpy(site, s.guid, sizeof *site);
            if (name) SiteNameToAppl(s.szName, name);
            return;
        }
    PastTheLast();
}

GUID CVODEX::GetSiteByRef(short ref) const
{
    GUID g = {};
    if (ref == -1) return g;
    const auto& sites = m_desc.Sites();
    if (sites.empty()) Fail(VXERR_BADFUNCTION, 0);
    if (ref < 0 || static_cast<size_t>(ref) >= sites.size()) Fail(VXERR_UNKNOWNSITE, 0);
    std::memcpy(&g, sites[ref].guid, sizeof g);
    return g;
}

int32_t CVODEX::GetAbonnementLastReplication(short article, const GUID& site) const
{
    const auto& abos = m_desc.Abonnements();
    if (abos.empty()) Fail(VXERR_BADFUNCTION, 0);
    const auto& sites = m_desc.Sites();
    // A site that is not in the table has no subscription.
    if (article != 0 && !IsNullGuid(site))
        for (size_t i = 0; i < sites.size(); ++i) {
            if (!SameGuid(sites[i].guid, site)) continue;
            for (const tagDEFABONNEMENT& a : abos)
                if (a.nArticle == static_cast<uint16_t>(article) && a.nSite == i) return a.nStamp;
            break;
        }
    Fail(VXERR_UNKNOWNSUBSCRIPTION, 0);
    return -1;
}

short CVODEX::GetAbonnementNb() const
{
    short n = 0;
    for (const tagDEFABONNEMENT& a : m_desc.Abonnements())
        if (a.nArticle != 0) ++n;
    return n;
}

void CVODEX::GetAbonnementInd(short n, short* article, GUID* site, int32_t* stamp) const
{
    const auto& abos = m_desc.Abonnements();
    if (abos.empty()) Fail(VXERR_BADFUNCTION, 0);
    if (n >= 0)
        for (const tagDEFABONNEMENT& a : abos) {
            if (a.nArticle == 0 || n-- != 0) continue;
            if (site) {
                const auto& sites = m_desc.Sites();
                if (a.nSite < sites.size())
                    std::memcpy(site, sites[a.nSite].guid, sizeof *site);
                else
                    *site = GUID{};
            }
            if (article) *article = static_cast<short>(a.nArticle);
            if (stamp) *stamp = a.nStamp;
            return;
        }
    PastTheLast();
}

void CVODEX::GetDefSite(tagDEFSITE* out) const
{
    const auto& sites = m_desc.Sites();
    if (sites.empty() || !out) return;
    for (size_t i = 0; i < sites.size(); ++i) {
        std::memcpy(out[i].guid, sites[i].guid, sizeof out[i].guid);
        std::memset(out[i].szName, 0, sizeof out[i].szName);
        SiteNameToAppl(sites[i].szName, out[i].szName);
    }
}

void CVODEX::GetDefAbonnement(tagDEFABONNEMENT* out) const
{
    const auto& abos = m_desc.Abonnements();
    if (abos.empty() || !out) return;
    std::memcpy(out, abos.data(), abos.size() * sizeof(tagDEFABONNEMENT));
}

// ---- changing the tables --------------------------------------------------------------

short CVODEX::GetSiteRef(const GUID& site) const
{
    if (IsNullGuid(site) || std::memcmp(&site, &m_guid, sizeof site) == 0) return -1;
    const auto& sites = m_desc.Sites();
    for (size_t i = 0; i < sites.size(); ++i)
        if (SameGuid(sites[i].guid, site)) return static_cast<short>(i);
    Fail(VXERR_UNKNOWNSITE, 0);
    return -1;
}

short CVODEX::SetSite(const GUID& site, const char* name)
{
    auto& sites = m_desc.Sites();
    if (sites.empty()) Fail(VXERR_BADFUNCTION, 0);
    // The all-zero GUID marks a free entry and stands for the base itself.
    if (IsNullGuid(site)) Fail(VXERR_BADSITE, 0);
    int freeEntry = -1;
    for (size_t i = 0; i < sites.size(); ++i) {
        tagDEFSITE& s = sites[i];
        if (SameGuid(s.guid, site)) {
            if (!name) return 0;
            char stored[sizeof s.szName];
            SiteNameToStored(name, stored);
            const int r = std::strncmp(s.szName, stored, sizeof s.szName);
            std::memcpy(s.szName, stored, sizeof s.szName);
            return r == 0 ? 0 : 1;
        }
        if (IsFreeSite(s)) freeEntry = static_cast<int>(i);
    }
    if (freeEntry < 0) Fail(VXERR_TOOMANYSITES, 0);
    tagDEFSITE& s = sites[freeEntry];
    std::memcpy(s.guid, &site, sizeof site);
    SiteNameToStored(name, s.szName);
    return 1;
}

void CVODEX::RmvSite(const GUID& site)
{
    auto& sites = m_desc.Sites();
    if (sites.empty()) Fail(VXERR_BADFUNCTION, 0);
    for (size_t i = 0; i < sites.size(); ++i) {
        if (IsNullGuid(site) || !SameGuid(sites[i].guid, site)) continue;
        sites[i] = tagDEFSITE{};
        for (tagDEFABONNEMENT& a : m_desc.Abonnements())
            if (a.nArticle != 0 && a.nSite == i) a = tagDEFABONNEMENT{};
        return;
    }
    Fail(VXERR_UNKNOWNSITE, 0);
}

short CVODEX::SetAbonnement(short article, const GUID& site, int32_t stamp)
{
    auto& abos = m_desc.Abonnements();
    if (abos.empty()) Fail(VXERR_BADFUNCTION, 0);
    // Article 0 marks a free entry.
    if (article == 0) Fail(VXERR_BADFUNCTION, 0);
    const short ref = GetSiteRef(site);
    if (ref < 0) Fail(VXERR_UNKNOWNSITE, 0);
    for (tagDEFABONNEMENT& a : abos) {
        if (a.nArticle == static_cast<uint16_t>(article) && a.nSite == static_cast<uint16_t>(ref)) {
            if (stamp < 0) return 0;
            const bool changed = a.nStamp != stamp;
            a.nStamp = stamp;
            return changed ? 1 : 0;
        }
    }
    for (tagDEFABONNEMENT& a : abos) {
        if (a.nArticle != 0) continue;
        a.nArticle = static_cast<uint16_t>(article);
        a.nSite = static_cast<uint16_t>(ref);
        a.nStamp = stamp < 0 ? -1 : stamp;
        return 1;
    }
    Fail(VXERR_TOOMANYSUBSCRIPTIONS, 0);
    return 0;
}

void CVODEX::RmvAbonnement(short article, const GUID& site)
{
    auto& abos = m_desc.Abonnements();
    if (abos.empty()) Fail(VXERR_BADFUNCTION, 0);
    const short ref = GetSiteRef(site);
    for (tagDEFABONNEMENT& a : abos) {
        if (a.nArticle != 0 && a.nArticle == static_cast<uint16_t>(article) &&
            a.nSite == static_cast<uint16_t>(ref)) {
            a = tagDEFABONNEMENT{};
            return;
        }
    }
    Fail(VXERR_UNKNOWNSUBSCRIPTION, 0);
}

bool CVODEX::IsInSynchroFile(short file) const
{
    if (IsTmpNumber(file) || file < 0 || file >= static_cast<short>(m_synchroFiles.size())) return false;
    return m_synchroFiles[file] != 0;
}

short CVODEX::GetSynchroArticle(short i) const
{
    if (i < 0 || i >= static_cast<short>(m_synchroArticles.size())) Fail(VXERR_BADFUNCTION, 0);
    return m_synchroArticles[i];
}

void CVODEX::SynchroFileBegin(short file)
{
    if (IsTmpNumber(file)) return;
    if (m_synchroFiles.empty()) Fail(VXERR_BADFUNCTION, 0);
    if (!m_bInIntegration) Fail(VXERR_NOSYNC, 0);
    if (file < 0 || file >= static_cast<short>(m_synchroFiles.size())) Fail(VXERR_NOSUCHFILE, 0);
    ++m_synchroFiles[file];
}

void CVODEX::SynchroFileEnd(short file)
{
    if (IsTmpNumber(file)) return;
    if (m_synchroFiles.empty()) Fail(VXERR_BADFUNCTION, 0);
    if (!m_bInIntegration) Fail(VXERR_NOSYNC, 0);
    if (file < 0 || file >= static_cast<short>(m_synchroFiles.size())) Fail(VXERR_NOSUCHFILE, 0);
    if (m_synchroFiles[file] == 0) Fail(VXERR_BADFUNCTION, 0);
    --m_synchroFiles[file];
}

void CVODEX::SynchroBeginIntegration(const GUID& site)
{
    if (m_desc.Sites().empty() || m_synchroFiles.empty() || m_bInIntegration || m_bInExtraction)
        Fail(VXERR_BADFUNCTION, 0);
    const short ref = GetSiteRef(site);
    if (ref < 0) Fail(VXERR_BADSITE, 0);
    m_nSynchroSite = ref;
    m_bInIntegration = 1;
}

void CVODEX::SynchroEndIntegration()
{
    if (!m_bInIntegration) Fail(VXERR_BADFUNCTION, 0);
    for (int16_t& c : m_synchroFiles) c = 0;
    m_bInIntegration = 0;
    m_nSynchroSite = -1;
}

void CVODEX::SynchroBeginExtraction(const GUID& site, short nArticles, const short* articles)
{
    if (m_desc.Sites().empty() || m_synchroFiles.empty() || m_bInIntegration || m_bInExtraction)
        Fail(VXERR_BADFUNCTION, 0);
    const short ref = GetSiteRef(site);
    std::vector<int16_t> copy;
    if (nArticles > 0 && articles) copy.assign(articles, articles + nArticles);
    m_synchroArticles.swap(copy);
    m_nSynchroSite = ref;
    m_bInExtraction = 1;
}

void CVODEX::SynchroEndExtraction(bool)
{
    if (!m_bInExtraction) Fail(VXERR_BADFUNCTION, 0);
    m_bInExtraction = 0;
    m_nSynchroSite = -1;
    m_synchroArticles.clear();
}

} // namespace VodexCore
