#include "tmpevent.h"

#include "program_variables.h"
#include "working_copy.h"

namespace velmora {

namespace {

const QString eventTable = QStringLiteral("VELEVENT");
const QString eventTag = QStringLiteral("VELEVNT1");
const QString vehicleField = QStringLiteral("ASSETNO");
const QString flagField = QStringLiteral("FLAG");

}  // namespace

TagDef tmpEventTag()
{
    // dtos() keeps every four-digit year in order; the empty date (blanks)
    // comes after every real date of its type.
    return {tmpEventTable, QStringLiteral("ASSETNO || ETYPE || dtos(EDATE)"), true};
}

void makeTmpEvent(const QString& vehicleCode, const Table& velevent)
{
    std::unique_ptr<Table> copy = makeWorkingCopy(eventTable, tmpEventTable, tmpEventTag());
    // Made anew for every report: nothing in it needs to survive a crash.
    copy->makeDisposable();

    QVector<Record> events = velevent.rows(eventTag, vehicleCode);
    for (Record& event : events)
        event.set(flagField, false);
    copy->appendMany(events);

    copy->goTop();
    if (copy->eof()) {
        Record codeOnly = copy->blankRecord();
        codeOnly.set(vehicleField, vehicleCode);
        copy->append(codeOnly);
    } else {
        copy->replace(flagField, true);
    }
}

std::unique_ptr<Table> openTmpEvent()
{
    auto table = Table::open(Table::pathFor(pv().tempdir, tmpEventTable), OpenMode::ReadOnly);
    table->setOrder(tmpEventTable);
    return table;
}

}  // namespace velmora
