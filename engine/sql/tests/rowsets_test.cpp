// The schema rowsets a connection opens by kind, against a database holding
// one object of each sort.
#include "pgtest.h"

using namespace sqltest;

namespace {

class Rowsets : public PgTest {
protected:
    // The named columns of every row, "a.b.c" per row, rows joined by ";";
    // only the rows whose column `filter` holds `value` (none: every row).
    std::string Read(int32_t kind, std::initializer_list<const char*> columns, const char* filter = nullptr,
                     const char* value = nullptr)
    {
        CADORECORDSET rs = m_conn.OpenSchema(kind);
        std::string out;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            CADOFIELDS f = rs.GetFields();
            char text[256];
            if (filter) {
                f.GetItemByName(filter).GetText(text, sizeof text);
                if (std::string(text) != value) continue;
            }
            std::string row;
            for (const char* c : columns) {
                f.GetItemByName(c).GetText(text, sizeof text);
                row += (row.empty() ? "" : ".") + std::string(text);
            }
            out += (out.empty() ? "" : ";") + row;
        }
        return out;
    }
};

} // namespace

TEST_F(Rowsets, EachKindListsTheBasesOwnObjects)
{
    Exec("CREATE TABLE F_FAMILLE (FA_Code varchar(10), FA_Sous integer, CONSTRAINT PK_VXMARQ_F_FAMILLE "
         "PRIMARY KEY (FA_Code, FA_Sous))");
    Exec("CREATE TABLE F_ARTICLE (AR_Ref varchar(18) PRIMARY KEY, AR_Famille varchar(10), AR_Sous integer, "
         "AR_Prix double precision, CONSTRAINT FKA_F_ARTICLE_FAM FOREIGN KEY (AR_Famille, AR_Sous) "
         "REFERENCES F_FAMILLE (FA_Code, FA_Sous))");
    Exec("CREATE INDEX IAR_PRIX ON F_ARTICLE (AR_Prix DESC, AR_Ref)");
    Exec("CREATE VIEW V_PRIX AS SELECT AR_Ref FROM F_ARTICLE");
    Exec("CREATE FUNCTION VX_Version() RETURNS integer AS $$ SELECT 196609 $$ LANGUAGE sql");
    Exec("CREATE PROCEDURE VX_Purge() AS $$ SELECT 1 $$ LANGUAGE sql");

    struct {
        int32_t kind;
        std::initializer_list<const char*> columns;
        const char* filter;
        std::string value;
        std::string want;
    } cases[] = {
        {1, {"CATALOG_NAME"}, "CATALOG_NAME", m_db, m_db},
        {12,
         {"INDEX_NAME", "ORDINAL_POSITION", "COLUMN_NAME", "COLLATION"},
         "TABLE_NAME",
         "f_article",
         "f_article_pkey.1.ar_ref.1;iar_prix.1.ar_prix.2;iar_prix.2.ar_ref.1"},
        {16, {"PROCEDURE_NAME", "PROCEDURE_TYPE"}, nullptr, "", "vx_purge.2;vx_version.3"},
        {17, {"SCHEMA_NAME"}, nullptr, "", "public"},
        {20, {"TABLE_NAME", "TABLE_TYPE"}, nullptr, "", "f_article.TABLE;f_famille.TABLE;v_prix.VIEW"},
        {23, {"TABLE_NAME"}, nullptr, "", "v_prix"},
        {27,
         {"FK_NAME", "ORDINAL", "FK_COLUMN_NAME", "PK_TABLE_NAME", "PK_COLUMN_NAME"},
         "FK_TABLE_NAME",
         "f_article",
         "fka_f_article_fam.1.ar_famille.f_famille.fa_code;fka_f_article_fam.2.ar_sous.f_famille.fa_sous"},
        {28,
         {"TABLE_NAME", "ORDINAL", "COLUMN_NAME", "PK_NAME"},
         nullptr,
         "",
         "f_article.1.ar_ref.f_article_pkey;f_famille.1.fa_code.pk_vxmarq_f_famille;"
         "f_famille.2.fa_sous.pk_vxmarq_f_famille"},
    };
    for (const auto& c : cases) {
        std::string got;
        try {
            got = Read(c.kind, c.columns, c.filter, c.value.c_str());
        } catch (const GXCore::FAILINFO& f) {
            got = "<failed " + std::to_string(f.GetErreur()) + ">";
        }
        EXPECT_EQ(got, c.want) << "kind " << c.kind;
    }

    try {
        m_conn.OpenSchema(99);
        ADD_FAILURE() << "a kind the layer does not offer";
    } catch (const GXCore::FAILINFO& f) {
        EXPECT_EQ(static_cast<HRESULT>(f._exception_code()), ADO_E_FEATURENOTAVAILABLE);
    }
    CADOCONNECTION none;
    EXPECT_THROW(none.OpenSchema(20), GXCore::FAILINFO) << "an empty wrapper";
}
