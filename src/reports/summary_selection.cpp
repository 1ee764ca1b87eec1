#include "summary_selection.h"

#include "date_functions.h"

namespace velmora {

bool dueInRange(const QDate& date, const SummarySelection& selection)
{
    return date.isValid() && BETWEENDATES(date, selection.renewDate, selection.renewDateTo);
}

namespace {

int position(const QVector<FieldDef>& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw TableError(QStringLiteral("VELASSET"), name, QStringLiteral("unknown field"));
}

}  // namespace

SummaryRule::SummaryRule(const SummarySelection& selection, const QVector<FieldDef>& fields)
    : selection_(selection), disposed_(position(fields, QStringLiteral("DISPOSED")))
{
    const std::pair<bool, QString> kinds[] = {{selection.checkMot, QStringLiteral("NEXTMOT")},
                                              {selection.checkTax, QStringLiteral("NEXTTAX")},
                                              {selection.checkIns, QStringLiteral("NEXTINS")},
                                              {selection.checkSrv, QStringLiteral("NEXTSRV")}};
    for (const auto& [ticked, field] : kinds) {
        if (ticked)
            dates_.append(position(fields, field));
    }
}

bool SummaryRule::selects(const Record& vehicle) const
{
    // Field positions are the table's; records of it hold every field.
    const QVector<QVariant>& values = vehicle.values();
    if (values.at(disposed_).toDate().isValid())
        return false;
    for (int index : dates_) {
        if (dueInRange(values.at(index).toDate(), selection_))
            return true;
    }
    return false;
}

QDate periodEnd(SummaryPeriod period, const QDate& today)
{
    switch (period) {
    case SummaryPeriod::ThisMonth: return NEXT_MONTH(today);
    case SummaryPeriod::NextMonth: return NEXT_MONTH(NEXT_MONTH(today));
    case SummaryPeriod::ThisWeek: return PREV_MONDAY(today).addDays(7);
    case SummaryPeriod::NextWeek: return PREV_MONDAY(today).addDays(14);
    }
    return {};
}

}  // namespace velmora
