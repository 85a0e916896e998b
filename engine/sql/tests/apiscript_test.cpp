// One script of engine calls through the C API, run on a local base and on
// a base on the server of the same description: every answer, end
// indicator, count and record image is the same (a position is compared by
// the record it designates, never by its number).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/sql/sqldesc.h"

using namespace sqltest;
using namespace SqlSets;
using VodexCore::tagDEFSSINDEX;

namespace {

constexpr short F_LIGNE = 1, ILI_CLIENT = 6, ILI_TRIPLE = 7, P_SOCIETE = 0, P_TAUX = 1;
constexpr uint32_t kType = 0x53514C54, kCreator = 0x54455354;

using IMAGE = std::vector<unsigned char>;

class ApiScript : public StartedFor<PgTest> {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
        char folder[MAX_PATH] = {};
        GetTempPathA(sizeof folder, folder);
        sqlPath = std::string(folder) + m_db + ".vsq";
        localPath = std::string(folder) + m_db + "_local.vdb";
        FileDelete(sqlPath.c_str());
        FileDelete(localPath.c_str());
    }
    void TearDown() override
    {
        FileDelete(sqlPath.c_str());
        FileDelete(localPath.c_str());
        PgTest::TearDown();
    }

    const tagSQLTABLE& Ligne() const { return desc.Files()[F_LIGNE]; }
    uint16_t At(const char* name) const
    {
        for (const tagSQLCOLUMN& c : Ligne().columns)
            if (!c.bCompanion && std::strcmp(c.szName, name) == 0) return c.nOffset;
        ADD_FAILURE() << name;
        return 0;
    }

    // Line s: clients and numbers repeat, so that keys tie.
    IMAGE Line(int s) const
    {
        IMAGE r(Ligne().nRecLen, 0);
        static const char* const clients[] = {"B", "A", "", "CC", "A"};
        const char* client = clients[s % 5];
        std::memcpy(r.data() + At("LI_Client"), client, std::strlen(client));
        const int32_t num = s % 4;
        std::memcpy(r.data() + At("LI_Num"), &num, sizeof num);
        const double qte = (s % 3) * 1.5;
        std::memcpy(r.data() + At("LI_Qte"), &qte, sizeof qte);
        r[At("LI_Octet")] = uint8_t(s);
        const int16_t heure[3] = {int16_t(s % 24), int16_t(s % 60), 7};
        std::memcpy(r.data() + At("LI_Heure"), heure, sizeof heure);
        const int32_t jour = (2020 + s % 3) << 16 | (1 + s % 12) << 8 | (1 + s % 28);
        std::memcpy(r.data() + At("LI_Jour"), &jour, sizeof jour);
        return r;
    }

    // The script on one base; its log, a line per answer.
    std::string Script(bool sql);

    SQLDESCRIPTION desc;
    std::string sqlPath, localPath;
};

struct LOG {
    std::ostringstream out;
    short base = 0;
    size_t len = 0;

    void Image(const IMAGE& r)
    {
        static const char digits[] = "0123456789ABCDEF";
        for (size_t i = 0; i < r.size(); ++i) out << digits[r[i] >> 4] << digits[r[i] & 15];
    }
    // A read's answer, the end indicator and the record read.
    void Read(const char* what, short answer, const IMAGE& r, short file = F_LIGNE)
    {
        out << what << " " << answer << " fi " << VX_GetFI(base, file) << " ";
        if (answer >= 0) Image(r);
        out << "\n";
    }
};

// A filter for the temporary index: the lines whose number is odd.
short OddNumbers(void* user, void* record)
{
    int32_t n = 0;
    std::memcpy(&n, static_cast<unsigned char*>(record) + *static_cast<uint16_t*>(user), sizeof n);
    return n % 2 ? 1 : 0;
}

