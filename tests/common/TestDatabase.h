#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A real database for tests, created from SQL text: an SQLite file, or a fresh schema on a
// PostgreSQL server (the throw-away server of scripts/pg-throwaway.sh exports its address as
// KV_TEST_PGURL). The connection is removed, and the PostgreSQL schema dropped, on destruction.
class TestDatabase
{
public:
    enum class Kind { SQLite, PostgreSQL };

    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The PostgreSQL address the tests may use, empty when there is none.
    static QString postgresUrl();

    bool openSqlite(const QString& filePath);
    // `url` is postgresql://user[:password]@host[:port]/database.
    bool openPostgres(const QString& url);
    void close();

    // Runs every statement of `sqlText` (separated by ";" outside quotes and "--" comments).
    bool exec(const QString& sqlText);

    bool isOpen() const { return m_open; }
    Kind kind() const { return m_kind; }
    QString connectionName() const { return m_connection; }
    QSqlDatabase database() const;
    // What went wrong last, naming the statement.
    QString errorText() const { return m_error; }

    static QStringList splitStatements(const QString& sqlText);

private:
    bool fail(const QString& error);

    QString m_connection;
    QString m_schema;
    Kind m_kind = Kind::SQLite;
    bool m_open = false;
    QString m_error;
};
