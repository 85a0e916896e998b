// Searchable files and fields, the run into a result file, saved searches.
#include <fstream>
#include <iterator>

#include "gxcore/errcodes.h"
#include "search_fixture.h"

using namespace searchtest;
using namespace GXCore::ErrCodes;

using Strings = std::vector<std::string>;

class Search : public SearchTest {
protected:
    // The codes a run with these criteria finds, in the result's first
    // order; every row must be marked and point at its client.
    Strings Run(const std::vector<CRITTEST>& criteria)
    {
        Criteria(criteria);
        int16_t file = -1, indexes[11];
        short rc = SearchBuildResultFile(&state, &file, indexes);
        if (rc == SEARCHMSG_NOTHINGFOUND) {
            EXPECT_EQ(-1, file);
            return {};
        }
        EXPECT_EQ(0, rc);
        if (rc) return {"failed"};
        EXPECT_EQ(-1, indexes[3]) << "two sort indexes and the mark index";
        std::vector<Row> rows = ResultRows(file, indexes[0]);
        for (const Row& r : rows) {
            EXPECT_EQ(1, r.mark) << r.code;
            CLIENT source{};
            EXPECT_EQ(0, VX_SetRecordPos(Base, kByCode, r.pos, &source));
            EXPECT_EQ(r.code, source.code);
        }
        EXPECT_EQ(0, VX_DisposeFile(Base, file));
        return Codes(rows);
    }
    std::string Saved(const char* name) { return Folder + "\\" + name; }
};

TEST_F(Search, FilesAndFieldsComeFromTheStructureResources)
{
    ASSERT_EQ(2, HdlArrayCount(state.files));
    SEARCHFILE clients{}, big{};
    HdlArrayGet(state.files, 0, &clients);
    HdlArrayGet(state.files, 1, &big);
    EXPECT_STREQ("Clients", clients.title);
    EXPECT_STREQ("Grands", big.title);
    EXPECT_EQ(9810, clients.screen);
    EXPECT_EQ(1u, clients.replaceAllowed);
    EXPECT_EQ(0, clients.indexes[0]);
    EXPECT_EQ(1, clients.indexes[1]);
    EXPECT_EQ(-1, clients.indexes[2]);
    EXPECT_EQ(9802, clients.resultColumns);

    // Nameless fields keep their place; a "%" name is the application's.
    ASSERT_EQ(6, HdlArrayCount(state.fields));
    Strings names;
    for (long i = 0; i < 6; ++i) {
        SEARCHFIELD f{};
        HdlArrayGet(state.fields, i, &f);
        names.push_back(f.name);
    }
    EXPECT_EQ((Strings{"Code", "Nom", "Quantit\xE9", "Actif", "", "Libre 1"}), names);
    SEARCHFIELD name{};
    SearchFindField(state.fields, kName, &name);
    EXPECT_EQ(0x20000000u, name.editFlags);
    SearchFindField(state.fields, 0x7777, &name);
    EXPECT_EQ(0, name.fieldId);
}

TEST_F(Search, ConnectorsFoldFromLeftToRightWithoutPrecedence)
{
    // a: active; b: name begins with A; c: quantity above 4.
    CRITTEST a = Crit(kActive, CRITOP_EQUAL, "0");
    auto b = [](int16_t connector) { return Crit(kName, CRITOP_BEGINS, "A", connector); };
    auto c = [](int16_t connector) { return Crit(kQty, CRITOP_GREATER, "4", connector); };
    struct Case {
        const char* what;
        std::vector<CRITTEST> criteria;
        Strings found;
    } cases[] = {
        {"no criteria", {}, {"C01", "C02", "C03", "C04", "C05", "C06"}},
        {"a", {a}, {"C01", "C03", "C05"}},
        {"(a ou b) et c", {a, b(SEARCH_OR), c(SEARCH_AND)}, {"C01", "C03", "C05", "C06"}},
        {"a sans b", {a, b(SEARCH_WITHOUT)}, {"C01", "C03"}},
        {"a soit b", {a, b(SEARCH_EITHER)}, {"C01", "C02", "C03", "C06"}},
        {"(a et b) ou c", {a, b(SEARCH_AND), c(SEARCH_OR)}, {"C01", "C03", "C05", "C06"}},
    };
    for (const Case& k : cases) EXPECT_EQ(k.found, Run(k.criteria)) << k.what;
}

