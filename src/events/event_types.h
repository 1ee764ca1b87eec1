#pragma once

#include <QString>

namespace velmora {

// The kinds of event (ETYPE of VELEVENT).
inline const QString motEvent = QStringLiteral("MOT");
inline const QString taxEvent = QStringLiteral("TAX");
inline const QString insuranceEvent = QStringLiteral("INS");
inline const QString serviceEvent = QStringLiteral("SRV");
inline const QString incidentEvent = QStringLiteral("INC");

// The working tables of the current vehicle.
inline const QString motWorkingTable = QStringLiteral("TMPMOT");
inline const QString taxWorkingTable = QStringLiteral("TMPTAX");
inline const QString serviceWorkingTable = QStringLiteral("TMPSRV");
inline const QString insuranceWorkingTable = QStringLiteral("TMPINS");
inline const QString incidentWorkingTable = QStringLiteral("TMPINC");
inline const QString driverWorkingTable = QStringLiteral("TMPUSER");

// The working table listing events of the given type: incidents and every
// type that is none of the other four go to TMPINC.
QString workingTableForType(const QString& etype);

}  // namespace velmora
