// Criteria evaluation: the three-valued fold, groups skipped once the fold
// is decided, and related records read once per evaluation through the
// main window.
#include <set>

#include "crit_fixture.h"
#include "gxtk/db/criteria/critmatch.h"

using namespace crittest;

namespace {

// Criteria whose from text says the test's answer ("1" satisfied, "0" not)
// and whose to text names them. List 0 (clients) is the caller's kind of
// record; list 1 (invoices) a related one.
CRITERION Here(const char* name, const char* answer, int16_t connector = CRIT_AND, const char* group = "")
{
    return Crit(0, 0, group, answer, name, connector);
}
CRITERION Related(const char* name, const char* answer, int16_t connector = CRIT_AND, const char* group = "")
{
    return Crit(1, 0, group, answer, name, connector);
}

const char kInvoice[] = "FACTURE 42";

class CritMatch : public CritTest {
protected:
    void SetUp() override
    {
        CritTest::SetUp();
        readBlockSize = sizeof(CRITREADREQUEST);
        testBlockSize = sizeof(CRITVALUEREQUEST);
        answer = [this](WPARAM code, LPARAM lp) -> LRESULT {
            if (code == RREQ_READRELATED) {
                auto* r = reinterpret_cast<CRITREADREQUEST*>(lp);
                if (relatedFound) {
                    strcpy(static_cast<char*>(r->buffer), kInvoice);
                    r->found = 1;
                }
                return 1;
            }
            auto* t = reinterpret_cast<CRITVALUEREQUEST*>(lp);
            tested.push_back(t->to);
            // The caller's record for its own fields, the related one for
            // the others.
            const char* expected = t->fileId == kClients ? record : kInvoice;
            EXPECT_STREQ(expected, static_cast<const char*>(t->record)) << t->to;
            return strcmp(t->from, "1") == 0;
        };
    }
    short Match(const std::vector<CRITERION>& rows)
    {
        tested.clear();
        requests.clear();
        HDLARRAY h = Array(rows);
        short r = CritMatchRecord(nullptr, kDict, main, h, kSet, kClients, record);
        HdlArrayFree(h);
        return r;
    }
    std::string Tested() const
    {
        std::string s;
        for (const std::string& t : tested) s += t;
        return s;
    }
    char record[32] = "CLIENT 7";
    bool relatedFound = true;
    std::vector<std::string> tested;
};

TEST_F(CritMatch, CombineFoldsThreeValuedResultsLeftToRight)
{
    struct Case {
        int16_t previous, acc, result, next;
        int16_t accAfter, decided;
    } cases[] = {
        {CRIT_NONE, 2, 1, CRIT_AND, 1, 0},   // the first result is taken
        {CRIT_NONE, 2, 0, CRIT_AND, 0, 1},   // "et" after 0 is decided
        {CRIT_AND, 1, 2, CRIT_OR, 1, 1},     // not applicable changes nothing
        {CRIT_BUTNOT, 2, 1, CRIT_AND, 0, 1}, // the first applicable result after "sans" is negated
        {CRIT_BUTNOT, 2, 0, CRIT_OR, 1, 1},  //
        {CRIT_AND, 1, 0, CRIT_OR, 0, 0},     //
        {CRIT_OR, 0, 1, CRIT_XOR, 1, 0},     // "soit" is never decided
        {CRIT_XOR, 1, 1, CRIT_AND, 0, 1},    //
        {CRIT_XOR, 0, 1, CRIT_BUTNOT, 1, 0}, //
        {CRIT_BUTNOT, 1, 0, CRIT_OR, 1, 1},  //
        {CRIT_BUTNOT, 1, 1, CRIT_OR, 0, 0},  //
    };
    for (const Case& c : cases) {
        int16_t previous = c.previous, acc = c.acc;
        EXPECT_EQ(c.decided, CritCombine(&previous, c.next, &acc, c.result)) << c.previous << " " << c.result;
        EXPECT_EQ(c.accAfter, acc) << c.previous << " " << c.result;
        EXPECT_EQ(c.next, previous);
    }
}

TEST_F(CritMatch, GroupsFoldLeftToRightAndADecidedFoldSkipsTheNextGroup)
{
    // G1 "et" G2 "ou" G3 is (G1 and G2) or G3; G2 reads a related record,
    // which nothing asks for when G1 is false.
    for (int bits = 0; bits < 8; ++bits) {
        const char* g1 = bits & 1 ? "1" : "0";
        const char* g2 = bits & 2 ? "1" : "0";
        const char* g3 = bits & 4 ? "1" : "0";
        short expected = ((bits & 1) && (bits & 2)) || (bits & 4) ? 1 : 0;
        short r = Match({Here("a", g1, CRIT_AND, "G1"), Sep(CRIT_AND), Related("b", g2, CRIT_AND, "G2"),
                         Sep(CRIT_OR), Here("c", g3, CRIT_AND, "G3")});
        EXPECT_EQ(expected, r) << g1 << g2 << g3;
        if (bits & 1) {
            // G1 and G2 true decide the fold before "ou": G3 is skipped.
            EXPECT_EQ(bits & 2 ? "ab" : "abc", Tested()) << g1 << g2 << g3;
        } else {
            EXPECT_EQ("ac", Tested()) << "G2 skipped: " << g1 << g2 << g3;
            EXPECT_TRUE(Seen(RREQ_READRELATED).empty());
        }
    }
    // A first group true before "ou": the rest is not tested.
    EXPECT_EQ(1, Match({Here("a", "1"), Sep(CRIT_OR), Here("b", "0"), Here("c", "0")}));
    EXPECT_EQ("a", Tested());
    // Within a group every criterion is tested, decided or not.
    EXPECT_EQ(1, Match({Here("a", "0", CRIT_AND), Here("b", "1", CRIT_OR), Here("c", "1")}));
    EXPECT_EQ("abc", Tested());
}

TEST_F(CritMatch, EmptyAndNotApplicableCriteria)
{
    EXPECT_EQ(1, Match({})) << "no criteria";
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(1, Match({Crit(0, 0, "", "", "")})) << "a criterion with empty bounds always holds";
    EXPECT_TRUE(requests.empty());

    relatedFound = false;
    struct Case {
        std::vector<CRITERION> rows;
        short expected;
    } cases[] = {
        {{Here("a", "1", CRIT_BUTNOT), Here("b", "1")}, 0},
        {{Here("a", "1", CRIT_BUTNOT), Here("b", "0")}, 1},
        // Not applicable before "sans": the negation of the next.
        {{Related("a", "1", CRIT_BUTNOT), Here("b", "1")}, 0},
        {{Related("a", "1", CRIT_BUTNOT), Here("b", "0")}, 1},
        // Not applicable after "et": the result of the first.
        {{Here("a", "0", CRIT_AND), Related("b", "1")}, 0},
        {{Here("a", "1", CRIT_AND), Related("b", "0")}, 1},
        // Nothing applicable: a match.
        {{Related("a", "0"), Sep(CRIT_AND), Related("b", "0")}, 1},
    };
    for (const Case& c : cases) {
        std::string shape;
        for (const CRITERION& r : c.rows) shape += r.kind ? "|" : std::string(r.to) + r.from;
        EXPECT_EQ(c.expected, Match(c.rows)) << shape;
    }
}

TEST_F(CritMatch, ARelatedRecordIsReadOncePerEvaluation)
{
    EXPECT_EQ(1, Match({Related("a", "1"), Here("b", "1"), Related("c", "1")}));
    EXPECT_EQ("abc", Tested());
    std::vector<Request> reads = Seen(RREQ_READRELATED);
    ASSERT_EQ(1u, reads.size());
    auto* r = reinterpret_cast<const CRITREADREQUEST*>(reads[0].block.data());
    EXPECT_EQ(kSet, r->callerSet);
    EXPECT_EQ(kClients, r->callerFile);
    EXPECT_EQ(kSet, r->wantedSet);
    EXPECT_EQ(kInvoices, r->wantedFile);
    EXPECT_EQ(static_cast<const void*>(record), r->record);

    // A read that finds nothing is not kept: the next criterion asks again.
    relatedFound = false;
    EXPECT_EQ(1, Match({Related("a", "1"), Related("c", "0")}));
    EXPECT_EQ(2u, Seen(RREQ_READRELATED).size());
    EXPECT_EQ("", Tested());

    // Nothing survives from one evaluation to the next.
    relatedFound = true;
    EXPECT_EQ(1, Match({Related("a", "1")}));
    EXPECT_EQ(1u, Seen(RREQ_READRELATED).size());
}

} // namespace