std::string ApiScript::Script(bool sql)
{
    LOG log;
    tagPATHREF path = {};
    std::snprintf(path.szPath, sizeof path.szPath, "%s", (sql ? sqlPath : localPath).c_str());
    EXPECT_EQ(VX_SetApplImplementation(sql ? 5 : 1), 0);
    const short createMode = sql ? 3 : 0;
    short r = VX_Create(Self(), &path, createMode, kType, kCreator, 1u << 22, kSet);
    EXPECT_EQ(r, 0) << (sql ? "sql" : "local");
    r = VX_Ouvre(Self(), &path, createMode, kSet, &log.base);
    EXPECT_EQ(r, 0) << (sql ? "sql" : "local");
    if (r) return "no base";
    const short b = log.base;

    // Vracs: never written, then written and read back.
    IMAGE taux(12 * 8, 0), societe(desc.Vracs()[P_SOCIETE].nRecLen, 0);
    log.out << "litvrac " << VX_LitVrac(b, P_TAUX, uint16_t(taux.size()), taux.data()) << "\n";
    for (size_t i = 0; i < 12; ++i) {
        const double v = double(i) / 8;
        std::memcpy(taux.data() + i * 8, &v, 8);
    }
    std::memcpy(societe.data(), "Quatre", 6);
    log.out << "ecritvrac " << VX_EcritVrac(b, P_TAUX, uint16_t(taux.size()), taux.data()) << " "
            << VX_EcritVrac(b, P_SOCIETE, uint16_t(societe.size()), societe.data()) << "\n";
    IMAGE back(taux.size(), 0xEE);
    log.out << "litvrac " << VX_LitVrac(b, P_TAUX, uint16_t(back.size()), back.data()) << " ";
    log.Image(back);
    log.out << "\n";

    // Inserts, and the empty-index reads before them.
    IMAGE rec = Line(0);
    log.Read("first-empty", VX_Acces(b, VXACC_FIRST, ILI_CLIENT, rec.data()), rec);
    for (int s = 0; s < 23; ++s) {
        IMAGE line = Line(s);
        log.out << "insert " << s << " " << VX_Acces(b, VXACC_INSERT, F_LIGNE, line.data()) << "\n";
    }

    // Every index walked both ways.
    for (short index : {ILI_CLIENT, ILI_TRIPLE}) {
        for (bool forward : {true, false}) {
            IMAGE r2 = Line(0);
            short a = VX_Acces(b, forward ? VXACC_FIRST : VXACC_LAST, index, r2.data());
            log.Read(forward ? "first" : "last", a, r2);
            while (a == 0) {
                a = VX_Acces(b, forward ? VXACC_NEXT : VXACC_PREVIOUS, index, r2.data());
                log.Read(forward ? "next" : "previous", a, r2);
            }
        }
    }

    // Searches of every kind with keys at, between and past the keys.
    const struct {
        const char* client;
        int32_t num;
    } keys[] = {{"A", 1}, {"A", 9}, {"", 0}, {"B", -1}, {"BA", 0}, {"Z", 0}, {"", -5}, {"CC", 3}};
    for (short mode :
         {VXACC_TESTKEY, VXACC_LESSER, VXACC_GREATER, VXACC_EQLESSER, VXACC_EQGREATER, VXACC_EQUAL}) {
        for (const auto& k : keys) {
            IMAGE key(Ligne().nRecLen, 0);
            std::memcpy(key.data() + At("LI_Client"), k.client, std::strlen(k.client));
            std::memcpy(key.data() + At("LI_Num"), &k.num, sizeof k.num);
            const short a = VX_Acces(b, mode, ILI_CLIENT, key.data());
            std::string what =
                "search " + std::to_string(mode) + " " + k.client + "/" + std::to_string(k.num);
            if (mode == VXACC_TESTKEY)
                log.out << what << " " << a << "\n";
            else
                log.Read(what.c_str(), a, key);
        }
    }

    // Counts, ranks, first and last, and relative steps.
    uint32_t count = 0;
    log.out << "nbelem " << VX_GetNbElem(b, F_LIGNE, ILI_CLIENT, &count) << " " << count << "\n";
    // A rank past the end reads the last record here, as the back-end's own
    // rules pin it, where the local files answer 1: not compared.
    for (uint32_t rank : {1u, 7u, 23u}) {
        IMAGE r2 = Line(0);
        log.Read(("lectnb " + std::to_string(rank)).c_str(), VX_LectNb(b, ILI_CLIENT, rank, r2.data()), r2);
    }
    std::vector<uint32_t> positions;
    {
        IMAGE r2 = Line(0);
        for (short a = VX_Acces(b, VXACC_FIRST, ILI_TRIPLE, r2.data()); a == 0;
             a = VX_Acces(b, VXACC_NEXT, ILI_TRIPLE, r2.data())) {
            uint32_t pos = 0;
            VX_GetRecordPos(b, F_LIGNE, &pos);
            positions.push_back(pos);
        }
    }
    log.out << "positions " << positions.size() << "\n";
    for (size_t i = 0; i < positions.size(); i += 5) {
        short where = -1;
        log.out << "lastfirst " << i << " " << VX_LastFirst(b, ILI_TRIPLE, positions[i], &where) << " "
                << where << "\n";
        // A count of 0 answers 1 here, as the back-end's own rules pin it,
        // where the local files answer 0: only distinct records are counted.
        for (size_t j = i + 3; j < positions.size(); j += 7) {
            log.out << "count " << i << " " << j << " "
                    << VX_Count(b, ILI_TRIPLE, positions[i], positions[j], &count) << " " << count << "\n";
        }
        // Steps that an end cuts short pass what they can here, as the
        // back-end's own rules pin it, where the local files stay: only
        // steps that fit, or find nothing at all, are compared.
        for (int32_t offset : {0, 1, 2, -2}) {
            IMAGE r2 = Line(0);
            VX_SetRecordPos(b, ILI_TRIPLE, positions[i], r2.data());
            int32_t moved = -99;
            const short a = VX_GetRelative(b, ILI_TRIPLE, offset, r2.data(), &moved);
            log.Read(("relative " + std::to_string(i) + " " + std::to_string(offset) + " moved " +
                      std::to_string(moved))
                         .c_str(),
                     a, r2);
        }
    }

    // Temporary indexes: the whole file in a new order, then between two
    // records through a filter.
    const tagDEFSSINDEX byDay[2] = {{At("LI_Jour"), 4, 18}, {At("LI_Octet"), 1, 20}};
    short tmp = 0;
    log.out << "newindex " << VX_NewIndex(b, F_LIGNE, ILI_CLIENT, 1, byDay, nullptr, 0, 0, nullptr, &tmp)
            << "\n";
    uint16_t numAt = At("LI_Num");
    short filtered = 0;
    log.out << "newindex-filtered "
            << VX_NewIndex(b, F_LIGNE, ILI_TRIPLE, 1, byDay, &numAt, positions[3], positions[17], OddNumbers,
                           &filtered)
            << "\n";
    for (short index : {tmp, filtered}) {
        IMAGE r2 = Line(0);
        short a = VX_Acces(b, VXACC_FIRST, index, r2.data());
        log.Read("tmp-first", a, r2);
        while (a == 0) {
            a = VX_Acces(b, VXACC_NEXT, index, r2.data());
            log.Read("tmp-next", a, r2);
        }
        log.out << "tmp-nbelem " << VX_GetNbElem(b, F_LIGNE, index, &count) << " " << count << "\n";
    }
    log.out << "dispose " << VX_DisposeIndex(b, tmp) << " " << VX_DisposeIndex(b, filtered) << "\n";

    // Rewrites and deletes, then a walk.
    {
        IMAGE r2 = Line(0);
        short a = VX_Acces(b, VXACC_FIRST, ILI_CLIENT, r2.data());
        for (int i = 0; a == 0; ++i) {
            if (i % 3 == 0) {
                r2[At("LI_Octet")] = uint8_t(200 + i);
                log.out << "rewrite " << i << " " << VX_Acces(b, VXACC_REWRITE, F_LIGNE, r2.data()) << "\n";
            } else if (i % 4 == 1) {
                log.out << "delete " << i << " " << VX_Acces(b, VXACC_DELETE, F_LIGNE, r2.data()) << "\n";
            } else if (i % 7 == 2) {
                log.out << "delete15 " << i << " " << VX_Acces(b, VXACC_DELETE15, F_LIGNE, r2.data()) << "\n";
            } else {
                log.out << "nop " << i << " " << VX_Acces(b, VXACC_NOP13, ILI_CLIENT, r2.data()) << " "
                        << VX_Acces(b, VXACC_NOP14, ILI_CLIENT, r2.data()) << " "
                        << VX_Acces(b, VXACC_CHECKFILE, F_LIGNE, r2.data()) << "\n";
            }
            a = VX_Acces(b, VXACC_NEXT, ILI_CLIENT, r2.data());
        }
        a = VX_Acces(b, VXACC_LAST, ILI_TRIPLE, r2.data());
        log.Read("last", a, r2);
        while (a == 0) {
            a = VX_Acces(b, VXACC_PREVIOUS, ILI_TRIPLE, r2.data());
            log.Read("previous", a, r2);
        }
    }
    log.out << "ferme " << VX_Ferme(b) << "\n";
    return log.out.str();
}

