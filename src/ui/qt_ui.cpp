/*
 * Implements the Ui interface with Qt Widgets. The message, file and printer dialogs run through
 * exec over the window frontWindow finds, so a call blocks until the user answers, and the outcome
 * is turned into the program's own terms: an Answer, a ConflictChoice, a path, or an empty value
 * on cancel. qtUi hands out one shared object that keeps no state between calls. findScriptConsole
 * offers a terminal only on an X11 or Wayland display, and runScript asks it again on each run.
 */
#include "qt_ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include "paths.h"
#include "report_preview.h"
#include "spell_checker.h"
#include "window_state.h"

namespace velmora {

namespace {

// The window a dialog opens over: the screen in front, if any.
QWidget* frontWindow()
{
    // The modal window comes first: a dialog opened over a window it blocks could end up behind
    // it. The active window may be null, when the program has no focus; the dialog then has no
    // parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The answer for the button pressed; a box closed any other way gives the
// harmless answer of its button set.
Answer answerFor(QMessageBox::StandardButton pressed, Buttons buttons)
{
    // A null clicked button arrives here as NoButton and takes the default branch: a box with Yes
    // and No then answers No, one with OK and Cancel answers Cancel.
    switch (pressed) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    }
}

// A message box's width follows its text and buttons only, so a long title
// was cut by the window frame: the box is made wide enough for the title as
// the title bar shows it, with room for the frame's buttons.
void widenForTitle(QMessageBox& box)
{
    // QMessageBox arranges its contents in a grid; with any other layout the box keeps its own
    // width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // The title is measured in bold, and six font heights are added for the frame: a 300 pixel
    // title in a font 16 high asks for 396.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 6 * metrics.height();
    // The spacer goes into a new row across the full width of the grid, with no height, so it
    // raises the minimum width without moving the text or buttons. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class QtUi : public Ui {
public:
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon) override
    {
        QMessageBox box(standardIcon(icon), title, text, standardButtons(buttons), frontWindow());
        widenForTitle(box);
        keepOnDesktop(box);
        box.exec();
        return answerFor(box.standardButton(box.clickedButton()), buttons);
    }

    ConflictChoice editConflict(const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, frontWindow());
        QPushButton* keep = box.addButton(QStringLiteral("&Keep Mine"), QMessageBox::AcceptRole);
        QPushButton* take = box.addButton(QStringLiteral("&Take Theirs"), QMessageBox::DestructiveRole);
        QPushButton* back = box.addButton(QStringLiteral("&Back to Editing"), QMessageBox::RejectRole);
        // Back to Editing is both the default and the escape button, so a hasty Enter, Esc or
        // closing the window discards neither side's changes.
        box.setDefaultButton(back);
        box.setEscapeButton(back);
        box.exec();
        if (box.clickedButton() == keep)
            return ConflictChoice::KeepMine;
        if (box.clickedButton() == take)
            return ConflictChoice::TakeTheirs;
        // Whatever is not one of the two explicit choices ends here.
        return ConflictChoice::BackToEditing;
    }

    QString pickFolder(const QString& caption, const QString& startFolder) override
    {
        QFileDialog dialog(frontWindow(), caption, startFolder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        keepOnDesktop(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().front();
        // Qt's own separators are put in before the trailing one is added; an empty path stays
        // empty instead of turning into a bare separator.
        return chosen.isEmpty() ? QString() : withTrailingSeparator(QDir::fromNativeSeparators(chosen));
    }

    QString chooseFile(const QString& caption, const QString& startFolder, const QString& filter,
                       const QString& acceptLabel) override
    {
        QFileDialog dialog(frontWindow(), caption, startFolder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Without a label of the caller's the dialog keeps Qt's own wording on its accept button.
        if (!acceptLabel.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, acceptLabel);
        keepOnDesktop(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    }

    QString chooseSaveFile(const QString& caption, const QString& startPath, const QString& filter,
                           const QString& defaultSuffix) override
    {
        QFileDialog dialog(frontWindow(), caption, startPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt appends this suffix to a name typed without one; an empty suffix adds nothing.
        dialog.setDefaultSuffix(defaultSuffix);
        keepOnDesktop(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    }

    std::optional<QString> selectPrinter(const QString& currentPrinter) override
    {
        // A new QPrinter stands on the system's default printer, so an empty name or "DEFAULT"
        // needs no call. The dialog writes the user's choice into this object, which is declared
        // first so that it outlives the dialog.
        QPrinter printer;
        if (!currentPrinter.isEmpty() && currentPrinter != QLatin1String("DEFAULT"))
            printer.setPrinterName(currentPrinter);
        QPrintDialog dialog(&printer, frontWindow());
        keepOnDesktop(dialog);
        // Cancel gives no value at all, which the caller can tell apart from a printer name.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return printer.printerName();
    }

    bool spellCheck(QString& text, const QString& caption) override
    {
        return runSpellChecker(text, caption, frontWindow());
    }

    void openWithDesktop(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

    int runScript(const QString& scriptPath) override { return runShellScript(scriptPath, findScriptConsole()); }

    void previewReport(const Report& report) override { showReportPreview(report, frontWindow()); }

    QDate today() override { return QDate::currentDate(); }
    QTime timeOfDay() override { return QTime::currentTime(); }
};

bool onRealDisplay()
{
    // The cast fails both without an application object and with a console-only one, neither of
    // which has a display.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    // Prefixes are compared because the platform name can carry a suffix, as in "wayland-egl";
    // "offscreen" and "minimal" give false.
    return platform.startsWith(QLatin1String("xcb")) || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

Ui& qtUi()
{
    static QtUi instance;
    return instance;
}

ScriptConsole findScriptConsole() { return onRealDisplay() ? installedTerminal() : ScriptConsole{}; }

}  // namespace velmora
