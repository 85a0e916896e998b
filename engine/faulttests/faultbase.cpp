#include "faultbase.h"

#include <cstdio>
#include <cstring>

#include "vodex/intf/vodexintf.h"

namespace faulttest {

namespace {

void PutText(uint8_t* at, int span, const std::string& s)
{
    std::memset(at, 0, span);
    size_t n = s.size() < size_t(span - 1) ? s.size() : size_t(span - 1);
    at[0] = uint8_t(n);
    std::memcpy(at + 1, s.data(), n);
}

std::string GetText(const uint8_t* at, int span)
{
    size_t n = at[0] < span ? at[0] : size_t(span - 1);
    return std::string(reinterpret_cast<const char*>(at + 1), n);
}

tagPATHREF PathOf(const std::string& p)
{
    tagPATHREF r = {};
    std::strncpy(r.szPath, p.c_str(), sizeof r.szPath - 1);
    return r;
}

} // namespace

std::string RefOf(uint32_t id)
{
    char b[16];
    std::snprintf(b, sizeof b, "R%07u", id);
    return b;
}

long IdOf(const std::string& ref)
{
    if (ref.size() != 8 || ref[0] != 'R') return -1;
    long id = 0;
    for (size_t i = 1; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9') return -1;
        id = id * 10 + (ref[i] - '0');
    }
    return id;
}

ROW MakeRow(uint32_t id, uint32_t version)
{
    uint32_t h = (id + 1) * 2654435761u ^ (version * 40503u);
    ROW r;
    r.ref = RefOf(id);
    uint32_t keys = version && version % 2 == 0 ? h >> 5 : id * 7919u;
    r.cat = "C" + std::to_string(keys % 13);
    r.date = uint16_t(((100 + keys % 30) << 9) | ((1 + keys % 12) << 5) | (1 + keys % 28));
    r.val = int32_t(h % 100000);
    size_t len = 20 + h % 80; // with its suffix, within the 121 characters the field holds
    r.texte.resize(len);
    for (size_t k = 0; k < len; ++k) r.texte[k] = char('a' + (h >> (k % 24)) % 26);
    r.texte += "#" + std::to_string(id) + "/" + std::to_string(version);
    return r;
}

void ToImage(const ROW& row, uint8_t* image)
{
    std::memset(image, 0, RECLEN);
    std::memcpy(image, &row.no, 4);
    PutText(image + 4, 16, row.ref);
    PutText(image + 20, 8, row.cat);
    std::memcpy(image + 28, &row.date, 2);
    std::memcpy(image + 30, &row.val, 4);
    PutText(image + 34, 122, row.texte);
}

ROW FromImage(const uint8_t* image)
{
    ROW r;
    std::memcpy(&r.no, image, 4);
    r.ref = GetText(image + 4, 16);
    r.cat = GetText(image + 20, 8);
    std::memcpy(&r.date, image + 28, 2);
    std::memcpy(&r.val, image + 30, 4);
    r.texte = GetText(image + 34, 122);
    return r;
}

bool SameContent(const ROW& a, const ROW& b)
{
    return a.ref == b.ref && a.cat == b.cat && a.date == b.date && a.val == b.val && a.texte == b.texte;
}

void EXPECT::Done(uint32_t id, long version)
{
    maybe.erase(id);
    if (version < 0)
        sure.erase(id);
    else
        sure[id] = uint32_t(version);
}

void EXPECT::Unsure(uint32_t id, long before, long after)
{
    sure.erase(id);
    maybe[id].insert(before);
    maybe[id].insert(after);
}

std::string VERDICT::Text() const
{
    char b[200];
    std::snprintf(b, sizeof b, "open=%d walk=%d read=%d records=%u lost=%u wrong=%u countsOff=%u", open, walk,
                  read, records, lost, wrong, countsOff);
    return wrong ? std::string(b) + " first wrong: " + firstWrong : std::string(b);
}

short CreateBase(const std::string& path, uint32_t size)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = PathOf(path);
    return VX_Create(GetModuleHandleA(nullptr), &p, 0, TYPE, CREATOR, size, SET_ID);
}

short OpenBase(const std::string& path, short mode, short* base)
{
    tagPATHREF p = PathOf(path);
    return VX_Ouvre(GetModuleHandleA(nullptr), &p, mode, SET_ID, base);
}