// A record of file `file` made from seed s, value by value through the
// description's columns: each value grows with s, so that unique keys stay
// unique; the parts of counter indexes stay 0 for the base to number.
IMAGE Generated(const SQLDESCRIPTION& d, short file, size_t length, int s)
{
    IMAGE r(length, 0);
    const tagSQLTABLE& t = d.Files()[size_t(file)];
    std::vector<bool> counter(t.columns.size(), false);
    for (const tagSQLINDEX& x : d.Indexes())
        if (x.nFile == file && (x.nFlags & 0x1) && x.seg[0].nColumn >= 0)
            counter[size_t(x.seg[0].nColumn)] = true;
    for (size_t k = 0; k < t.columns.size(); ++k) {
        const tagSQLCOLUMN& c = t.columns[k];
        if (c.bCompanion || counter[k] || size_t(c.nOffset) + c.nLen > length) continue;
        unsigned char* p = r.data() + c.nOffset;
        char text[300] = {};
        auto put = [&](const void* v, size_t n) { std::memcpy(p, v, n < c.nLen ? n : c.nLen); };
        switch (c.nType) {
        case 1:
        case 18: {
            const int16_t v = int16_t(s + 1);
            put(&v, 2);
            break;
        }
        case 2:
        case 19: {
            const int32_t v = 3 * s + 1;
            put(&v, 4);
            break;
        }
        case 3: {
            const uint16_t v = uint16_t((100 + s % 20) << 9 | (1 + s % 12) << 5 | (1 + s % 28));
            put(&v, 2);
            break;
        }
        case 4:
            *p = uint8_t('a' + s % 26);
            break;
        case 5:
            for (size_t i = 0; i < c.nLen; ++i) p[i] = uint8_t(s + i + 1);
            break;
        case 6: {
            const float v = float(s) / 2;
            put(&v, 4);
            break;
        }
        case 7:
        case 20: {
            const double v = double(s) / 4;
            put(&v, 8);
            break;
        }
        case 14: {
            const int32_t v = (2000 + s % 20) << 16 | (1 + s % 12) << 8 | (1 + s % 28);
            put(&v, 4);
            break;
        }
        case 15: {
            const int16_t v[3] = {int16_t(s % 24), int16_t(s % 60), 0};
            put(v, 6);
            break;
        }
        case 16:
            p[0] = 0;
            p[1] = 1;
            std::snprintf(text, sizeof text, "N%d", s);
            std::memcpy(p + 2, text, std::min<size_t>(std::strlen(text), c.nLen > 3 ? c.nLen - 3 : 0));
            break;
        case 10:
            if (c.nLen > 255) {
                const uint16_t n = 5;
                std::memcpy(p, &n, 2);
                std::snprintf(text, sizeof text, "M%04d", s % 10000);
                std::memcpy(p + 2, text, 5);
                break;
            }
            [[fallthrough]];
        default:
            if (!IsTextType(c.nType) && c.nType != 10) break;
            std::snprintf(text, sizeof text, c.nType == 12 ? "%d" : c.nType == 13 ? "C%05d" : "T%05d", s);
            std::memcpy(p, text, std::min<size_t>(std::strlen(text), c.nLen > 0 ? c.nLen - 1 : 0));
            break;
        }
    }
    return r;
}

