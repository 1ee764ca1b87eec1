#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariantList>

#include "urgency.h"

namespace velmora {

class Record;

// The fields of a vehicle row that its status colour depends on.
struct AssetColorFields {
    QDate disposed;
    QDate nextMot;
    QDate nextTax;
    QDate nextIns;
    QDate nextSrv;
    double mileage = 0;
    double nxtMileage = 0;

    // The fields of a VELASSET record.
    static AssetColorFields of(const Record& vehicle);
};

// The four status colours.
inline const QColor disposedColor{192, 192, 192};
inline const QColor overdueColor{255, 0, 0};
inline const QColor dueColor{255, 255, 0};
inline const QColor inOrderColor{255, 255, 255};

// A row's status colour and the rule that gave it, in words: "MOT due
// 09/01/2027, in 16 days", "Mileage 12,000 past next service at 10,000";
// empty for white.
struct AssetStatus {
    QColor colour;
    QString reason;
};

// The status of a vehicle's row, from the row alone and the two
// thresholds. Disposed vehicles are grey; a next date before today, or a
// mileage above the next mileage, is red; a next date less than
// warningPeriod days ahead, or a mileage above the next mileage less
// warningDistance, is yellow; otherwise white. Empty next dates take no
// part; the mileage tests compare whatever the next mileage holds, 0 too.
// The first rule that holds, in that order, is the one named.
AssetStatus assetStatus(const AssetColorFields& row, const QDate& today, double warningPeriod, double warningDistance);

// The colour of one renewal's urgency, as the vehicle list shows it.
QColor urgencyColor(Urgency urgency);

// ASSETCOLOR: the background of a vehicle's row (the colour of assetStatus).
QColor ASSETCOLOR(const AssetColorFields& row, const QDate& today, double warningPeriod, double warningDistance);

// The same rule worked out by the database over VELASSET's own fields, for
// counting the fleet by colour without reading its rows: an SQL expression
// (for Table::summarise) giving the status as a number, and the values it is
// bound to, taking the parameters ?1 to ?3.
enum class AssetStatusKind { Disposed = 0, Overdue = 1, Due = 2, InOrder = 3 };
struct AssetColorSql {
    QString expression;
    QVariantList parameters;
};
AssetColorSql assetColorSql(const QDate& today, double warningPeriod, double warningDistance);

}  // namespace velmora
