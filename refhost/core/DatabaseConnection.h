#pragma once

#include "SqliteReadGuard.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace RefHost {

// A read-only connection to a standard's database: an SQLite file, or a PostgreSQL database
// named by a URL "postgresql://user[:password]@host[:port]/database[?name=value&...]", whose
// query items are libpq connection parameters ("host" may name a socket folder; "options" is
// added to the server options, e.g. options=-csearch_path%3Dmyschema). Each connection has a
// name of its own and is removed from Qt's connection list when the object goes.
class DatabaseConnection
{
public:
    struct Opened
    {
        std::unique_ptr<DatabaseConnection> connection;
        QString error; // names the database and the problem
    };

    // Opens the database read-only. SQLite: the file must exist and be an SQLite database; it
    // is opened with QSQLITE_OPEN_READONLY, "PRAGMA query_only" and a larger page cache and
    // memory map, and an authorizer (SqliteReadGuard) lets statements read the standard's
    // tables and nothing else. PostgreSQL: the login role must not be able to write (the
    // server runs every statement of a text, so the role is what keeps a text from writing):
    // a role that may do more than read the standard's tables (PostgresRolePrivileges) is
    // refused with a message that names it and points to the read-only role of load-standard;
    // every transaction of the session is read-only as well (default_transaction_read_only=on),
    // which is checked after the connection is made.
    static Opened open(const QString& spec);
    static bool isPostgresUrl(const QString& spec);

    // Adds a QPSQL connection named `name` for the PostgreSQL URL `spec`
    // (postgresql://user:password@host:port/database?libpq-option=value...; a "host" option is
    // taken as the host), not opened yet. `serverOptions` ("-c name=value ...") go to the
    // server before any "options" of the URL. `description` is set to the URL without its
    // password. Answers the problem, naming the URL, or empty; nothing is added on a problem.
    static QString addPostgresDatabase(const QString& spec, const QString& name,
                                       const QString& serverOptions, QString* description);

    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    const QSqlDatabase& database() const { return m_db; }
    bool isPostgres() const { return m_postgres; }
    // The file or the URL without its password, for messages.
    const QString& description() const { return m_description; }

private:
    DatabaseConnection(QSqlDatabase db, QString description, bool postgres,
                       std::unique_ptr<SqliteReadGuard> guard);

    std::unique_ptr<SqliteReadGuard> m_guard; // SQLite: installed on m_db, outlives it
    QSqlDatabase m_db;
    QString m_description;
    bool m_postgres;
};

} // namespace RefHost