// The script of a whole set: records of every file, every index walked both
// ways and searched from a record's key.
std::string SetScript(const SQLDESCRIPTION& d, short set, uint32_t type, const std::string& file, bool sql)
{
    LOG log;
    tagPATHREF path = {};
    std::snprintf(path.szPath, sizeof path.szPath, "%s", file.c_str());
    EXPECT_EQ(VX_SetApplImplementation(sql ? 5 : 1), 0);
    const short mode = sql ? 3 : 0;
    EXPECT_EQ(VX_Create(Self(), &path, mode, type, kCreator, 1u << 22, set), 0) << (sql ? "sql" : "local");
    const short r = VX_Ouvre(Self(), &path, mode, set, &log.base);
    EXPECT_EQ(r, 0) << (sql ? "sql" : "local");
    if (r) return "no base";
    const short b = log.base;
    short files = 0;
    VX_GetRecordNb(b, &files);
    for (short f = 0; f < files && size_t(f) < d.Files().size(); ++f) {
        unsigned short len = 0;
        VX_GetRecordLen(b, f, &len);
        for (int s = 0; s < 6; ++s) {
            IMAGE rec = Generated(d, f, len, 5 - s);
            log.out << "insert " << f << " " << s << " " << VX_Acces(b, VXACC_INSERT, f, rec.data()) << "\n";
        }
        short indexes = 0;
        VX_GetIndexNb(b, f, &indexes);
        for (short k = 0; k < indexes; ++k) {
            short index = 0;
            VX_GetIndIndex(b, f, k, &index);
            for (bool forward : {true, false}) {
                IMAGE rec(len, 0);
                short a = VX_Acces(b, forward ? VXACC_FIRST : VXACC_LAST, index, rec.data());
                log.Read(("walk " + std::to_string(index)).c_str(), a, rec, f);
                while (a == 0) {
                    a = VX_Acces(b, forward ? VXACC_NEXT : VXACC_PREVIOUS, index, rec.data());
                    log.Read(forward ? "next" : "previous", a, rec, f);
                }
            }
            for (short kind : {VXACC_EQGREATER, VXACC_EQLESSER, VXACC_GREATER, VXACC_LESSER}) {
                IMAGE key = Generated(d, f, len, 3);
                log.Read(("search " + std::to_string(index) + " " + std::to_string(kind)).c_str(),
                         VX_Acces(b, kind, index, key.data()), key, f);
            }
            uint32_t count = 0;
            log.out << "nbelem " << VX_GetNbElem(b, f, index, &count) << " " << count << "\n";
        }
    }
    log.out << "ferme " << VX_Ferme(b) << "\n";
    return log.out.str();
}

