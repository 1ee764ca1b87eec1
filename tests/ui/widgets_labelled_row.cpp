/*
 * Checks that addLabelledRow puts a caption and its box in neighbouring cells of a grid and that
 * Alt with the caption's key moves the focus to the box. SetUp builds a form whose grid already
 * has a text box in row 0, so the rows under test start at row 1 and the focus has somewhere else
 * to begin. The tests read the label, its buddy and the grid cells first, then show the form and
 * press the key.
 */
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "widgets_fixture.h"
#include "widgets_labelled_row.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

struct Cell {
    int row, column, rowSpan, columnSpan;
    bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& c, std::ostream* os)
{
    *os << '(' << c.row << ',' << c.column << ' ' << c.rowSpan << 'x' << c.columnSpan << ')';
}

Cell cellOf(QGridLayout* grid, QWidget* widget)
{
    Cell cell{};
    // The layout gives positions by item index, so the widget is first looked up with indexOf.
    grid->getItemPosition(grid->indexOf(widget), &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
    return cell;
}

class LabelledRowTest : public WidgetsTest {
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        form_ = add(new QWidget);
        grid_ = new QGridLayout(form_);
        first_ = new TextBox(form_);
        grid_->addWidget(first_, 0, 1);
    }

    QWidget* form_ = nullptr;
    QGridLayout* grid_ = nullptr;
    TextBox* first_ = nullptr;
};

TEST_F(LabelledRowTest, TheCaptionStandsBesideItsBoxAndItsKeyFocusesTheBox)
{
    auto* title = new TextBox(form_);
    QLabel* label = addLabelledRow(grid_, 1,
                                   {.caption = QStringLiteral("Title & Notes"),
                                    .box = title,
                                    .key = u'n',
                                    .captionAlignment = Qt::AlignTop,
                                    .boxAlignment = Qt::AlignLeft,
                                    .boxColumns = 2},
                                   1);
    // The caption's own ampersand is doubled so that the label draws it, and a single one marks
    // the key. The key 'n' finds the capital N, so case does not matter.
    EXPECT_EQ(label->text(), QStringLiteral("Title && &Notes"));
    EXPECT_EQ(label->parentWidget(), form_);
    EXPECT_EQ(label->buddy(), title);
    // The last argument, 1, is the column of the caption. The box follows in column 2 and spans
    // two columns.
    EXPECT_EQ(cellOf(grid_, label), (Cell{1, 1, 1, 1}));
    EXPECT_EQ(cellOf(grid_, title), (Cell{1, 2, 1, 2}));
    EXPECT_EQ(grid_->itemAt(grid_->indexOf(label))->alignment(), Qt::AlignTop);
    EXPECT_EQ(grid_->itemAt(grid_->indexOf(title))->alignment(), Qt::AlignLeft);

    show();
    // The focus starts elsewhere, so the last check can pass only if the key moved it.
    first_->setFocus();
    QTest::keyClick(first_, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(title->hasFocus());
}

TEST_F(LabelledRowTest, ACaptionOverAHolderNamesTheBoxInsideAndAPlainCaptionHasNoKey)
{
    auto* holder = new QWidget(form_);
    auto* row = new QHBoxLayout(holder);
    auto* name = new TextBox(holder);
    row->addWidget(name);
    row->addWidget(new QPushButton(QStringLiteral("..."), holder));
    QLabel* named =
        addLabelledRow(grid_, 1, {.caption = QStringLiteral("Driver Name"), .box = holder, .key = u'D', .buddy = name});
    QLabel* plain = addLabelledRow(grid_, 2, {.caption = QStringLiteral("Cost & VAT"), .box = new TextBox(form_)});
    EXPECT_EQ(named->parentWidget(), form_);
    // The holder fills the cell, but the buddy is the box inside it, which is what the key must
    // focus.
    EXPECT_EQ(named->buddy(), name);
    EXPECT_EQ(cellOf(grid_, holder), (Cell{1, 1, 1, 1}));
    EXPECT_EQ(plain->text(), QStringLiteral("Cost && VAT"));
    // With no starting column given, the caption goes in column 0 and its box in column 1.
    EXPECT_EQ(cellOf(grid_, plain), (Cell{2, 0, 1, 1}));

    show();
    first_->setFocus();
    QTest::keyClick(first_, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(name->hasFocus());
}

}  // namespace
}  // namespace velmora::test
