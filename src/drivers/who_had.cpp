/*
 * Works out who had a vehicle on a day by joining three tables in code. The registration gives the
 * vehicles, each vehicle its assignments, and each assignment covering the day is completed with
 * the driver's licence and that driver's other assignments around it. Tables opens the tables once
 * per question, and its lookups move their current records. Assignments that miss the day are kept
 * only as nearest neighbours, which show the gap when nobody had the vehicle.
 */
#include "who_had.h"

#include <algorithm>
#include <optional>

#include "date_text.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

using namespace schema::field;

// Both ends count: 1 March to 10 March covers the 1st and the 10th but not the 11th. Without an
// end date it covers every day from the start; without a start date it covers none.
bool KeeperAssignment::covers(const QDate& day) const
{
    return start.isValid() && start <= day && (!end.isValid() || end >= day);
}

// "ab12 cde" becomes "AB12CDE". vehiclesRegistered does the same to the stored registration in
// SQL, so a change here needs its match there.
QString registrationKey(const QString& registration)
{
    QString key;
    for (const QChar c : registration) {
        if (!c.isSpace())
            key += c.toUpper();
    }
    return key;
}

namespace {

KeeperAssignment assignmentOf(const Record& row)
{
    // The code is left untrimmed, as named() seeks velasset with it. named() also fills in the
    // registration, left empty here.
    return {row.text(ASSETNO), {}, trimRight(row.text(NAMEREF)), row.date(STARTDT), row.date(ENDDT)};
}

QDate storedDate(const QVariant& value) { return QDate::fromString(value.toString(), Qt::ISODate); }

// The assignment among rows ended last before day, and the one starting
// first after it.
struct Neighbours {
    std::optional<KeeperAssignment> before;
    std::optional<KeeperAssignment> after;

    // Meant for assignments that do not cover the day. For 15 June, with others ended on 1 May and
    // 10 June, the one ended on 10 June stays in before. On equal dates the first one offered is
    // kept.
    void consider(const KeeperAssignment& a, const QDate& day)
    {
        if (a.end.isValid() && a.end < day && (!before || a.end > before->end))
            before = a;
        if (a.start.isValid() && a.start > day && (!after || a.start < after->start))
            after = a;
    }
    void addTo(QVector<KeeperAssignment>& list) const
    {
        if (before)
            list.append(*before);
        if (after)
            list.append(*after);
    }
};

class Tables {
public:
    Tables()
        : velasset(openRegisterTable(schema::table::VELASSET, schema::tag::VELASS1)),
          veluser(openRegisterTable(schema::table::VELUSER)),
          veldrive(openRegisterTable(schema::table::VELDRIVE, schema::tag::VELDRIV1))
    {
    }

    QVector<WhoHad::Vehicle> vehiclesRegistered(const QString& registration) const
    {
        QVector<WhoHad::Vehicle> found;
        // The registration is matched by the database, as a bound value.
        const Summary match{{CODE, REGNO, MANUFACT, MODEL, DISPOSED},
                            {},
                            QStringLiteral("replace(upper(%1), ' ', '') = ?1").arg(REGNO),
                            {registrationKey(registration)}};
        for (const QVariantList& row : velasset->summarise(match)) {
            // The indexes follow the field list in match, from CODE at 0 to DISPOSED at 4, so the
            // two must change together.
            found.append({row[0].toString(), trimRight(row[1].toString()), trimRight(row[2].toString()),
                          trimRight(row[3].toString()), storedDate(row[4])});
        }
        return found;
    }

    QVector<KeeperAssignment> assignmentsOfVehicle(const QString& code) const
    {
        QVector<KeeperAssignment> list;
        for (const Record& row : veluser->rows(schema::tag::VELUSER1, code))
            list.append(named(assignmentOf(row)));
        return list;
    }

    // Every assignment of the driver, in start order; name as stored.
    QVector<KeeperAssignment> assignmentsOfDriver(const QString& storedName) const
    {
        QVector<KeeperAssignment> list;
        for (const Record& row : veluser->rows(schema::tag::VELUSER2, storedName))
            list.append(named(assignmentOf(row)));
        return list;
    }

