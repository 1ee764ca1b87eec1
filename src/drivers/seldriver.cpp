/*
 * Fills a one-column list with the driver names, highlights a starting row and hands back the name
 * the user takes. The names are read once, in the constructor, and the answer comes from the
 * list's own text, not from the table. chosen_ is set only in selectHighlighted, so any other way
 * out leaves it empty.
 */
#include "seldriver.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "schema.h"
#include "table.h"
#include "text_helpers.h"
#include "widgets_buttons.h"

namespace velmora {

SELDRIVER::SELDRIVER(const Table& veldrive, const QString& name, QWidget* parent)
    : Screen(QStringLiteral("SELDRIVER"), QStringLiteral("Drivers"), parent)
{
    build();
    fill(veldrive, name);
    list_->setFocus(Qt::OtherFocusReason);
}

void SELDRIVER::build()
{
    list_ = new QTableWidget(0, 1, this);
    list_->setObjectName(QStringLiteral("drivers"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Driver Name")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    connect(list_, &QTableWidget::cellDoubleClicked, this, &SELDRIVER::selectHighlighted);

    select_ = makeButton(QStringLiteral("Select Driver"), u'S', this);
    select_->setObjectName(QStringLiteral("selectDriver"));
    // Enter in the list takes the highlighted name too.
    select_->setDefault(true);
    connect(select_, &QPushButton::clicked, this, &SELDRIVER::selectHighlighted);
    quit_ = new CloseButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select_);
    buttons->addWidget(quit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    setTabOrder(list_, select_);
    setTabOrder(select_, quit_);
}

void SELDRIVER::fill(const Table& veldrive, const QString& name)
{
    const QString sought = trimRight(name);
    int highlighted = -1;
    const QVector<Record> drivers = veldrive.rows(schema::tag::VELDRIV1);
    list_->setRowCount(int(drivers.size()));
    for (int row = 0; row < drivers.size(); ++row) {
        const QString driver = trimRight(drivers.at(row).text(schema::field::NAMEREF));
        list_->setItem(row, 0, new QTableWidgetItem(driver));
        // Both names are without trailing blanks, so a padded "Smith   " finds "Smith", but letter
        // case must agree. Testing highlighted keeps the first row when a name occurs twice.
        if (highlighted < 0 && !sought.isEmpty() && driver == sought)
            highlighted = row;
    }
    if (drivers.isEmpty())
        return;
    // No row matched. With four drivers, an empty name highlights row 3 and an unknown name row 0.
    if (highlighted < 0)
        highlighted = sought.isEmpty() ? int(drivers.size()) - 1 : 0;
    list_->setCurrentCell(highlighted, 0);
    list_->scrollToItem(list_->item(highlighted, 0));
}

void SELDRIVER::selectHighlighted()
{
    const QTableWidgetItem* item = list_->currentItem();
    // With an empty list there is no current item, and the screen is accepted with an empty name.
    // On a double click the clicked cell is already the current one.
    chosen_ = item ? item->text() : QString();
    accept();
}

QString showSelDriver(const Table& veldrive, const QString& name, QWidget* parent)
{
    SELDRIVER picker(veldrive, name, parent);
    picker.exec();
    return picker.chosenName();
}

}  // namespace velmora
