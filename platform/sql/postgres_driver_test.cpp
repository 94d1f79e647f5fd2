// The PostgreSQL driver against a throwaway server: parameters by name,
// values keeping their types, column names as the statement writes them,
// transactions, errors and a connection failure that keeps the password.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "sql/postgres_driver.h"
#include "testing/postgres_cluster.h"

namespace fw {
namespace {

testing::TPostgresCluster& Cluster() {
  static testing::TPostgresCluster cluster;
  return cluster;
}

TEST(PostgresParameters, NamesBecomeNumbersOutsideQuotesCastsAndComments) {
  struct Case {
    const char* sql;
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"SELECT :a, :B, :a", "SELECT $1, $2, $1", {"A", "B"}},
      {"SELECT ':a', \":b\", x::text, :c_1", "SELECT ':a', \":b\", x::text, $1", {"C_1"}},
      {"SELECT 'it''s :a' -- :b\n, :c", "SELECT 'it''s :a' -- :b\n, $1", {"C"}},
      {"SELECT 1", "SELECT 1", {}},
  };
  for (const Case& c : cases) {
    PostgresStatement st = NumberParameters(c.sql);
    EXPECT_EQ(st.Text, c.text) << c.sql;
    EXPECT_EQ(st.Names, c.names) << c.sql;
  }
}

class PostgresDriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { url_ = Cluster().CreateDatabase("driver_test"); }
  void SetUp() override {
    db = OpenPostgresDriver(url_);
    db->Execute("DROP TABLE IF EXISTS T; CREATE TABLE T (K VARCHAR(4) PRIMARY KEY, D DOUBLE PRECISION, N BIGINT)");
  }
  std::unique_ptr<SqlDriver> db;
  static std::string url_;
};
std::string PostgresDriverTest::url_;

TEST_F(PostgresDriverTest, ValuesKeepTheirTypesAndColumnsTheirWrittenNames) {
  db->Execute("INSERT INTO T VALUES (:k, :d, :n)", {{"k", std::string("ação")}, {"d", 45356.75}, {"n", int64_t{7}}});
  db->Execute("INSERT INTO T VALUES (:k, :d, :n)", {{"k", std::string("nulo")}, {"d", SqlValue{}}});  // :n not given
  SqlResult r = db->Query("SELECT K AS SgUnidPai, D, N, COUNT(*) OVER () AS Total FROM T WHERE K <> :x ORDER BY K",
                          {{"X", std::string("-")}});
  ASSERT_EQ(r.Columns.size(), 4u);
  EXPECT_EQ(r.Columns[0].Name, "SgUnidPai");
  EXPECT_EQ(r.Columns[1].Name, "D");
  EXPECT_EQ(r.Columns[1].DeclaredType, "REAL");
  ASSERT_EQ(r.Rows.size(), 2u);
  EXPECT_EQ(r.Rows[0][0], SqlValue(std::string("ação")));
  EXPECT_EQ(r.Rows[0][1], SqlValue(45356.75));
  EXPECT_EQ(r.Rows[0][2], SqlValue(int64_t{7}));
  EXPECT_EQ(r.Rows[1][1], SqlValue{});
  EXPECT_EQ(r.Rows[1][2], SqlValue{});
  EXPECT_EQ(r.Rows[1][3], SqlValue(int64_t{2}));
}

TEST_F(PostgresDriverTest, TransactionsRowCountsAndErrors) {
  {
    TSqlTransaction tx(*db);
    db->Execute("INSERT INTO T (K) VALUES ('a'), ('b')");
    EXPECT_TRUE(db->InTransaction());
  }  // rolled back
  EXPECT_FALSE(db->InTransaction());
  EXPECT_TRUE(db->Query("SELECT K FROM T", {}).Rows.empty());
  db->Execute("INSERT INTO T (K) VALUES ('a'), ('b')");
  db->Execute("UPDATE T SET N = :n", {{"n", int64_t{1}}});
  EXPECT_EQ(db->RowsAffected(), 2);
  try {
    db->Execute("INSERT INTO T (K) VALUES ('a')");
    FAIL() << "a duplicate key was taken";
  } catch (const EDatabaseBusy&) {
    FAIL() << "a duplicate key is no busy database";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("duplicate key"), std::string::npos) << e.what();
  }
  EXPECT_THROW(db->Query("SELEC 1", {}), EDatabaseError);
}

TEST(PostgresConnection, AFailedConnectionSaysWhyWithoutThePassword) {
  std::string url = "postgresql://postgres:segredo@127.0.0.1:1/x";  // nothing listens on port 1
  try {
    OpenPostgresDriver(url);
    FAIL() << "connected to a closed port";
  } catch (const EDatabaseError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("PostgreSQL"), std::string::npos) << message;
    EXPECT_EQ(message.find("segredo"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace fw
