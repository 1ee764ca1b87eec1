/*
 * Turns a renewal into an urgency and into the words that explain it. Both functions take the
 * rules as an argument, so a caller can judge a whole list against one day and one set of
 * thresholds. Date renewals are judged by due alone, service by mileage by the mileage given and
 * the forecast.
 */
#include "renewals.h"

#include <QLocale>

#include "program_variables.h"
#include "text_helpers.h"
#include "ui.h"

namespace velmora {

QString renewalTypeName(RenewalType type)
{
    switch (type) {
    case RenewalType::Mot:
        return QStringLiteral("MOT");
    case RenewalType::Tax:
        return QStringLiteral("Tax");
    case RenewalType::Insurance:
        return QStringLiteral("Insurance");
    case RenewalType::Service:
        return QStringLiteral("Service");
    // Leaves the switch for the return below it, so the function returns a name on every path.
    case RenewalType::ServiceByMileage:
        break;
    }
    return QStringLiteral("Service by mileage");
}

RenewalRules RenewalRules::current() { return {ui().today(), pv().warningperiod, pv().warningdistance}; }

namespace {

bool mileageGiven(const Renewal& renewal) { return renewal.mileage > 0; }

QString days(qint64 count) { return QStringLiteral("%1 day%2").arg(count).arg(count == 1 ? "" : "s"); }

}  // namespace

Urgency renewalUrgency(const Renewal& renewal, const RenewalRules& rules)
{
    if (renewal.type != RenewalType::ServiceByMileage)
        return dateUrgency(renewal.due, rules.today, rules.warningPeriod);
    // Without this guard a missing mileage could count as Due: with a next mileage of 800 and a
    // distance of 1000, 0 is above -200.
    const Urgency byMileage = mileageGiven(renewal)
                                  ? mileageUrgency(renewal.mileage, renewal.nextMileage, rules.warningDistance)
                                  : Urgency::InOrder;
    // std::max relies on Urgency being declared from least to most urgent. An empty forecast gives
    // InOrder and so changes nothing.
    return std::max(byMileage, dateUrgency(renewal.forecast, rules.today, rules.warningPeriod));
}

QString renewalReason(const Renewal& renewal, const RenewalRules& rules)
{
    if (renewal.type == RenewalType::ServiceByMileage) {
        // Tested before the forecast, so a mileage already passed is what gets reported.
        if (mileageGiven(renewal) && renewal.mileage > renewal.nextMileage)
            return QStringLiteral("mileage %1 past %2")
                .arg(groupedNumber(renewal.mileage), groupedNumber(renewal.nextMileage));
        // The C locale keeps the month name in English whatever the user's locale is.
        if (renewal.forecast.isValid())
            return QStringLiteral("service by mileage, expected about ") +
                   QLocale::c().toString(renewal.forecast, QStringLiteral("MMMM yyyy"));
        return QStringLiteral("mileage %1, due at %2")
            .arg(groupedNumber(renewal.mileage), groupedNumber(renewal.nextMileage));
    }
    // Negative once the date has passed: today 10 May and due 1 May give -9, worded as 9 days.
    const qint64 ahead = rules.today.daysTo(renewal.due);
    if (ahead < 0)
        return QStringLiteral("overdue by ") + days(-ahead);
    return ahead == 0 ? QStringLiteral("due today") : QStringLiteral("due in ") + days(ahead);
}

}  // namespace velmora