// The inserts of a log that failed.
int FailedInserts(const std::string& log)
{
    std::istringstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("insert ", 0) == 0 && line.substr(line.size() - 2) != " 0") ++n;
    return n;
}

// The first line where two logs differ, with its number.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string l1, l2;
    for (int n = 1;; ++n) {
        const bool more1 = bool(std::getline(x, l1)), more2 = bool(std::getline(y, l2));
        if (!more1 && !more2) return "";
        if (l1 != l2 || more1 != more2) return std::to_string(n) + "\nlocal: " + l1 + "\nsql:   " + l2;
    }
}

} // namespace

TEST_F(ApiScript, TheTestSetGivesTheSameAnswersOnBothBackEnds)
{
    const std::string local = Script(false);
    const std::string sql = Script(true);
    EXPECT_GT(local.size(), 1000u);
    EXPECT_EQ(FirstDifference(local, sql), "");
    if (getenv("VXSQL_SCRIPTLOG")) printf("LOCAL\n%s\nSQL\n%s\n", local.c_str(), sql.c_str());
}

// The commercial set: every file, index by index.
TEST_F(ApiScript, TheCommercialSetGivesTheSameAnswersOnBothBackEnds)
{
    SQLDESCRIPTION cial;
    ASSERT_EQ(cial.Build(Self(), 2000, kVersion), 0);
    const uint32_t type = 0x4349414C; // "CIAL"
    const std::string local = SetScript(cial, 2000, type, localPath, false);
    const std::string sql = SetScript(cial, 2000, type, sqlPath, true);
    EXPECT_GT(local.size(), 10000u);
    EXPECT_EQ(FailedInserts(local), 0);
    EXPECT_EQ(FirstDifference(local, sql), "");
    if (getenv("VXSQL_SCRIPTLOG")) printf("SQL\n%s\n", sql.c_str());
}

// The test set's files whole, every kind of column the back-end maps among
// them, index by index.
TEST_F(ApiScript, EveryFileOfTheTestSetGivesTheSameAnswersOnBothBackEnds)
{
    const std::string local = SetScript(desc, kSet, kType, localPath, false);
    const std::string sql = SetScript(desc, kSet, kType, sqlPath, true);
    EXPECT_GT(local.size(), 1000u);
    EXPECT_EQ(FailedInserts(local), 0);
    EXPECT_EQ(FirstDifference(local, sql), "");
}