TEST_F(Search, EveryCriterionIsAskedAndSkippedRecordsAreLeftOut)
{
    skipped = {"C03"};
    CRITTEST a = Crit(kActive, CRITOP_EQUAL, "1");
    CRITTEST b = Crit(kQty, CRITOP_LESS, "100", SEARCH_AND);
    EXPECT_EQ((Strings{"C02", "C04", "C06"}), Run({a, b}));
    EXPECT_EQ(10, tests) << "two criteria for each of the five records kept, even when decided";
}

TEST_F(Search, ResultHoldsTheMatchesInTheFirstIndexOrder)
{
    // The file entry walks by code; its second sort copies the name index.
    Criteria({Crit(kName, CRITOP_DIFFERENT, "")});
    int16_t file = -1, indexes[11];
    ASSERT_EQ(0, SearchBuildResultFile(&state, &file, indexes));
    EXPECT_EQ((Strings{"C01", "C02", "C04", "C05", "C06"}), Codes(ResultRows(file, indexes[0])));
    EXPECT_EQ((Strings{"C05", "C02", "C06", "C01", "C04"}), Codes(ResultRows(file, indexes[1])));
    // The mark index holds every row marked, by source position.
    std::vector<Row> byMark = ResultRows(file, indexes[2]);
    ASSERT_EQ(5u, byMark.size());
    for (size_t i = 1; i < byMark.size(); ++i) EXPECT_LT(byMark[i - 1].pos, byMark[i].pos);
    EXPECT_EQ(0, VX_DisposeFile(Base, file));
}

TEST_F(Search, NothingFoundAndFailuresLeaveNoResult)
{
    Criteria({Crit(kCode, CRITOP_EQUAL, "ZZZ")});
    int16_t file = 7, indexes[11];
    EXPECT_EQ(SEARCHMSG_NOTHINGFOUND, SearchBuildResultFile(&state, &file, indexes));
    EXPECT_EQ(-1, file);
    EXPECT_EQ(-1, indexes[0]);

    testFailure = VXERR_BADFUNCTION;
    Criteria({Crit(kNameless, CRITOP_EQUAL, "X")});
    EXPECT_EQ(VXERR_BADFUNCTION, SearchBuildResultFile(&state, &file, indexes));
    EXPECT_EQ(-1, file);
}

TEST_F(Search, RecordsLongerThanTheRunBufferAreRefused)
{
    // 16,380 bytes and the 6 of the mark and position pass 16,384.
    ASSERT_EQ(0, SearchLoadFields(&state, 1));
    Criteria({});
    int16_t file = 7, indexes[11];
    EXPECT_EQ(GXERR_RECORDLENGTH, SearchBuildResultFile(&state, &file, indexes));
    EXPECT_EQ(-1, file);
    EXPECT_EQ(0, tests) << "refused before reading a record";
}

TEST_F(Search, SavedSearchKeepsItsCriteria)
{
    std::vector<CRITTEST> written = {Crit(kActive, CRITOP_EQUAL, "0"),
                                     Crit(kQty, CRITOP_BETWEEN, "1", SEARCH_OR, "9")};
    Criteria(written);
    std::string path = Saved("clients.sch");
    ASSERT_EQ(0, SearchWriteFile(&state, path.c_str()));

    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(sizeof(SCHHEADER) + 2 * sizeof(CRITTEST), bytes.size());
    SCHHEADER head{};
    memcpy(&head, bytes.data(), sizeof head);
    EXPECT_EQ(kCreator, head.creator);
    EXPECT_EQ(kSearchFileType, head.type);
    EXPECT_EQ(0x10000u, head.format);
    EXPECT_EQ(kVersion, head.appVersion);
    EXPECT_EQ(2, head.count);
    EXPECT_EQ(SEARCH_DB_COMMERCIAL, head.dbKind);
    EXPECT_EQ(9801, head.structureId);

    SEARCHSTATE other{};
    ASSERT_EQ(0, SearchStateInit(&other, kSfic));
    ASSERT_EQ(0, SearchLoadFiles(&other));
    ASSERT_EQ(0, SearchReadFileCode(&other, path.c_str()));
    EXPECT_EQ(0, other.current);
    ASSERT_EQ(2, HdlArrayCount(other.criteria));
    for (long i = 0; i < 2; ++i) {
        CRITTEST c{};
        HdlArrayGet(other.criteria, i, &c);
        EXPECT_EQ(0, memcmp(&c, &written[static_cast<size_t>(i)], sizeof c)) << i;
    }
    EXPECT_EQ(6, HdlArrayCount(other.fields));
    SearchStateFree(&other);
    DeleteFileA(path.c_str());
}

