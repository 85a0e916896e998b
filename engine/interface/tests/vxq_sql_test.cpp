// The SQL Server and Oracle texts of a description set: long forms (set of
// version 0x60000), short forms (0x40000), format words, missing texts.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "sqltest/vxqfake.h"
#include "vodex/intf/vxq.h"

using namespace sqltest;

namespace {

const short SET_LONG = SetOf(0x60000), SET_SHORT = SetOf(0x40000), SET_NOTEXTS = SetOf(0x20003);
constexpr long CIAL = 0x4349414C, CPTA = 0x43505441, TEST = 0x54455354;

class VxqSql : public VXQFIXTURE {
protected:
    char text[VodexCore::VXQ_SQLTEXTLEN];
    char name[VodexCore::VXQ_NAMELEN];
    void Reset()
    {
        std::strcpy(text, "unchanged");
        std::strcpy(name, "unchanged");
    }
};

} // namespace

TEST_F(VxqSql, SqlServerMessagesAndVersion)
{
    HINSTANCE m = Self();
    long version = -1, number = -1;
    short count = -1;
    EXPECT_EQ(VXQ_ResGetSqlVers(m, SET_LONG, &version), 0);
    EXPECT_EQ(version, 0x70000);
    EXPECT_EQ(VXQ_ResGetSqlNbMsg(m, SET_LONG, &count), 0);
    EXPECT_EQ(count, 2);
    Reset();
    EXPECT_EQ(VXQ_ResGetSqlMsg(m, SET_LONG, 0, &number, text), 0);
    EXPECT_EQ(number, 2003);
    EXPECT_STREQ(text, "Le repr\xE9sentant n'existe pas !");
    EXPECT_EQ(VXQ_ResGetSqlMsg(m, SET_LONG, 1, &number, text), 0);
    EXPECT_EQ(number, 2026);
    EXPECT_STREQ(text, "La famille est utilis\xE9"
                       "e !");
    // n equal to the count: result 1, outputs unchanged.
    Reset();
    number = -1;
    EXPECT_EQ(VXQ_ResGetSqlMsg(m, SET_LONG, 2, &number, text), 1);
    EXPECT_EQ(VXQ_ResGetSqlMsg(m, SET_LONG, -1, &number, text), 1);
    EXPECT_EQ(number, -1);
    EXPECT_STREQ(text, "unchanged");

    // Short forms of a middle version.
    EXPECT_EQ(VXQ_ResGetSqlVers(m, SET_SHORT, &version), 0);
    EXPECT_EQ(version, 0x60000);
    EXPECT_EQ(VXQ_ResGetSqlNbMsg(m, SET_SHORT, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(VXQ_ResGetSqlMsg(m, SET_SHORT, 0, &number, text), 0);
    EXPECT_EQ(number, 2003);
}

TEST_F(VxqSql, SqlServerTriggers)
{
    HINSTANCE m = Self();
    // File 0 has no insert trigger.
    Reset();
    EXPECT_EQ(VXQ_ResGetSqlTrigInsert(m, SET_LONG, 0, text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(VXQ_ResGetSqlTrigUpdate(m, SET_LONG, 0, text), 0);
    EXPECT_EQ(std::string(text).rfind("\t\tSET NOCOUNT ON\n", 0), 0u);
    EXPECT_NE(std::strstr(text, "Raiserror(82026,11,1) WITH SETERROR"), nullptr);
    EXPECT_EQ(VXQ_ResGetSqlTrigDelete(m, SET_LONG, 0, text), 0);
    EXPECT_STREQ(text, "SET NOCOUNT ON");
    EXPECT_EQ(VXQ_ResGetSqlTrigInsert(m, SET_LONG, 1, text), 0);
    EXPECT_STREQ(text, "SET NOCOUNT ON\nSELECT dbo.VX_FntStr('')");
    // A file outside the table is refused; so is a text longer than the buffer.
    Reset();
    EXPECT_EQ(VXQ_ResGetSqlTrigUpdate(m, SET_LONG, 2, text), -2426);
    EXPECT_EQ(VXQ_ResGetSqlTrigUpdate(m, SET_LONG, -1, text), -2426);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(VXQ_ResGetSqlTrigDelete(m, SET_LONG, 1, text), -2415);
    EXPECT_STREQ(text, "");

    EXPECT_EQ(VXQ_ResGetSqlTrigDelete(m, SET_SHORT, 1, text), 0);
    EXPECT_STREQ(text, "DELETE FROM F_LIGNE");
    EXPECT_EQ(VXQ_ResGetSqlTrigInsert(m, SET_SHORT, 1, text), 1);
}

TEST_F(VxqSql, SqlServerConstraints)
{
    HINSTANCE m = Self();
    short file = -1;
    long base = -1, value = -1;
    Reset();
    EXPECT_EQ(VXQ_ResGetSqlContrainteUnique(m, SET_LONG, 0, &file, name, text), 0);
    EXPECT_EQ(file, 1);
    EXPECT_STREQ(name, "AR_Ref");
    EXPECT_STREQ(text, "UNIQUE(AR_Ref)");
    EXPECT_EQ(VXQ_ResGetSqlContrainteUnique(m, SET_LONG, 1, &file, name, text), 0);
    EXPECT_EQ(file, 0);
    EXPECT_STREQ(text, "UNIQUE(FA_CodeFamille)");
    EXPECT_EQ(VXQ_ResGetSqlContrainteUnique(m, SET_LONG, 2, &file, name, text), 1);

    EXPECT_EQ(VXQ_ResGetSqlContrainteForeign(m, SET_LONG, 0, &file, &base, &value, name, text), 0);
    EXPECT_EQ(file, 1);
    EXPECT_EQ(base, TEST);
    EXPECT_EQ(value, 0);
    EXPECT_STREQ(name, "vxAR_Famille");
    EXPECT_STREQ(text, "FOREIGN KEY(vxAR_Famille) REFERENCES F_FAMILLE(FA_CodeFamille)");
    EXPECT_EQ(VXQ_ResGetSqlContrainteForeign(m, SET_LONG, 1, &file, &base, &value, name, text), 0);
    EXPECT_EQ(base, CPTA);
    EXPECT_EQ(value, 0xC0000);
    file = -1;
    EXPECT_EQ(VXQ_ResGetSqlContrainteForeign(m, SET_LONG, 2, &file, &base, &value, name, text), 1);
    EXPECT_EQ(file, -1);

    // 16-byte entries (format 0x10000) carry no value.
    EXPECT_EQ(VXQ_ResGetSqlContrainteForeign(m, SET_SHORT, 0, &file, &base, &value, name, text), 0);
    EXPECT_EQ(base, CPTA);
    EXPECT_EQ(value, 0);
}

TEST_F(VxqSql, OracleTexts)
{
    HINSTANCE m = Self();
    long version = -1, number = -1, base = -1, value = -1;
    short count = -1, file = -1;
    EXPECT_EQ(VXQ_ResGetOracleVers(m, SET_LONG, &version), 0);
    EXPECT_EQ(version, 0x10000);
    EXPECT_EQ(VXQ_ResGetOracleNbMsg(m, SET_LONG, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(VXQ_ResGetOracleMsg(m, SET_LONG, 0, &number, text), 0);
    EXPECT_EQ(number, 100);
    EXPECT_STREQ(text, "Famille inconnue");

    // File 1 has delete-for-each-row bodies in three entries, one per base kind.
    const long kinds[] = {TEST, CIAL, CPTA};
    for (short n = 0; n < 3; n++) {
        EXPECT_EQ(VXQ_ResGetOracleTrigDeleteEach(m, SET_LONG, 1, n, &base, text), 0);
        EXPECT_EQ(base, kinds[n]);
    }
    EXPECT_STREQ(text, "BEGIN DELETE FROM F_ECRITURE; END;");
    base = -1;
    Reset();
    EXPECT_EQ(VXQ_ResGetOracleTrigDeleteEach(m, SET_LONG, 1, 3, &base, text), 1);
    EXPECT_EQ(base, -1);
    EXPECT_STREQ(text, "unchanged");
    // Entries without a body for the event do not count.
    EXPECT_EQ(VXQ_ResGetOracleTrigInsertBefore(m, SET_LONG, 1, 1, &base, text), 0);
    EXPECT_EQ(base, CPTA);
    EXPECT_EQ(VXQ_ResGetOracleTrigInsertBefore(m, SET_LONG, 1, 2, &base, text), 1);
    EXPECT_EQ(VXQ_ResGetOracleTrigUpdateAfter(m, SET_LONG, 0, 0, &base, text), 0);
    EXPECT_STREQ(text, "BEGIN :new.FA_Intitule := :old.FA_Intitule; END;");
    EXPECT_EQ(VXQ_ResGetOracleTrigUpdateEach(m, SET_LONG, 0, 0, &base, text), 1);

    EXPECT_EQ(VXQ_ResGetOracleContrainteUnique(m, SET_LONG, 0, &file, name, text), 0);
    EXPECT_STREQ(text, "UNIQUE (AR_Ref)");
    EXPECT_EQ(VXQ_ResGetOracleContrainteForeign(m, SET_LONG, 0, &file, &base, &value, name, text), 0);
    EXPECT_EQ(base, CPTA);
    EXPECT_EQ(value, 0); // format 0x10000: no value

    // Short form.
    EXPECT_EQ(VXQ_ResGetOracleVers(m, SET_SHORT, &version), 0);
    EXPECT_EQ(version, 0x20000);
    EXPECT_EQ(VXQ_ResGetOracleTrigInsertEach(m, SET_SHORT, 0, 0, &base, text), 0);
    EXPECT_EQ(base, TEST);
    EXPECT_EQ(VXQ_ResGetOracleMsg(m, SET_SHORT, 0, &number, text), 0);
    EXPECT_EQ(VXQ_ResGetOracleContrainteUnique(m, SET_SHORT, 0, &file, name, text), -2000);
}

TEST_F(VxqSql, FormatWordsAndMissingTexts)
{
    HINSTANCE m = Self();
    long version = -1;
    short count = -1, file = -1;
    // A message resource of format 0x10000 in a later version holds no message.
    EXPECT_EQ(VXQ_ResGetSqlNbMsg(m, SET_BADFORMAT, &count), 0);
    EXPECT_EQ(count, 0);
    // A trigger resource of another format word is refused, the output set to 0 first.
    EXPECT_EQ(VXQ_ResGetSqlVers(m, SET_BADFORMAT, &version), -2001);
    EXPECT_EQ(version, 0);
    Reset();
    EXPECT_EQ(VXQ_ResGetSqlTrigInsert(m, SET_BADFORMAT, 0, text), -2001);
    EXPECT_STREQ(text, "unchanged");
    // A constraint resource of another format word holds no constraint.
    EXPECT_EQ(VXQ_ResGetOracleContrainteUnique(m, SET_BADFORMAT, 0, &file, name, text), 1);
    // No Oracle messages in that set, no texts at all in another.
    EXPECT_EQ(VXQ_ResGetOracleNbMsg(m, SET_BADFORMAT, &count), -2000);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(VXQ_ResGetSqlNbMsg(m, SET_NOTEXTS, &count), -2000);
    EXPECT_EQ(VXQ_ResGetOracleTrigDeleteEach(m, SET_NOTEXTS, 0, 0, &version, text), -2000);
    EXPECT_EQ(VXQ_ResGetSqlContrainteUnique(m, SET_NOTEXTS, 0, &file, name, text), -2000);

    // Without a started engine the version of the set cannot be taken;
    // constraints do not need it.
    access.intfVersion = 0;
    EXPECT_EQ(VXQ_ResGetSqlNbMsg(m, SET_LONG, &count), -2001);
    EXPECT_EQ(VXQ_ResGetSqlContrainteUnique(m, SET_LONG, 0, &file, name, text), 0);
}
