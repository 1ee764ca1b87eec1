#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

// What the register imports from CSV.
enum class CsvImportKind { Vehicles, Events };

// A field an import fills: its name in the register, its caption on the
// entry screens, other headings that name it, whether its text is kept in
// capitals (as the entry boxes force it), and, for a number whose width no
// rule of the entry screens tests, the entry pattern whose digits it may not
// outgrow (the event screens test theirs).
struct ImportField {
    QString name;
    QString caption;
    QStringList otherHeadings = {};
    bool upperCase = false;
    QString pattern = {};
};

// The fields of an import, in the order the matching lists them. Vehicles:
// the fields of vehicle entry, the current mileage and the next dates (a
// register taken from a spreadsheet before it has events); not the code,
// which the import gives, nor the photo or the flag. Events: the vehicle's
// registration (REGNO) and the fields of the event entry screens with the
// type.
const QVector<ImportField>& importFields(CsvImportKind kind);

// The import's field of that name; nullptr when there is none.
const ImportField* importField(CsvImportKind kind, const QString& name);

// For each column of the header, the field its heading names (the field's
// name, its caption or another of its headings, with letter case, blanks
// and punctuation ignored) or empty text when none does. A field is
// matched to the first column naming it only.
QStringList matchHeader(CsvImportKind kind, const QStringList& header);

}  // namespace velmora
