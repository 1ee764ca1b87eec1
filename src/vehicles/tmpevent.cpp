#include "tmpevent.h"

#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "working_copy.h"

namespace velmora {

TagDef tmpEventTag()
{
    // VELEVNT1's key, descending: dtos() keeps every four-digit year in
    // order; the empty date (blanks) comes after every real date of its type.
    const TagDef& eventKey = schema::registerTable(schema::table::VELEVENT).tagNamed(schema::tag::VELEVNT1);
    return {tmpEventTable, eventKey.expression, true};
}

void makeTmpEvent(const QString& vehicleCode, const Table& velevent)
{
    std::unique_ptr<Table> copy = makeWorkingCopy(schema::table::VELEVENT, tmpEventTable, tmpEventTag());
    // Made anew for every report: nothing in it needs to survive a crash.
    copy->makeDisposable();

    QVector<Record> events = velevent.rows(schema::tag::VELEVNT1, vehicleCode);
    for (Record& event : events)
        event.set(schema::field::FLAG, false);
    copy->appendMany(events);

    copy->goTop();
    if (copy->eof()) {
        Record codeOnly = copy->blankRecord();
        codeOnly.set(schema::field::ASSETNO, vehicleCode);
        copy->append(codeOnly);
    } else {
        copy->replace(schema::field::FLAG, true);
    }
}

std::unique_ptr<Table> openTmpEvent()
{
    auto table = Table::open(workingLocation(), tmpEventTable, OpenMode::ReadOnly);
    table->setOrder(tmpEventTable);
    return table;
}

}  // namespace velmora