short Insert(short base, uint32_t id, uint32_t version)
{
    uint8_t img[RECLEN];
    ToImage(MakeRow(id, version), img);
    return VX_Acces(base, VXACC_INSERT, F_LIGNE, img);
}

namespace {
short ReadRef(short base, uint32_t id, uint8_t* img)
{
    ROW key;
    key.ref = RefOf(id);
    ToImage(key, img);
    return VX_Acces(base, VXACC_EQUAL, I_REF, img);
}
} // namespace

short Rewrite(short base, uint32_t id, uint32_t version)
{
    uint8_t img[RECLEN];
    if (short r = ReadRef(base, id, img)) return r;
    ROW row = MakeRow(id, version);
    std::memcpy(&row.no, img, 4); // the counter may not change
    ToImage(row, img);
    return VX_Acces(base, VXACC_REWRITE, F_LIGNE, img);
}

short Delete(short base, uint32_t id)
{
    uint8_t img[RECLEN];
    if (short r = ReadRef(base, id, img)) return r;
    return VX_Acces(base, VXACC_DELETE, F_LIGNE, nullptr);
}

VERDICT Verify(const std::string& path, short mode, const EXPECT& expect, EXPECT* settle)
{
    VERDICT v;
    short base = -1;
    v.open = OpenBase(path, mode, &base);
    if (v.open) {
        v.lost = uint32_t(expect.sure.size());
        return v;
    }
    uint32_t keys[INDEX_COUNT] = {};
    for (short i = 0; i < INDEX_COUNT; ++i) {
        short r = VX_WalkTree(base, i, &keys[i]);
        if (r && !v.walk) v.walk = r;
    }
    // Every record through the unique index, each compared with what was written.
    std::set<uint32_t> seen;
    std::map<uint32_t, long> found; // uncertain records: the version found
    uint8_t img[RECLEN];
    short r = VX_Acces(base, VXACC_FIRST, I_REF, img);
    while (r == 0) {
        ROW got = FromImage(img);
        long id = IdOf(got.ref);
        bool ok = false;
        if (id >= 0) {
            auto s = expect.sure.find(uint32_t(id));
            auto m = expect.maybe.find(uint32_t(id));
            if (s != expect.sure.end())
                ok = SameContent(got, MakeRow(uint32_t(id), s->second));
            else if (m != expect.maybe.end())
                for (long ver : m->second)
                    if (ver >= 0 && SameContent(got, MakeRow(uint32_t(id), uint32_t(ver)))) {
                        ok = true;
                        found[uint32_t(id)] = ver;
                    }
            if (!seen.insert(uint32_t(id)).second) ok = false; // twice in a unique index
        }
        if (!ok && v.wrong++ == 0) v.firstWrong = got.ref + " " + got.cat + " " + got.texte.substr(0, 40);
        v.records++;
        r = VX_Acces(base, VXACC_NEXT, I_REF, img);
    }
    if (r != 1) v.read = r;
    for (const auto& s : expect.sure)
        if (!seen.count(s.first)) {
            // Not reached by the walk through the index: try the key itself.
            uint8_t k[RECLEN];
            if (ReadRef(base, s.first, k) != 0 || !SameContent(FromImage(k), MakeRow(s.first, s.second)))
                v.lost++;
        }
    if (!v.walk)
        for (short i = 0; i < INDEX_COUNT; ++i)
            if (keys[i] != v.records) v.countsOff++;
    VX_Ferme(base);
    if (settle && !v.Damaged()) {
        *settle = expect;
        for (const auto& m : expect.maybe) {
            auto f = found.find(m.first);
            settle->Done(m.first, f == found.end() ? -1 : f->second);
        }
    }
    return v;
}

std::string Folder(const char* name)
{
    CreateDirectoryA(name, nullptr);
    return std::string(name) + "\\";
}

void KeepForChecker(const std::string& path, const std::string& name, bool mustBeSound, const VERDICT& v)
{
    std::string dir = Folder("fault-kept");
    if (!CopyFileA(path.c_str(), (dir + name).c_str(), FALSE)) return;
    if (FILE* f = std::fopen((dir + "manifest.txt").c_str(), "a")) {
        std::fprintf(f, "%s\t%d\t%s\n", name.c_str(), mustBeSound ? 1 : 0, v.Text().c_str());
        std::fclose(f);
    }
}

} // namespace faulttest
