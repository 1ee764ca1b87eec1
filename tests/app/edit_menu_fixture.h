#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace velmora::test {

// A shown, active main window holding a text box, an edit box, a rich edit
// box and a button, for the Edit menu, the shortcut menu and the hook.
class EditWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* centre = new QWidget(&window);
        auto* layout = new QVBoxLayout(centre);
        line = new QLineEdit(centre);
        line->setObjectName(QStringLiteral("Text1"));
        memo = new QPlainTextEdit(centre);
        memo->setObjectName(QStringLiteral("Edit1"));
        rich = new QTextEdit(centre);
        rich->setObjectName(QStringLiteral("Edit2"));
        button = new QPushButton(QStringLiteral("OK"), centre);
        for (QWidget* w : std::initializer_list<QWidget*>{line, memo, rich, button})
            layout->addWidget(w);
        window.setCentralWidget(centre);
        QApplication::clipboard()->clear();
    }

    // Shows the window and waits until it is active, so that focus works.
    void activate()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void focus(QWidget* widget)
    {
        widget->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    static QString clipboardText() { return QApplication::clipboard()->text(); }
    static void setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

    QMainWindow window;
    QLineEdit* line = nullptr;
    QPlainTextEdit* memo = nullptr;
    QTextEdit* rich = nullptr;
    QPushButton* button = nullptr;
};

}  // namespace velmora::test