TEST_F(Search, SavedSearchOfAnotherApplicationIsRefused)
{
    std::string path = Saved("autre.sch");
    Criteria({Crit(kCode, CRITOP_EQUAL, "C01")});
    struct Case {
        const char* what;
        uint32_t creator, version;
        short expect;
    } cases[] = {
        {"another creator", 0x41555452, kVersion, SEARCHMSG_BADCREATOR},
        {"another version", kCreator, 0x40000, SEARCHMSG_BADVERSION},
    };
    for (const Case& k : cases) {
        creator = k.creator, version = k.version;
        ASSERT_EQ(0, SearchWriteFile(&state, path.c_str()));
        creator = kCreator, version = kVersion;
        Criteria({});
        ASSERT_EQ(0, SearchLoadFields(&state, 1));
        EXPECT_EQ(k.expect, SearchReadFileCode(&state, path.c_str())) << k.what;
        EXPECT_EQ(1, state.current) << k.what << ": the state stays";
        EXPECT_EQ(0, HdlArrayCount(state.criteria)) << k.what;
        ASSERT_EQ(0, SearchLoadFields(&state, 0));
        Criteria({Crit(kCode, CRITOP_EQUAL, "C01")});
    }
    // Shown with the search's messages.
    creator = 0x41555452;
    ASSERT_EQ(0, SearchWriteFile(&state, path.c_str()));
    creator = kCreator;
    boxes.Expect("cr\xE9"
                 "ateur du fichier est incorrect",
                 IDOK);
    SearchReadFile(&state, path.c_str());
    DeleteFileA(path.c_str());
}

TEST_F(Search, BrokenOrUnlistedSavedSearches)
{
    std::string path = Saved("coupe.sch");
    Criteria({Crit(kCode, CRITOP_EQUAL, "C01"), Crit(kCode, CRITOP_EQUAL, "C02", SEARCH_OR)});
    ASSERT_EQ(0, SearchWriteFile(&state, path.c_str()));
    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto rewrite = [&](const std::vector<char>& b) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(b.data(), static_cast<std::streamsize>(b.size()));
    };

    // Ends within its second criterion.
    rewrite(std::vector<char>(bytes.begin(), bytes.end() - 10));
    Criteria({});
    EXPECT_EQ(GXERR_EOF, SearchReadFileCode(&state, path.c_str()));
    EXPECT_EQ(0, HdlArrayCount(state.criteria));

    // Of a file the structure does not list: no file current, the criteria
    // stay as they were.
    std::vector<char> unlisted = bytes;
    int16_t otherFile = 5;
    memcpy(unlisted.data() + 20, &otherFile, 2);
    rewrite(unlisted);
    Criteria({Crit(kQty, CRITOP_EQUAL, "3")});
    EXPECT_EQ(0, SearchReadFileCode(&state, path.c_str()));
    EXPECT_EQ(-1, state.current);
    EXPECT_EQ(1, HdlArrayCount(state.criteria));
    DeleteFileA(path.c_str());
}

TEST_F(Search, CriterionRowsShowTheTexts)
{
    SEARCHCRITROW row{};
    CRITTEST first = Crit(kName, CRITOP_BEGINS, "AB");
    SearchBuildCritRow(&state, &first, &row);
    EXPECT_STREQ("", row.connector);
    EXPECT_STREQ("Nom", row.field);
    EXPECT_STREQ("commence par", row.op);
    EXPECT_STREQ("AB", row.from);
    EXPECT_STREQ("", row.to);

    CRITTEST yes = Crit(kActive, CRITOP_EQUAL, "0", SEARCH_WITHOUT);
    SearchBuildCritRow(&state, &yes, &row);
    EXPECT_STREQ("sans", row.connector);
    EXPECT_STREQ("est \xE9gal \xE0", row.op);
    EXPECT_STREQ("Oui", row.from);

    CRITTEST range = Crit(kQty, CRITOP_OUTSIDE, "1", SEARCH_EITHER, "9");
    SearchBuildCritRow(&state, &range, &row);
    EXPECT_STREQ("soit", row.connector);
    EXPECT_STREQ("n'est pas compris entre", row.op);
    EXPECT_STREQ("9", row.to);
}