    // The licence the drivers register holds now for the name, if listed.
    std::optional<QString> licenceOf(const QString& driver) const
    {
        // Names are looked up at a width of 30: "J Smith" gets 23 blanks, and a longer name is
        // cut. A listed driver without a licence gives an empty text, which differs from nullopt
        // for a name not listed.
        const QString stored = driver.leftJustified(30, u' ', true);
        if (!veldrive->seek(stored))
            return std::nullopt;
        return trimRight(veldrive->record().text(LICENCENO));
    }

private:
    KeeperAssignment named(KeeperAssignment a) const
    {
        a.regno = velasset->seek(a.vehicleCode) ? trimRight(velasset->record().text(REGNO)) : QString();
        return a;
    }

    std::unique_ptr<Table> velasset;
    std::unique_ptr<Table> veluser;
    std::unique_ptr<Table> veldrive;
};

}  // namespace

WhoHad whoHadVehicle(const QString& registration, const QDate& day)
{
    WhoHad answer;
    answer.registration = registration;
    answer.day = day;
    const Tables tables;
    answer.vehicles = tables.vehiclesRegistered(registration);
    // finding starts as NoVehicle, so the answer is already complete here.
    if (answer.vehicles.isEmpty())
        return answer;

    // Shared by all the vehicles found, so nearest holds at most one assignment before the day and
    // one after it, whichever vehicle they belong to.
    Neighbours gap;
    for (const WhoHad::Vehicle& vehicle : answer.vehicles) {
        for (const KeeperAssignment& a : tables.assignmentsOfVehicle(vehicle.code)) {
            if (!a.covers(day)) {
                gap.consider(a, day);
                continue;
            }
            KeeperOnDay keeper{a, {}, false, {}};
            if (const std::optional<QString> licence = tables.licenceOf(a.driver)) {
                keeper.licence = *licence;
                keeper.inRegister = true;
            }
            Neighbours around;
            const QString storedName = a.driver.leftJustified(30, u' ', true);
            for (const KeeperAssignment& other : tables.assignmentsOfDriver(storedName)) {
                // The driver's list contains the assignment being described too. Both were built
                // by named() from the same table, so comparing all fields recognises it.
                if (other == a)
                    continue;
                if (other.covers(day))
                    keeper.around.append(other);
                else
                    around.consider(other, day);
            }
            // The neighbours are settled only after the whole list has been seen; the sort then
            // puts them in order with the ones covering the day.
            around.addTo(keeper.around);
            std::sort(keeper.around.begin(), keeper.around.end(),
                      [](const KeeperAssignment& x, const KeeperAssignment& y) { return x.start < y.start; });
            answer.keepers.append(keeper);
        }
    }
    std::sort(answer.keepers.begin(), answer.keepers.end(),
              [](const KeeperOnDay& x, const KeeperOnDay& y) { return x.assignment.start < y.assignment.start; });
    if (answer.keepers.isEmpty())
        gap.addTo(answer.nearest);
    // Counts assignments, not people: one driver with two assignments covering the day gives
    // SeveralAssignments.
    answer.finding = answer.keepers.isEmpty()     ? WhoHad::Finding::NoAssignment
                     : answer.keepers.size() == 1 ? WhoHad::Finding::OneDriver
                                                  : WhoHad::Finding::SeveralAssignments;
    return answer;
}

QString whoHadWarning(const WhoHad& answer)
{
    switch (answer.finding) {
    case WhoHad::Finding::OneDriver:
        return {};
    case WhoHad::Finding::NoVehicle:
        return QStringLiteral("No vehicle has the registration %1").arg(answer.registration.trimmed());
    case WhoHad::Finding::NoAssignment:
        return QStringLiteral("No driver assignment covers %1").arg(dateText(answer.day));
    case WhoHad::Finding::SeveralAssignments:
        // Each arg fills the lowest-numbered marker left, so the count must come before the date.
        return QStringLiteral("%1 driver assignments cover %2: check which driver had the vehicle")
            .arg(answer.keepers.size())
            .arg(dateText(answer.day));
    }
    return {};
}

}  // namespace velmora
