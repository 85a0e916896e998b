// Bases as each older generation of the back-end left them, made from a base
// of this one by undoing, in reverse order, what the upgrade of that
// generation changes: refused outside the maintenance mode, brought up to
// date in it with every record kept.
#include <ostream>
#include <sstream>
#include <string>

#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

// What an older generation lacked or held otherwise, one undo per step of
// the upgrade. System steps first, then the tables'.
struct UNDO {
    const char* step;
    const char* sql;
};

const UNDO kUndos[] = {
    // The base row's columns of the later generations.
    {"A1", "ALTER TABLE vxSysTable DROP COLUMN VX_TrigVersion, DROP COLUMN VX_Replication, "
           "DROP COLUMN VX_LocalGUID"},
    {"A2", "ALTER TABLE vxSysTable DROP COLUMN VX_Replication, DROP COLUMN VX_LocalGUID"},
    {"A3", "ALTER TABLE vxSysTable DROP COLUMN VX_LocalGUID"},
    {"B", "ALTER TABLE vxUserSession DROP COLUMN VX_Creator"},
    // One of the system procedures the generation did not have.
    {"C", "DROP FUNCTION VX_MaintenanceIndex"},
    {"E", "DROP TABLE vxSysLink"},
    {"F1", "DROP TABLE vxSysLibre"},
    {"F2", "ALTER TABLE vxSysLibre DROP COLUMN VX_Flag, DROP COLUMN VX_Formule, DROP COLUMN VX_Creator"},
    {"G", "DROP TABLE vxSysSite, vxSysAbonnement, vxSysLogRecord"},
    // The engine triggers of an older generation are not this one's.
    {"triggers",
     "DO $$ DECLARE r record; BEGIN FOR r IN SELECT t.tgname, c.relname FROM pg_trigger t "
     "JOIN pg_class c ON c.oid = t.tgrelid WHERE NOT t.tgisinternal AND t.tgname ILIKE 'tg\\_vx%' "
     "LOOP EXECUTE format('DROP TRIGGER %I ON %I', r.tgname, r.relname); END LOOP; END $$"},
    // Companions of texts kept by hand: stale values in ordinary columns.
    {"K", "DO $$ DECLARE r record; BEGIN FOR r IN SELECT table_name, column_name FROM "
          "information_schema.columns WHERE table_schema = current_schema() AND is_generated = 'ALWAYS' "
          "AND table_name IN ('f_client', 'f_ligne') LOOP "
          "EXECUTE format('ALTER TABLE %I ALTER COLUMN %I DROP EXPRESSION', r.table_name, r.column_name); "
          "EXECUTE format('UPDATE %I SET %I = NULL', r.table_name, r.column_name); END LOOP; END $$"},
    // An index of another form under a described name, a constraint missing.
    {"X", "DROP INDEX ICL_NUM; CREATE INDEX ICL_NUM ON F_CLIENT (CL_Intitule); "
          "ALTER TABLE F_CLIENT DROP CONSTRAINT UKA_F_CLIENT_CL_Intitule"},
    // Six-digit times.
    {"T", "ALTER TABLE F_LIGNE ALTER COLUMN LI_Heure TYPE char(6) USING substr(LI_Heure, 4)"},
    // Vracs numbered without a key: marks of no order, a record twice (the
    // later copy to go), a one-record vrac's two rows both kept.
    {"R", "ALTER TABLE P_TAUX DROP CONSTRAINT PK_VXMARQ_P_TAUX; "
          "INSERT INTO P_TAUX (vxMarq, vxIndice, TX_Taux) VALUES (50, 1, 9); "
          "ALTER TABLE P_SOCIETE DROP CONSTRAINT PK_VXMARQ_P_SOCIETE; "
          "INSERT INTO P_SOCIETE (vxMarq, SO_Raison, SO_Devise) VALUES (46, 'Autre', 2)"},
    {"N", "UPDATE F_LIGNE SET vxReplication = NULL WHERE LI_Num = 2"},
    {"Q", "ALTER TABLE F_CLIENT DROP COLUMN vxFlag CASCADE; ALTER TABLE F_LIGNE DROP COLUMN vxFlag CASCADE"},
    {"P", "ALTER TABLE F_CLIENT DROP COLUMN vxCreateur, DROP COLUMN vxModification, "
          "DROP COLUMN vxReplication, DROP COLUMN vxFlag CASCADE; "
          "ALTER TABLE F_LIGNE DROP COLUMN vxCreateur, DROP COLUMN vxModification, "
          "DROP COLUMN vxReplication, DROP COLUMN vxFlag CASCADE"},
};

