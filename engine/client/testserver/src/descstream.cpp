// The base description stream behind an open reply, and the aux tables
// behind a ChangeDesc reply, built from a base's loaded description
// (descstream.h).
#include "descstream.h"

#include "vodex/core/local.h"
#include "vodex/core/localimpl.h"
#include "vodex/core/vodexerr.h"

namespace VxWire {

using namespace VodexCore;

BYTES DescriptionStream(VodexCore::CVODEX& vx)
{
    const CDESCRIPTION& d = vx.Description();
    const tagDEFHEADER& h = d.Header();
    BYTES out;
    for (uint32_t v : {h.nVersion, h.nCreator, h.nType, h.nBaseLen}) PutBE32(out, v);
    out.insert(out.end(), {h.nFileNb, h.nOldIndexNb, h.nCelluleNb, h.nReserved});
    for (uint32_t v : {h.nDataAdr, h.nRecordAdr, h.nIndexAdr, h.nCelluleAdr, h.nFileAdr, h.nVracAdr,
                       h.nDynAdr, h.nDescVersion})
        PutBE32(out, v);
    for (uint16_t v : {h.nVracNb, h.nIndexNb, h.nMaxAuxField}) PutBE16(out, v);
    for (uint32_t v : {h.nAuxFieldAdr, h.nAuxFileAdr, h.nLinkAdr, h.nSiteAdr, h.nAbonnementAdr})
        PutBE32(out, v);

    for (short file = 0; file < d.GetFileNb(); ++file) {
        const tagDEFRECORD& r = d.Records()[size_t(file)];
        PutBE16(out, r.nRecLen);
        out.push_back(r.nIndexNb);
        out.push_back(r.nReserved);
        for (const tagDEFZONE& z : r.zones) {
            PutBE16(out, z.nLen);
            PutBE16(out, z.nOffset);
        }
        for (uint16_t i : r.index) PutBE16(out, i);
    }
    for (short index = 0; index < d.GetIndexNb(); ++index) {
        const tagDEFINDEX& x = d.Indexes()[size_t(index)];
        out.push_back(x.nFile);
        out.push_back(x.nPartNb);
        PutBE16(out, x.nFlags);
        for (int p = 0; p < 16; ++p) {
            const tagDEFSSINDEX& part = x.parts[p];
            if (p <= x.nPartNb) {
                PutBE16(out, part.nOffset);
            } else {
                const uint8_t* raw = reinterpret_cast<const uint8_t*>(&part.nOffset);
                out.insert(out.end(), raw, raw + 2);
            }
            out.push_back(part.nLen);
            out.push_back(part.nType);
        }
    }
    if (d.GetMaxAuxField() != 0) {
        BYTES aux = AuxRecords(vx);
        out.insert(out.end(), aux.begin(), aux.end());
    }
    GUID g;
    vx.GetGUID(&g);
    const uint8_t* gb = reinterpret_cast<const uint8_t*>(&g);
    out.insert(out.end(), gb, gb + 16);
    if (h.nSiteAdr != 0) {
        for (size_t i = 0; i < VDX_SITENB; ++i) {
            tagDEFSITE s = {};
            if (i < d.Sites().size()) s = d.Sites()[i];
            const uint8_t* sb = reinterpret_cast<const uint8_t*>(&s);
            out.insert(out.end(), sb, sb + sizeof s);
        }
    }
    if (h.nAbonnementAdr != 0) {
        for (size_t i = 0; i < VDX_ABONNEMENTNB; ++i) {
            tagDEFABONNEMENT a = {};
            if (i < d.Abonnements().size()) a = d.Abonnements()[i];
            PutBE16(out, a.nSite);
            PutBE32(out, uint32_t(a.nStamp));
            PutBE16(out, a.nArticle);
        }
    }
    return out;
}

BYTES AuxRecords(const VodexCore::CVODEX& vx)
{
    const CDESCRIPTION& d = vx.Description();
    BYTES out;
    for (short file = 0; file < d.GetFileNb(); ++file) {
        tagDEFAUXFILE a = {};
        if (size_t(file) < d.AuxFiles().size()) a = d.AuxFiles()[size_t(file)];
        PutBE16(out, a.nFirst);
        PutBE16(out, a.nCount);
    }
    for (short i = 0; i < d.GetMaxAuxField(); ++i) {
        tagDEFAUXFIELDDESC a = {};
        if (size_t(i) < d.AuxFields().size()) a = d.AuxFields()[size_t(i)];
        PutBE16(out, a.nLen);
        PutBE16(out, a.nType);
        PutBE16(out, a.nRank);
        out.insert(out.end(), a.szName, a.szName + sizeof a.szName);
        PutBE16(out, a.nFlags);
        PutBE32(out, a.nCreator);
        PutBE32(out, a.nFormuleAdr);
    }
    return out;
}

namespace {

class CQUIET : public VODEXNOTIFMANAGERINTF {
public:
    short MessProc(short, short, short, short, short, intptr_t, short, uint32_t) override { return 0; }
    short WaitBegin(short, short, short, short) override { return 0; }
    void WaitEnd(short, short, short, short) override {}
    int IsWaiting() override { return 0; }
};

} // namespace

void StartLocalEngine()
{
    VODEXIMPLMANAGER* mgr = VodexImplGetInstance();
    if (mgr) mgr->Init(VDX_APPL_INTF_VERSION, 0x10000, "vxwireserver", 100);
}

BYTES OpenReplyOf(const std::string& path, uint16_t mode)
{
    CQUIET quiet;
    VodexFile::CVXLOCAL vx(0, &quiet);
    short r = vx.Open(path.c_str(), 1);
    if (r != 0) return MakeStatus(OP_OPEN, r);
    vx.BaseFin();
    BYTES out = MakeReply(OP_OPEN, 0, {mode, vx.ReadCreatMode(), 0});
    BYTES stream = DescriptionStream(vx);
    out.insert(out.end(), stream.begin(), stream.end());
    vx.Ferme();
    return out;
}

} // namespace VxWire
