#pragma once

#include <QColor>
#include <QDate>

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

// ASSETCOLOR: the background of a vehicle's row, from the row alone and the
// two thresholds. Disposed vehicles are grey; a next date before today, or
// a mileage above the next mileage, is red; a next date less than
// warningPeriod days ahead, or a mileage above the next mileage less
// warningDistance, is yellow; otherwise white. Empty next dates take no
// part; the mileage tests compare whatever the next mileage holds, 0 too.
QColor ASSETCOLOR(const AssetColorFields& row, const QDate& today, double warningPeriod, double warningDistance);

}  // namespace velmora
