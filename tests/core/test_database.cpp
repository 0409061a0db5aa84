// Connection layer: binding keeps value kinds, transactions roll back unless committed and nest as savepoints.
#include "db/database.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Database, BindsValuesAndRollsBackUncommittedTransactions)
{
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath("t.db"), OpenMode::Create);
    ASSERT_TRUE(db) << db.errorText().toStdString();
    // The columns have no declared type, so SQLite applies no conversion and typeof reports the
    // kind that was bound.
    ASSERT_TRUE(db->exec("CREATE TABLE t (a, b, c, d)"));
    {
        auto ins = db->prepare("INSERT INTO t VALUES (?, ?, ?, ?)");
        ASSERT_TRUE(ins);
        // Bind positions start at 1, while the column reads below start at 0. The null QString has
        // to arrive as SQL NULL, and the quote in x'y must survive unchanged.
        ins->bind(1, qint64(7)).bind(2, 2.5).bind(3, QStringLiteral("x'y")).bind(4, QString());
        ASSERT_TRUE(ins->exec());
    }
    {
        // Leaving the block without commit rolls the insert back, so one row remains.
        Transaction tx(*db);
        ASSERT_TRUE(db->exec("INSERT INTO t VALUES (1, 1, 1, 1)"));
    }
    auto count = db->scalar("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->toLongLong(), 1);

    auto sel = db->prepare("SELECT typeof(a), typeof(b), c, d IS NULL FROM t");
    ASSERT_TRUE(sel);
    ASSERT_TRUE(sel->step());
    EXPECT_EQ(sel->columnText(0), "integer");
    EXPECT_EQ(sel->columnText(1), "real");
    EXPECT_EQ(sel->columnText(2), "x'y");
    EXPECT_EQ(sel->columnInt(3), 1);
    EXPECT_EQ(db->columnNames("t"), QStringList({"a", "b", "c", "d"}));
}

// A transaction begun inside another is a savepoint of it: its rollback undoes only its own writes, its
// commit keeps them for the outer transaction to commit or roll back.
TEST(Database, NestedTransactionsAreSavepoints)
{
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath("t.db"), OpenMode::Create);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("CREATE TABLE t (a)"));
    // The count uses the same connection, so it sees writes that outer hasn't committed yet.
    auto count = [&] { return db->scalar("SELECT COUNT(*) FROM t")->toLongLong(); };
    {
        Transaction outer(*db, Transaction::Kind::Immediate);
        ASSERT_TRUE(outer.begin());
        ASSERT_TRUE(db->exec("INSERT INTO t VALUES (1)"));
        {
            Transaction inner(*db);
            ASSERT_TRUE(inner.begin());
            ASSERT_TRUE(db->exec("INSERT INTO t VALUES (2)"));
        }
        EXPECT_EQ(count(), 1);
        {
            // SQLite refuses a BEGIN inside an open transaction and savepoints have no immediate
            // form, so a nested Immediate still has to work as a plain savepoint.
            Transaction inner(*db, Transaction::Kind::Immediate);
            ASSERT_TRUE(db->exec("INSERT INTO t VALUES (3)"));
            ASSERT_TRUE(inner.commit());
        }
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(count(), 2);
    {
        // Locals are destroyed in reverse order, so inner ends before outer. Its commit doesn't
        // save row 4, because outer is left uncommitted, and the count stays at 2.
        Transaction outer(*db);
        Transaction inner(*db);
        ASSERT_TRUE(db->exec("INSERT INTO t VALUES (4)"));
        ASSERT_TRUE(inner.commit());
    }
    EXPECT_EQ(count(), 2);
}

TEST(Database, ReportsErrorsAsText)
{
    QTemporaryDir dir;
    EXPECT_FALSE(Database::open(dir.filePath("missing.db"), OpenMode::ReadOnly));
    auto db = Database::open(dir.filePath("t.db"), OpenMode::Create);
    ASSERT_TRUE(db);
    auto bad = db->prepare("SELEC nonsense");
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.errorText().contains("syntax error"));

    // A folder named like a database is said to be one, never "disk I/O error", in every mode.
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.db"));
    for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::Create}) {
        auto folder = Database::open(dir.filePath("x.db"), mode);
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.errorText(), dir.filePath("x.db") + " is a folder, not a database file");
    }
}
