#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include "assets_grid.h"

namespace velmora::test {
namespace {

// A one-line text cell is as large as the style makes it, whether its text
// is measured from its glyphs or, needing shaping, laid out.
TEST(ListCellDelegateTest, ACellIsAsLargeAsTheStyleMakesIt)
{
    QStandardItemModel model;
    const QStringList texts{QStringLiteral("AB12 CDE"),
                            QStringLiteral("WVWZZZ1JZ3W386752"),
                            QStringLiteral("01/02/2024"),
                            QStringLiteral("Café crème, 1 234,50"),
                            QStringLiteral("MONTGOMERY-WORTHINGTON"),
                            QStringLiteral("e\u0301t\u00e9"),
                            QString()};
    for (const QString& text : texts)
        model.appendRow(new QStandardItem(text));
    auto* bold = new QStandardItem(QStringLiteral("Bold VAN"));
    QFont font = QApplication::font();
    font.setBold(true);
    bold->setFont(font);
    model.appendRow(bold);

    QTableView view;
    view.setModel(&model);
    QStyledItemDelegate styled;
    auto* delegate = new ListCellDelegate(&view);
    view.setItemDelegate(delegate);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    // Plain, and as a view that wraps its words asks.
    for (const auto features : {QStyleOptionViewItem::None, QStyleOptionViewItem::WrapText}) {
        option.features = features;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            SCOPED_TRACE(index.data().toString().toStdString());
            EXPECT_EQ(delegate->sizeHint(option, index), styled.sizeHint(option, index));
        }
    }
}

}  // namespace
}  // namespace velmora::test
