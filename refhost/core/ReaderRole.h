#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace RefHost {

// The PostgreSQL login role through which the module reads a standard: CONNECT on the
// database, USAGE on the schema of the standard's tables and SELECT on those tables, nothing
// else. The statements of the module carry spreadsheet cells as SQL text, and the server runs
// every statement of such a text, so only the rights of the login role keep a cell from
// writing; the standard loader sets this role up, and the module connects as it.
class ReaderRole final
{
public:
    struct Result
    {
        bool created = false; // the role did not exist before
        QStringList changes;  // what was created, granted or revoked, for the user to read
        QStringList tables;   // the tables it may read, as PostgreSQL names them
        QString error;        // empty on success
    };

    // "kvinsertauto_reader", the role of load-standard when no other is named.
    static QString defaultName();
    // A plain lower-case name: a letter or "_", then letters, digits and "_", at most 63
    // characters. It is written the same in SQL and as the user of a URL.
    static bool isValidName(const QString& name);

    // Creates the role `name` when it does not exist, or brings an existing one to exactly the
    // rights above on the standard's `tables` (unquoted names resolved through the search path).
    // Runs inside the caller's open transaction, which it leaves open: a failure is the caller's
    // to roll back. Loads that run at the same time wait for each other here (an advisory lock
    // of the database), and one that finds the role just created by another uses it. An
    // existing role that may do more than it can take away (superuser, a member of another role,
    // owner of a table) is refused. PUBLIC loses TEMPORARY on the database and CREATE on the
    // schema where it has them: a role cannot be denied what PUBLIC is given.
    static Result setUp(const QSqlDatabase& db, const QString& name, const QStringList& tables);

    // `url` (postgresql://user[:password]@host...) with `role` as its user and no password.
    static QString connectionUrl(const QString& url, const QString& role);
};

} // namespace RefHost
