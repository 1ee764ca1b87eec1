/*
 * Splits a register's server URI into the connection text meant for libpq and the program's own
 * schema parameter, and joins the two again. Parsing takes the schema out of the query part, keeps
 * the other parameters in their order, and has pg_sql read what remains. The schema name is judged
 * last, once that reading has reported neither a problem nor a password. Failures come back as
 * text in the result's problem field, so a caller looks there before using the rest.
 */
#include "server_uri.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "pg_sql.h"

namespace velmora {

namespace {

const QString schemeLong = QStringLiteral("postgresql://");
const QString schemeShort = QStringLiteral("postgres://");
const QString schemaParameter = QStringLiteral("schema");

QString decoded(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

// The schema is a plain lower-case name, so that it is the same schema
// when typed unquoted in psql (which folds names to lower case); pg_ names
// are the server's own.
QString schemaProblem(const QString& schema)
{
    // One leading character and up to 62 more make 63, the longest name a standard PostgreSQL
    // build keeps before cutting it short.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (schema.isEmpty())
        return QStringLiteral("It names no schema for the register: add schema= and its name, for example "
                              "postgresql://fleet@db.example.com/velmora?schema=depot2");
    if (!plain.match(schema).hasMatch())
        return QStringLiteral("The schema \"%1\" is not a plain name: lower-case letters, digits and _, starting "
                              "with a letter or _, at most 63 characters.")
            .arg(schema);
    if (schema.startsWith(QLatin1String("pg_")))
        return QStringLiteral("The schema \"%1\" is a name the server keeps for itself (pg_).").arg(schema);
    return QString();
}

}  // namespace

bool isServerUri(const QString& text)
{
    return text.startsWith(schemeLong, Qt::CaseInsensitive) || text.startsWith(schemeShort, Qt::CaseInsensitive);
}

ServerUri parseServerUri(const QString& text)
{
    ServerUri uri;
    // libpq knows the scheme in lower case only.
    const QString& scheme = text.startsWith(schemeLong, Qt::CaseInsensitive) ? schemeLong : schemeShort;
    const QString rest = text.mid(scheme.size());
    const qsizetype mark = rest.indexOf(u'?');
    QStringList kept;
    bool named = false;
    if (mark >= 0) {
        for (const QString& parameter : rest.mid(mark + 1).split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype equals = parameter.indexOf(u'=');
            // Only the name is decoded, and only to compare it: sch%65ma=x counts as the schema
            // too. Other parameters, and those without '=', go on exactly as typed, still
            // percent-encoded.
            if (equals < 0 || decoded(parameter.left(equals)) != schemaParameter) {
                kept.append(parameter);
                continue;
            }
            if (named) {
                uri.problem = QStringLiteral("It gives the schema more than once.");
                return uri;
            }
            named = true;
            uri.schema = decoded(parameter.mid(equals + 1));
        }
    }
    // Without a '?' mark is -1, and left() with a negative length returns the whole text.
    uri.connection = scheme + rest.left(mark);
    if (!kept.isEmpty())
        uri.connection += u'?' + kept.join(u'&');

    const pg_sql::ConnectionText read = pg_sql::readConnectionText(uri.connection);
    if (!read.problem.isEmpty()) {
        uri.problem = QStringLiteral("The server's address cannot be read: ") + read.problem;
    } else if (read.password) {
        uri.password = true;
        uri.problem = QStringLiteral(
            "It holds a password, which is never written in a Data Path. The password goes in the file "
            "~/.pgpass (or the file PGPASSFILE names), or in a service file (~/.pg_service.conf) named by service=.");
    } else {
        uri.problem = schemaProblem(uri.schema);
    }
    return uri;
}

QString serverUriText(const QString& connection, const QString& schema)
{
    const QChar joint = connection.contains(u'?') ? u'&' : u'?';
    return connection + joint + schemaParameter + u'=' + QString::fromUtf8(QUrl::toPercentEncoding(schema));
}

}  // namespace velmora
