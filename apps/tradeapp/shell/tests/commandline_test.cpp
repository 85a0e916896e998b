// The arguments passed to the main window sorted out: files by their
// extension, options, and the arguments an option withdraws from the files.
#include <gtest/gtest.h>

#include "tradeshell/commandline.h"
#include "tradeshell/workspace.h"

namespace {

PASSEDFILES Classify(const std::vector<std::string>& args)
{
    return ClassifyPassedFiles(args, ".wks", ".vdr", ".qcx", "rpt", "sch");
}

TEST(PassedFiles, APathAfterAUserOptionIsNotClassified)
{
    const PASSEDFILES f = Classify({"C:\\a\\Societe.vdr", "-uMarie", "C:\\b\\Autre.vdr"});
    EXPECT_EQ(f.commercial, "C:\\a\\Societe.vdr");
    EXPECT_EQ(f.user, "Marie");
    // A password too; "-i" starts the classification again, its reports run.
    const PASSEDFILES g = Classify({"-pSecret", "x.qcx", "-iC:\\r\\ca.rpt", "y.qcx", "z.rpt"});
    EXPECT_EQ(g.password, "Secret");
    EXPECT_EQ(g.accounting, "y.qcx");
    EXPECT_EQ(g.reportsToRun, (std::vector<std::string>{"C:\\r\\ca.rpt", "z.rpt"}));
    EXPECT_TRUE(g.reportsToOpen.empty());
}

TEST(PassedFiles, KindsByExtensionTheLastOfEachKindWins)
{
    const struct {
        std::vector<std::string> args;
        std::string workspace, commercial, accounting, structure;
        size_t reports;
    } cases[] = {
        {{"a.WKS", "b.wks"}, "b.wks", "", "", "", 0},
        {{"a.VDR", "b.Qcx", "c.sch", "d.rpt", "e.rpt"}, "", "a.VDR", "b.Qcx", "c.sch", 2},
        {{"noext", "x.txt", "dir.d\\file"}, "", "", "", "", 0},
    };
    for (const auto& c : cases) {
        const PASSEDFILES f = Classify(c.args);
        EXPECT_EQ(f.workspace, c.workspace);
        EXPECT_EQ(f.commercial, c.commercial);
        EXPECT_EQ(f.accounting, c.accounting);
        EXPECT_EQ(f.structure, c.structure);
        EXPECT_EQ(f.reportsToOpen.size(), c.reports);
    }
}

TEST(PassedFiles, AScheduledRunTakesItsEntryNumberWhenItIsDigitsOnly)
{
    EXPECT_EQ(Classify({"-t12", "a.vdr"}).entry, 12);
    EXPECT_TRUE(Classify({"-T12"}).scheduled);
    EXPECT_EQ(Classify({"-t12a"}).entry, 0);
    EXPECT_EQ(Classify({"-t"}).entry, 0);
    EXPECT_FALSE(Classify({"a.vdr"}).scheduled);
}

TEST(WorkspaceRequests, ReportTypesMapToTheirCommands)
{
    const struct {
        int16_t type;
        uint16_t command;
    } cases[] = {{26001, 34305}, {26008, 34313}, {26009, 0}, {26033, 0},
                 {26034, 36353}, {26042, 36361}, {26043, 0}, {26053, 34082},
                 {26055, 34082}, {26057, 34320}, {0, 0},     {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(ReportTypeToCommand(c.type), c.command) << c.type;
    EXPECT_EQ(OnOpenScreenRequest(1226, 0), 520);
    EXPECT_EQ(OnOpenScreenRequest(1230, 0), 0x56414B4F);
    EXPECT_EQ(OnOpenScreenRequest(1231, 0), 0x20002);
}

} // namespace