struct GENERATION {
    const char* name;
    int32_t version; // of the base's row
    int32_t system;  // of the procedures (VX_Version)
    // The steps undone, in this order (the upgrade's own, reversed).
    const char* steps;
    bool stampsAdded; // the four stamps of a file row came with the upgrade
    bool renumbered;  // vrac rows numbered again
    bool freeFields;  // the user's own columns become free fields
};

// clang-format off
const GENERATION kGenerations[] = {
    {"g10000", 0x10000, 0x10000, "triggers K X T R P A1 B C E F1 G", true, true, true},
    // Its free-field and replication tables there already, of their time.
    {"g10000_tables_kept", 0x10000, 0x10000, "triggers K X T R P A1 B C E F2", true, true, true},
    {"g10001", 0x10001, 0x10001, "triggers K X T R P A2 B C E F1 G", true, true, true},
    {"g10002", 0x10002, 0x10002, "triggers K X T R N Q A3 B C F2 G", false, true, false},
    {"g20000", 0x20000, 0x20000, "triggers R T N Q X A3 C F2 G", false, true, false},
    {"g30000", 0x30000, 0x30000, "triggers T N X", false, false, false},
    // Beside a base of another type that brought the procedures up already.
    {"g20000_procedures_current", 0x20000, 0x30001, "triggers R T N Q X", false, true, false},
};
// clang-format on

bool Undoes(const GENERATION& g, const std::string& step)
{
    return (" " + std::string(g.steps) + " ").find(" " + step + " ") != std::string::npos;
}

void PrintTo(const GENERATION& g, std::ostream* os)
{
    *os << g.name;
}

