#include "summary_extraction.h"

#include "working_copy.h"

namespace velmora {

namespace {

const QString codeOrder = QStringLiteral("VELASS1");

}  // namespace

std::unique_ptr<Table> makeSummaryTable()
{
    return makeWorkingCopy(QStringLiteral("VELASSET"), kSummaryTable, {kSummaryTable, QStringLiteral("REGNO")});
}

qint64 extractSummary(const Table& velasset, Table& tmpasset, const SummarySelection& selection,
                      const StopRequested& stopRequested)
{
    // The pass over the vehicles reads only what the rule needs; the chosen
    // records are then copied whole, file to file.
    static const QStringList ruleFields{QStringLiteral("DISPOSED"), QStringLiteral("NEXTMOT"),
                                        QStringLiteral("NEXTTAX"), QStringLiteral("NEXTINS"),
                                        QStringLiteral("NEXTSRV")};
    const QVector<Record> vehicles = velasset.rowsWithFields(ruleFields, codeOrder);
    if (vehicles.isEmpty())
        return 0;
    const SummaryRule rule(selection, vehicles.front().fields());
    QVector<qint64> chosen;
    for (const Record& vehicle : vehicles) {
        if (stopRequested && stopRequested())
            break;
        if (rule.selects(vehicle))
            chosen.append(vehicle.recno());
    }
    if (chosen.isEmpty())
        return 0;
    // A vehicle another workstation deleted meanwhile is not copied.
    return tmpasset.appendFrom(velasset, {.recnos = chosen});
}

}  // namespace velmora
