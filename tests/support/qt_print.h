#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// GoogleTest shows QString and QStringList values as text in failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[';
    for (const QString& text : texts)
        *os << "\n  \"" << text.toStdString() << '"';
    *os << " ]";
}
