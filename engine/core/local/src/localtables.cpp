// Links, sites and subscriptions of a local base: written back whole after
// every change (the description holds them loaded, numbers in machine order,
// texts in the stored character set).
#include "charcvt.h"
#include "gxcore/failinfo.h"
#include "localio.h"
#include "localstore.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using VodexCore::VXERR_BADFUNCTION;

void CLOCALSTORE::WriteLinks()
{
    if (!HasLinks()) GXCore::ThrowFail(VXERR_BADFUNCTION);
    std::vector<uint8_t> b(LINK_TABLE, 0);
    const auto& links = m_desc.Links();
    for (size_t i = 0; i < links.size() && i < LINK_COUNT; ++i) {
        PutBE32(&b[i * LINK_LEN], links[i].nKey);
        memcpy(&b[i * LINK_LEN + 4], links[i].szPath, LINK_PATH);
        b[i * LINK_LEN + 4 + LINK_PATH - 1] = 0;
    }
    m_file->WriteAt(m_desc.GetLinkDescAdr(), b.data(), LINK_TABLE);
}

void CLOCALSTORE::WriteSites()
{
    if (!HasSites()) GXCore::ThrowFail(VXERR_BADFUNCTION);
    std::vector<uint8_t> b(SITE_TABLE, 0);
    const auto& sites = m_desc.Sites();
    for (size_t i = 0; i < sites.size() && i < SITE_COUNT; ++i) {
        memcpy(&b[i * SITE_LEN], sites[i].guid, 16);
        memcpy(&b[i * SITE_LEN + 16], sites[i].szName, SITE_NAME);
        b[i * SITE_LEN + 16 + SITE_NAME - 1] = 0;
    }
    m_file->WriteAt(m_desc.GetSiteDescAdr(), b.data(), SITE_TABLE);
}

void CLOCALSTORE::WriteAbonnements()
{
    if (!HasAbonnements()) GXCore::ThrowFail(VXERR_BADFUNCTION);
    std::vector<uint8_t> b(SUBS_TABLE, 0);
    const auto& subs = m_desc.Abonnements();
    for (size_t i = 0; i < subs.size() && i < SUBS_COUNT; ++i) {
        PutBE16(&b[i * SUBS_LEN], subs[i].nSite);
        PutBE32(&b[i * SUBS_LEN + 2], uint32_t(subs[i].nStamp));
        PutBE16(&b[i * SUBS_LEN + 6], subs[i].nArticle);
    }
    m_file->WriteAt(m_desc.GetAbonnementDescAdr(), b.data(), SUBS_TABLE);
}

namespace {

void ToStored(char* dst, const char* ansi)
{
    size_t n = strnlen(ansi, LINK_PATH - 1);
    memset(dst, 0, LINK_PATH);
    memcpy(dst, ansi, n);
    VodexCore::CharCvt::SetChars(reinterpret_cast<unsigned char*>(dst), int(n), VodexCore::CharCvt::ANSI);
}

void ToAnsi(char* dst, const char* stored)
{
    size_t n = strnlen(stored, LINK_PATH - 1);
    memcpy(dst, stored, n);
    dst[n] = 0;
    VodexCore::CharCvt::GetChars(reinterpret_cast<unsigned char*>(dst), int(n), VodexCore::CharCvt::ANSI);
}

} // namespace

void CLOCALSTORE::SetLink(uint32_t key, const char* path)
{
    if (!HasLinks()) GXCore::ThrowFail(VXERR_BADFUNCTION);
    auto& links = m_desc.Links();
    if (key == 0) GXCore::ThrowFail(VXERR_BADFUNCTION); // 0 marks a free entry
    for (auto& l : links)
        if (l.nKey == key) {
            if (path)
                ToStored(l.szPath, path);
            else
                l = VodexCore::tagDEFLINK{};
            WriteLinks();
            return;
        }
    if (!path) return; // removing a link that is not there changes nothing
    for (auto& l : links)
        if (l.nKey == 0) {
            l.nKey = key;
            ToStored(l.szPath, path);
            WriteLinks();
            return;
        }
    GXCore::ThrowFail(VXERR_TOOMANYLINKS);
}

bool CLOCALSTORE::GetLink(uint32_t key, char* path) const
{
    if (key == 0) return false;
    for (const auto& l : m_desc.Links())
        if (l.nKey == key) {
            ToAnsi(path, l.szPath);
            return true;
        }
    return false;
}

short CLOCALSTORE::GetLinkNb() const
{
    short n = 0;
    for (const auto& l : m_desc.Links())
        if (l.nKey) ++n;
    return n;
}

bool CLOCALSTORE::GetLinkInd(short n, uint32_t* key, char* path) const
{
    if (n < 0) return false;
    for (const auto& l : m_desc.Links()) {
        if (!l.nKey) continue;
        if (n-- == 0) {
            if (key) *key = l.nKey;
            if (path) ToAnsi(path, l.szPath);
            return true;
        }
    }
    return false;
}

} // namespace VodexCore::VodexFile
