/*
 * Runs a Python script on a calendar file in a process of its own and turns the JSON it prints
 * into a PythonReading. What an AllDayEvent can hold is copied into it; what it cannot hold, such
 * as the length of the event or the kind of alarm, is checked here and goes into faults as text. A
 * process that fails ends the reading early with error set, so error has to be looked at before
 * the other members.
 */
#include "python_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <ostream>

namespace velmora::test {

namespace {

const QString debianPython = QStringLiteral("/usr/bin/python3");

// A key that is missing in the JSON reads as an empty text, false or zero, so a missing property
// shows up as a fault or as a difference in the caller's comparison. Each fault begins with the
// event's UID.
AllDayEvent eventFrom(const QJsonObject& object, QStringList& faults)
{
    AllDayEvent event{.uid = object[QStringLiteral("uid")].toString(),
                      .summary = object[QStringLiteral("summary")].toString(),
                      .date = QDate::fromString(object[QStringLiteral("start")].toString(), Qt::ISODate)};
    if (!object[QStringLiteral("startIsDate")].toBool())
        faults << event.uid + QStringLiteral(": the start is not a date");
    if (object[QStringLiteral("days")].toInt() != 1)
        faults << event.uid + QStringLiteral(": not one whole day");
    if (object[QStringLiteral("transp")].toString() != QLatin1String("TRANSPARENT"))
        faults << event.uid + QStringLiteral(": the day is not left free");
    const QJsonArray alarms = object[QStringLiteral("alarms")].toArray();
    if (alarms.size() > 1)
        faults << event.uid + QStringLiteral(": more than one alarm");
    for (const QJsonValue& value : alarms) {
        const QJsonObject alarm = value.toObject();
        if (alarm[QStringLiteral("action")].toString() != QLatin1String("DISPLAY"))
            faults << event.uid + QStringLiteral(": an alarm that is not DISPLAY");
        if (alarm[QStringLiteral("description")].toString() != event.summary)
            faults << event.uid + QStringLiteral(": an alarm whose description is not the summary");
        // The trigger counts from the start and is negative before it: -14 gives 14. A trigger of
        // -0.5 gives 0.5, which differs from int(0.5), 0, and is a fault.
        const double days = -alarm[QStringLiteral("triggerDays")].toDouble();
        if (days != int(days))
            faults << event.uid + QStringLiteral(": an alarm not whole days before");
        // Negative means that no alarm has been taken yet. Zero, an alarm on the day itself,
        // counts as taken and is not replaced by a second alarm.
        if (event.alarmDaysBefore < 0)
            event.alarmDaysBefore = int(days);
    }
    return event;
}

}  // namespace

PythonReading readWithPython(const QString& path)
{
    PythonReading reading;
    QProcess python;
    // READ_ICS_SCRIPT has to be defined as a string literal when this is compiled. The arguments
    // go as a list without a shell, so a path with spaces stays whole.
    python.start(debianPython, {QStringLiteral(READ_ICS_SCRIPT), path});
    // The wait also fails when the interpreter could not be started, so that case ends here like a
    // timeout of one minute, a crash or an exit code other than 0.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        reading.error =
            QStringLiteral("%1 failed: %2").arg(debianPython, QString::fromUtf8(python.readAllStandardError()));
        return reading;
    }
    // Output that is not a JSON object gives an empty one: error stays empty and the comparisons
    // of the caller fail instead.
    const QJsonObject calendar = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    reading.component = calendar[QStringLiteral("component")].toString();
    reading.version = calendar[QStringLiteral("version")].toString();
    reading.prodId = calendar[QStringLiteral("prodid")].toString();
    // Events and stamps grow together, so the same index in both belongs to the same event.
    for (const QJsonValue& value : calendar[QStringLiteral("events")].toArray()) {
        const QJsonObject event = value.toObject();
        reading.events.append(eventFrom(event, reading.faults));
        reading.stamps.append(QDateTime::fromString(event[QStringLiteral("stamp")].toString(), Qt::ISODate));
    }
    return reading;
}

}  // namespace velmora::test

namespace velmora {
// Stands in velmora and not in velmora::test because GoogleTest finds PrintTo through the
// namespace of the argument's type.
void PrintTo(const AllDayEvent& event, std::ostream* os)
{
    *os << '{' << event.uid.toStdString() << " | " << event.summary.toStdString() << " | "
        << event.date.toString(Qt::ISODate).toStdString() << " | alarm " << event.alarmDaysBefore << '}';
}
}  // namespace velmora
