#include "table_values.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace velmora::table_values {

namespace {

QString padOrCut(const QString& text, int width)
{
    // Widths count characters, so a character outside the BMP is one; a
    // text without any counts one per unit.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); })) {
        if (text.size() >= width)
            return text.size() == width ? text : text.left(width);
        return text + QString(width - text.size(), u' ');
    }
    QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() > width)
        codePoints.resize(width);
    QString result = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
    if (codePoints.size() < width)
        result += QString(width - codePoints.size(), u' ');
    return result;
}

// The characters of a number already on a step of its field's decimals,
// with its value as stored, or nothing when it is not on one (or too large
// to say quickly) and the formatted text must decide. On a step the text is
// that step's digits, and reading it back gives the same number.
std::optional<std::pair<int, QVariant>> numberOnStep(double number, int decimals)
{
    static constexpr double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (decimals < 0 || decimals >= int(std::size(scales)))
        return std::nullopt;
    const double scale = scales[decimals];
    const double steps = std::round(number * scale);
    if (!(std::fabs(steps) < 1e15) || steps / scale != number)
        return std::nullopt;
    // A rounded zero has no sign.
    if (steps == 0)
        return std::pair{decimals == 0 ? 1 : decimals + 2, decimals == 0 ? QVariant(qint64(0)) : QVariant(0.0)};
    auto whole = qint64(std::fabs(steps)) / qint64(scale);
    int digits = 1;
    while (whole >= 10) {
        whole /= 10;
        ++digits;
    }
    const int size = (steps < 0 ? 1 : 0) + digits + (decimals == 0 ? 0 : decimals + 1);
    return std::pair{size, decimals == 0 ? QVariant(qint64(steps)) : QVariant(number)};
}

QVariant storedNumber(const QString& table, const FieldDef& field, const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int) {
        // Values read from a table are mostly on a step already: no text needed.
        if (const auto onStep = numberOnStep(value.toDouble(), field.decimals); onStep && onStep->first <= field.width)
            return onStep->second;
    }
    double number = 0;
    if (value.isValid() && !value.isNull()) {
        bool ok = false;
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            number = text.isEmpty() ? 0 : text.toDouble(&ok);
            ok = ok || text.isEmpty();
        } else {
            number = value.toDouble(&ok);
        }
        if (!ok || !std::isfinite(number))
            throw TableError(table, field.name, QStringLiteral("not a number: %1").arg(value.toString()));
    }
    // The formatted text decides both the rounding and the width check, so
    // what is stored is what the field shows. A rounded zero has no sign.
    QString text = QString::number(number, 'f', field.decimals);
    number = text.toDouble();
    if (number == 0) {
        number = 0;
        text = QString::number(0.0, 'f', field.decimals);
    }
    if (text.size() > field.width)
        throw TableError(
            table, field.name,
            QStringLiteral("value %1 does not fit width %2,%3").arg(text).arg(field.width).arg(field.decimals));
    if (field.decimals != 0)
        return QVariant(number);
    // Whole numbers are stored as 64-bit integers.
    if (std::fabs(number) >= 9.2e18)
        throw TableError(table, field.name, QStringLiteral("value %1 is too large").arg(text));
    return QVariant(static_cast<qint64>(number));
}

QVariant storedDate(const QString& table, const FieldDef& field, const QVariant& value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate) {
        date = value.toDate();
    } else if (value.typeId() == QMetaType::QDateTime) {
        date = value.toDateTime().date();
    } else if (value.isValid() && !value.isNull()) {
        const QString text = value.toString().trimmed();
        if (!text.isEmpty()) {
            date = QDate::fromString(text, Qt::ISODate);
            if (!date.isValid())
                throw TableError(table, field.name, QStringLiteral("not a date: %1").arg(text));
        }
    }
    if (date.isNull() || !date.isValid())
        return QVariant(QString());
    if (date.year() < 1 || date.year() > 9999)
        throw TableError(table, field.name, QStringLiteral("date out of range: %1").arg(date.toString(Qt::ISODate)));
    // yyyy-MM-dd by hand: every row written passes here.
    const int year = date.year(), month = date.month(), day = date.day();
    const char16_t text[10] = {char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),
                               u'-',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'-',
                               char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QVariant(QString(reinterpret_cast<const QChar*>(text), 10));
}

// yyyy-MM-dd by hand: reading dates is on the path of every bulk read.
// at(i) gives the i-th character's code.
template <typename At>
QDate parseDateCodes(qsizetype size, At at)
{
    if (size != 10 || at(4) != u'-' || at(7) != u'-')
        return {};
    auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = at(i);
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

QDate parseStoredDate(const QString& text)
{
    return parseDateCodes(text.size(), [&](qsizetype i) { return text[i].unicode(); });
}

}  // namespace

QVariant toStored(const QString& table, const FieldDef& field, const QVariant& value)
{
    const bool unset = !value.isValid() || value.isNull();
    switch (field.type) {
    case FieldType::Character:
        return QVariant(padOrCut(unset ? QString() : value.toString(), field.width));
    case FieldType::Memo:
        return QVariant(unset ? QString() : value.toString());
    case FieldType::Numeric:
        return storedNumber(table, field, value);
    case FieldType::Date:
        return storedDate(table, field, value);
    case FieldType::Logical:
        return QVariant(static_cast<qint64>(!unset && value.toBool() ? 1 : 0));
    case FieldType::Picture:
        return QVariant(unset ? QByteArray() : value.toByteArray());
    }
    return {};
}

QVariant fromStored(const FieldDef& field, const QVariant& stored)
{
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return QVariant(stored.toString());
    case FieldType::Numeric:
        return QVariant(stored.toDouble());
    case FieldType::Date:
        return QVariant(parseStoredDate(stored.toString()));
    case FieldType::Logical:
        return QVariant(stored.toLongLong() != 0);
    case FieldType::Picture:
        return QVariant(stored.toByteArray());
    }
    return {};
}

std::optional<QDate> dateFromStoredText(const char* text, qsizetype size)
{
    // An ASCII text has one character per byte, as its QString has.
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return std::nullopt;
    }
    return parseDateCodes(size, [&](qsizetype i) { return char16_t(static_cast<unsigned char>(text[i])); });
}

QVariant blank(const FieldDef& field) { return fromStored(field, toStored(QString(), field, QVariant())); }

}  // namespace velmora::table_values