class SqlOldGeneration : public SqlBaseTest, public ::testing::WithParamInterface<GENERATION> {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        {
            SQLBASE made;
            ASSERT_EQ(made.Create(m_path, 0), 0);
        }
        Exec("INSERT INTO F_CLIENT (CL_Num, CL_Intitule, CL_Compte, CL_Piece, CL_Rang) VALUES "
             "('A1', 'Premier', '411A', 'A0012', 1), ('B2', 'Second', '411B', 'A0034', 2)");
        Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num, LI_Heure) VALUES ('A1', 1, '000123456'), "
             "('B2', 2, '000000007'), ('B2', 3, NULL)");
        Exec("INSERT INTO P_TAUX (vxMarq, vxIndice, TX_Taux) VALUES (41, 0, 1.5), (42, 1, 2.5)");
        Exec("INSERT INTO P_SOCIETE (vxMarq, SO_Raison, SO_Devise) VALUES (45, 'Société', 1)");
        // Another base's row, and the user's own columns: a text, one of a
        // type without engine form, one of the engine's names in capitals.
        Exec("INSERT INTO vxSysTable (VX_VodexVersion, VX_Type) VALUES (1, 'OTHR')");
        Exec("ALTER TABLE F_LIGNE ADD COLUMN Remarque varchar(30), ADD COLUMN Prix money, "
             "ADD COLUMN \"VXFLAG\" smallint");
        Exec("UPDATE F_LIGNE SET Remarque = 'note ' || LI_Num, Prix = LI_Num, \"VXFLAG\" = 7");
        m_records = Records();
        m_companions = Companions();
        m_engineTriggers = EngineTriggers();
        m_libre = Oid("vxSysLibre");
        m_site = Oid("vxSysSite");
    }

    // A base of this generation brought back to the given one.
    void MakeOlder(const GENERATION& g)
    {
        std::istringstream steps(g.steps);
        for (std::string step; steps >> step;) {
            const UNDO* undo = nullptr;
            for (const UNDO& u : kUndos)
                if (step == u.step) undo = &u;
            ASSERT_NE(undo, nullptr) << step;
            Exec(undo->sql);
        }
        Exec(("UPDATE vxSysTable SET VX_Version = " + std::to_string(g.version) + " WHERE VX_Type = 'SQLT'")
                 .c_str());
        Exec(("CREATE OR REPLACE FUNCTION VX_Version(OUT lVers integer) LANGUAGE sql AS $$ SELECT " +
              std::to_string(g.system) + " $$")
                 .c_str());
    }

    // Every value of the files' records (the vracs' are looked at apart).
    std::string Records()
    {
        return Scalar(
                   "SELECT string_agg(CL_Num || ':' || CL_Intitule || ':' || CL_Compte || ':' || CL_Piece || "
                   "':' || CL_Rang, ' ' ORDER BY CL_Num) FROM F_CLIENT") +
               "|" +
               Scalar(
                   "SELECT string_agg(LI_Num || ':' || LI_Client || ':' || coalesce(Remarque, '-') || ':' || "
                   "Prix::numeric || ':' || \"VXFLAG\", ' ' ORDER BY LI_Num) FROM F_LIGNE");
    }
    // The companions of the texts, each named with its values.
    std::string Companions()
    {
        std::string all;
        for (const char* t : {"f_client", "f_ligne"}) {
            const std::string columns = Scalar(
                ("SELECT string_agg(column_name, ',' ORDER BY column_name) FROM information_schema.columns "
                 "WHERE table_schema = current_schema() AND is_generated = 'ALWAYS' AND table_name = '" +
                 std::string(t) + "'")
                    .c_str());
            all += std::string(t) + "(" + columns + ")";
            size_t at = 0;
            while (at < columns.size()) {
                size_t end = columns.find(',', at);
                if (end == std::string::npos) end = columns.size();
                const std::string c = columns.substr(at, end - at);
                all += " " + c + "=" +
                       Scalar(("SELECT string_agg(coalesce(encode(" + c +
                               ", 'hex'), 'null'), ',' ORDER BY vxMarq) "
                               "FROM " +
                               t)
                                  .c_str());
                at = end + 1;
            }
        }
        return all;
    }
    std::string EngineTriggers()
    {
        return Scalar("SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal AND tgname ILIKE 'tg\\_vx%'");
    }

    // The identity of a table: another after it was made again.
    std::string Oid(const char* table)
    {
        return Scalar(("SELECT coalesce(to_regclass('" + std::string(table) + "')::oid::text, '-')").c_str());
    }

    std::string m_records, m_companions, m_engineTriggers, m_libre, m_site;
};

