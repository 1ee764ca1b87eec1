#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace velmora {

// One driver assignment (VELUSER) as the answer shows it, texts without
// their padding.
struct KeeperAssignment {
    QString vehicleCode;
    QString regno;
    QString driver;
    QDate start;
    QDate end;  // empty while it lasts

    bool covers(const QDate& day) const;
    bool operator==(const KeeperAssignment&) const = default;
};

// A driver whose assignment covers the day: the licence number the drivers
// register holds now (empty when the name is not in the register), and the
// driver's other assignments around the day: the last one ended before it,
// any other one covering it, and the first one starting after it.
struct KeeperOnDay {
    KeeperAssignment assignment;
    QString licence;
    bool inRegister = false;
    QVector<KeeperAssignment> around;
};

// Who had a vehicle on a day, worked out from the register's tables.
struct WhoHad {
    enum class Finding { OneDriver, NoVehicle, NoAssignment, SeveralAssignments };

    QString registration;  // as asked, blanks and case as typed
    QDate day;
    Finding finding = Finding::NoVehicle;
    // The vehicles with that registration (letter case and blanks aside),
    // disposed ones included: code, registration as stored, maker, model.
    struct Vehicle {
        QString code;
        QString regno;
        QString maker;
        QString model;
        QDate disposed;
    };
    QVector<Vehicle> vehicles;
    // The assignments covering the day, in start order, one entry each.
    QVector<KeeperOnDay> keepers;
    // When none covers the day: the vehicles' last assignment before it and
    // first one after it, for the reader to see the gap.
    QVector<KeeperAssignment> nearest;
};

// A registration as vehicles are matched by it: upper case, no blanks.
QString registrationKey(const QString& registration);

// The drivers of the open register's vehicle with that registration on
// day: assignments starting on or before the day and ending on or after it,
// or not ended. Reads VELASSET, VELUSER and VELDRIVE.
WhoHad whoHadVehicle(const QString& registration, const QDate& day);

// The finding as a warning, empty when exactly one assignment covers the day.
QString whoHadWarning(const WhoHad& answer);

}  // namespace velmora
