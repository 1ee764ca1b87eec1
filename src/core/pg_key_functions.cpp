// The functions key expressions may call that SQLite has and PostgreSQL
// lacks, made in each register's schema, giving what SQLite gives byte for
// byte, so that a tag orders alike on both engines.

#include "pg_table_schema.h"
#include "table_keys.h"

namespace velmora::pg_table_schema {

QString keyFunctionsSql(const QString& schema)
{
    // soundex(): as SQLite's. Leading bytes that are not ASCII letters are
    // skipped (none: "?000"); the first letter in upper case, then the code
    // of each byte (its low seven bits; letters only, vowels, H, W and Y
    // and any other byte 0) that differs from the one before and is not 0,
    // a 0 in between letting the same code count again; four characters,
    // padded with zeros.
    return QStringLiteral(R"(
CREATE OR REPLACE FUNCTION %1.soundex(word text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $f$
DECLARE
    codes constant text := '01230120022455012623010202';
    bytes constant bytea := convert_to(word, 'UTF8');
    size constant int := length(bytes);
    at int := 0;
    b int;
    code int;
    previous int;
    made text;
BEGIN
    WHILE at < size AND NOT (get_byte(bytes, at) BETWEEN 65 AND 90 OR get_byte(bytes, at) BETWEEN 97 AND 122) LOOP
        at := at + 1;
    END LOOP;
    IF at >= size THEN
        RETURN '?000';
    END IF;
    made := upper(chr(get_byte(bytes, at)));
    previous := substr(codes, ascii(made) - 64, 1)::int;
    WHILE length(made) < 4 AND at < size LOOP
        b := get_byte(bytes, at) & 127;
        code := CASE WHEN b BETWEEN 65 AND 90 THEN substr(codes, b - 64, 1)::int
                     WHEN b BETWEEN 97 AND 122 THEN substr(codes, b - 96, 1)::int
                     ELSE 0 END;
        IF code = 0 THEN
            previous := 0;
        ELSIF code <> previous THEN
            previous := code;
            made := made || code::text;
        END IF;
        at := at + 1;
    END LOOP;
    RETURN rpad(made, 4, '0');
END
$f$;
CREATE OR REPLACE FUNCTION %1.iif(test boolean, yes anycompatible, no anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT CASE WHEN test THEN yes ELSE no END $f$)")
        .arg(table_keys::quoted(schema));
}

}  // namespace velmora::pg_table_schema