TEST_P(SqlOldGeneration, IsRefusedOutsideMaintenanceAndBroughtUpToDateInIt)
{
    const GENERATION& g = GetParam();
    MakeOlder(g);
    const std::string older = Records();
    {
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, 0), VXERR_SQLNOTUPTODATE);
    }
    EXPECT_EQ(Records(), older) << "a refused open changes nothing";
    {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, 5), 0) << (b.errors.empty() ? "" : b.errors.front());
        EXPECT_EQ(b.vx->ValidateSqlSysSchema(), 1);
        for (short f = 0; f < 2; ++f) EXPECT_EQ(b.vx->ValidateSqlFileSchema(f), 1) << "file " << f;
        for (short v = 0; v < 2; ++v) EXPECT_EQ(b.vx->ValidateSqlVracSchema(v), 1) << "vrac " << v;
        EXPECT_EQ(b.Ferme(), 0);
    }
    EXPECT_EQ(Scalar("SELECT lVers FROM VX_Version()"), "196609");
    EXPECT_EQ(Scalar("SELECT VX_Version || ':' || VX_TrigVersion FROM vxSysTable WHERE VX_Type = 'SQLT'"),
              "196609:65536");

    // Every record intact, the companions computed as this generation does.
    EXPECT_EQ(Records(), m_records);
    EXPECT_EQ(Companions(), m_companions);
    EXPECT_EQ(EngineTriggers(), m_engineTriggers);

    // Tables there already are kept as they are.
    if (!Undoes(g, "F1")) {
        EXPECT_EQ(Oid("vxSysLibre"), m_libre);
    }
    if (!Undoes(g, "G")) {
        EXPECT_EQ(Oid("vxSysSite"), m_site);
    }

    // A new GUID per base row.
    EXPECT_EQ(Scalar("SELECT count(DISTINCT VX_LocalGUID) || '/' || count(*) FROM vxSysTable"), "2/2");
    // Times of nine digits, every stamp written in every row.
    EXPECT_EQ(
        Scalar("SELECT string_agg(LI_Num || ':' || coalesce(LI_Heure, '-') || ':' || vxReplication, ' ' "
               "ORDER BY LI_Num) FROM F_LIGNE"),
        "1:000123456:0 2:000000007:0 3:-:0");
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM (SELECT vxCreateur, vxModification, vxReplication, vxFlag FROM "
               "F_CLIENT UNION ALL SELECT vxCreateur, vxModification, vxReplication, vxFlag FROM F_LIGNE) "
               "s WHERE vxCreateur IS NULL OR vxModification IS NULL OR vxReplication IS NULL OR "
               "vxFlag IS NULL"),
        "0");
    if (g.stampsAdded) {
        EXPECT_EQ(Scalar("SELECT string_agg(DISTINCT vxCreateur || vxFlag, ' ') FROM F_LIGNE"), "CSQL0");
    }

    // The index made again in its described form, the constraint back.
    EXPECT_EQ(Scalar("SELECT indisunique::int FROM pg_index WHERE indexrelid = 'icl_num'::regclass"), "1");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_constraint WHERE conname = 'uka_f_client_cl_intitule'"), "1");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_proc WHERE proname = 'vx_maintenanceindex'"), "1");

    // Vracs: one row per record, the lowest mark kept, numbered from 1; a
    // generation that numbered them already keeps its marks.
    const std::string rates =
        Scalar("SELECT string_agg(vxMarq || '=' || vxIndice || ':' || TX_Taux::float8, ' ' ORDER BY vxMarq) "
               "FROM P_TAUX");
    const std::string company =
        Scalar("SELECT string_agg(vxMarq || '=' || SO_Raison, ' ' ORDER BY vxMarq) FROM P_SOCIETE");
    if (g.renumbered) {
        EXPECT_EQ(rates, "1=0:1.5 2=1:2.5");
        EXPECT_EQ(company, "1=Société 2=Autre");
    } else {
        EXPECT_EQ(rates, "41=0:1.5 42=1:2.5");
        EXPECT_EQ(company, "45=Société");
    }

    // The user's text becomes a free field of type 9 and length 31; money
    // has no engine form, and VXFLAG is the engine's name whatever its case.
    EXPECT_EQ(
        Scalar("SELECT coalesce(string_agg(lower(VX_File) || '.' || VX_Name || ':' || VX_Type || ':' || "
               "VX_Len, ' '), '') FROM vxSysLibre"),
        g.freeFields ? "f_ligne.remarque:9:31" : "");

    // A line written now gets its stamps from the server.
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('A1', 4)");
    EXPECT_EQ(Scalar("SELECT vxCreateur || vxFlag FROM F_LIGNE WHERE LI_Num = 4"), "CSQL0");
    SQLBASE b;
    EXPECT_EQ(b.Open(m_path, 0), 0) << "a later open in any mode accepts the base";
    EXPECT_EQ(b.Ferme(), 0);
}

INSTANTIATE_TEST_SUITE_P(Generations, SqlOldGeneration, ::testing::ValuesIn(kGenerations),
                         [](const ::testing::TestParamInfo<GENERATION>& info) { return info.param.name; });

} // namespace
