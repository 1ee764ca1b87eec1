/*
 * Looks up a catalogue row by its description, matched at its start, at its end or anywhere. Both
 * search buttons lead to search(), which reads the rows in tag order, works out where to begin and
 * has firstMatch() test them one after another. Only a match moves the table's cursor and closes
 * the screen with accept(). The table is held by reference, so it must outlive the screen.
 */
#include "finddata.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogue.h"
#include "error_report.h"
#include "ui.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

// The first row, from `start` on, whose description matches.
int firstMatch(const QVector<Record>& rows, int start, MatchOption option, const QString& text, QLabel* messageLine)
{
    for (int row = start; row < rows.size(); ++row) {
        // Counts the rows passed since start, not the place in the list: in a search from index 5,
        // the row at index 7 shows 2.
        messageLine->setText(QStringLiteral("Searching...") + QString::number(row - start).rightJustified(8, u' '));
        // The loop gives the event loop no turn, so the line is painted here for the count to be
        // seen.
        messageLine->repaint();
        if (WORKS_OUT(option, text, rows[row].text(kCatalogueDesc)))
            return row;
    }
    return -1;
}

}  // namespace

FINDDATA::FINDDATA(Table& catalogue, QWidget* parent)
    : Screen(QStringLiteral("FINDDATA"), QStringLiteral("Find Project"), parent), catalogue_(catalogue)
{
    messageLine_ = new QLabel(QStringLiteral("Enter Details to search for project"), this);
    messageLine_->setObjectName(QStringLiteral("messageLine"));
    description_ = new TextBox(this);
    description_->setObjectName(QStringLiteral("description"));
    description_->setMaxChars(30);
    description_->setUpperCase(true);

    auto* options = new QGroupBox(this);
    starts_ = new QRadioButton(QStringLiteral("Starts"), options);
    ends_ = new QRadioButton(QStringLiteral("Ends"), options);
    contains_ = new QRadioButton(QStringLiteral("Contains"), options);
    auto* group = new QButtonGroup(this);
    group->addButton(starts_);
    group->addButton(ends_);
    group->addButton(contains_);
    // One option is checked from the beginning, and the exclusive group clears the others whenever
    // choose() or the user checks another.
    contains_->setChecked(true);
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->addWidget(starts_);
    optionsLayout->addWidget(ends_);
    optionsLayout->addWidget(contains_);

    fromFirst_ = makeButton(QStringLiteral("Search From First Project"), u'i', this);
    fromCurrent_ = makeButton(QStringLiteral("Search From Current Project"), u'C', this);
    auto* close = new CloseButton(this);
    connect(fromFirst_, &QPushButton::clicked, this,
            [this] { runReported(QStringLiteral("FINDDATA"), [this] { search(true); }); });
    connect(fromCurrent_, &QPushButton::clicked, this,
            [this] { runReported(QStringLiteral("FINDDATA"), [this] { search(false); }); });

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Description"), this));
    entry->addWidget(description_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fromFirst_);
    buttons->addWidget(fromCurrent_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLine_);
    layout->addLayout(entry);
    layout->addWidget(options);
    layout->addLayout(buttons);
    description_->setFocus();
}

void FINDDATA::choose(MatchOption option)
{
    (option == MatchOption::Starts ? starts_ : option == MatchOption::Ends ? ends_ : contains_)->setChecked(true);
}

MatchOption FINDDATA::chosenOption() const
{
    if (starts_->isChecked())
        return MatchOption::Starts;
    if (ends_->isChecked())
        return MatchOption::Ends;
    return MatchOption::Contains;
}

void FINDDATA::search(bool fromFirst)
{
    const MatchOption option = chosenOption();
    const QString text = description_->text();
    // One bulk read in the list's order; the cursor moves only to a match.
    const QVector<Record> rows = catalogue_.rows(kCatalogueTag);
    int start = 0;
    if (!fromFirst) {
        const qint64 current = catalogue_.eof() ? 0 : catalogue_.recno();
        // Stays past the last row unless the current record is found below; the search then finds
        // nothing instead of starting over from the top.
        start = static_cast<int>(rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].recno() == current) {
                // A current row that matches is skipped, so that searching again moves on to the
                // next match. With the current row at index 2, a match starts the search at 3;
                // otherwise it starts at 2.
                start = WORKS_OUT(option, text, rows[row].text(kCatalogueDesc)) ? row + 1 : row;
                break;
            }
        }
    }
    const int found = firstMatch(rows, start, option, text, messageLine_);
    if (found < 0) {
        ui().message(QStringLiteral("Cannot Locate Any Projects "), QStringLiteral("Error"), Buttons::Ok,
                     Icon::Exclamation);
        return;
    }
    // The index belongs to the list read above; the record number is what leads back to the row in
    // the table.
    catalogue_.goRecord(rows[found].recno());
    accept();
}

}  // namespace velmora
