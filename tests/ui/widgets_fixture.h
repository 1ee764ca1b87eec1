#pragma once

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QDialog>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "date_text.h"
#include "program_variables.h"
#include "qt_print.h"
#include "widgets_date_box.h"
#include "widgets_entry.h"

#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QColor& colour, std::ostream* os) { *os << colour.name(QColor::HexArgb).toStdString(); }
inline void PrintTo(const QDate& date, std::ostream* os)
{
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(empty date)"));
}

namespace velmora::test {

// A shown, active dialog to put controls on, with the program-wide state
// of entry fields at its start values.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramVariables();
        setOverwriteTyping(true);
        setCalendarPicker({});
        dialog_ = new QDialog;
        layout_ = new QVBoxLayout(dialog_);
    }

    void TearDown() override
    {
        delete dialog_;
        setCalendarPicker({});
    }

    template <typename W>
    W* add(W* widget)
    {
        layout_->addWidget(widget);
        return widget;
    }

    // Shows the dialog and makes it the active window, so focus changes
    // send their events.
    void show()
    {
        dialog_->show();
        QApplication::setActiveWindow(dialog_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_));
    }

    QDialog* dialog_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

}  // namespace velmora::test
