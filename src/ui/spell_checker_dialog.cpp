/*
 * Walks the user through the unknown words of a SpellSession. Each action button passes its choice
 * to the session and then calls showCurrent, which shows the next unknown word or accepts the
 * dialog at the end. The session is held by reference and must outlive the dialog; the caller
 * reads the corrected text from it after exec(). The dialog keeps no copy of the text besides what
 * its boxes display.
 */
#include "spell_checker_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "spell_checker_session.h"
#include "widgets_labelled_row.h"

namespace velmora {

SpellCheckDialog::SpellCheckDialog(SpellSession& session, const QString& caption, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("SPELLCHECK"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Spelling") : caption);
    setModal(true);

    word_ = new QLineEdit(this);
    word_->setObjectName(QStringLiteral("word"));
    word_->setReadOnly(true);
    context_ = new QTextEdit(this);
    context_->setObjectName(QStringLiteral("context"));
    context_->setReadOnly(true);
    context_->setAcceptRichText(false);
    changeTo_ = new QLineEdit(this);
    changeTo_->setObjectName(QStringLiteral("changeTo"));
    suggestions_ = new QListWidget(this);
    suggestions_->setObjectName(QStringLiteral("suggestions"));

    auto* fields = new QGridLayout;
    addLabelledRow(fields, 0, {.caption = QStringLiteral("Not in dictionary:"), .box = word_});
    fields->addWidget(context_, 1, 0, 1, 2);
    addLabelledRow(fields, 2, {.caption = QStringLiteral("Change to:"), .box = changeTo_, .key = u't'});
    addLabelledRow(fields, 3,
                   {.caption = QStringLiteral("Suggestions:"),
                    .box = suggestions_,
                    .key = u'S',
                    .captionAlignment = Qt::AlignTop});

    // Must exist before the first addButton call, which appends to it; the order of the calls is
    // the order on screen.
    buttons_ = new QVBoxLayout;
    QPushButton* changeButton = addButton(QStringLiteral("&Change"), QStringLiteral("change"));
    connect(changeButton, &QPushButton::clicked, this, &SpellCheckDialog::change);
    connect(addButton(QStringLiteral("Change A&ll"), QStringLiteral("changeAll")), &QPushButton::clicked, this,
            &SpellCheckDialog::changeAll);
    connect(addButton(QStringLiteral("&Ignore"), QStringLiteral("ignore")), &QPushButton::clicked, this,
            &SpellCheckDialog::ignore);
    connect(addButton(QStringLiteral("I&gnore All"), QStringLiteral("ignoreAll")), &QPushButton::clicked, this,
            &SpellCheckDialog::ignoreAll);
    connect(addButton(QStringLiteral("&Add"), QStringLiteral("add")), &QPushButton::clicked, this,
            &SpellCheckDialog::add);
    // The stretch takes up the spare height and so sets Cancel apart at the bottom.
    buttons_->addStretch();
    connect(addButton(QStringLiteral("Cancel"), QStringLiteral("cancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    // Enter in the change box therefore applies the change.
    changeButton->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons_);

    // Picking a suggestion copies it to the change box, the one place change() and changeAll()
    // read from.
    connect(suggestions_, &QListWidget::currentTextChanged, changeTo_, &QLineEdit::setText);
    connect(suggestions_, &QListWidget::itemActivated, this, &SpellCheckDialog::change);

    resize(560, 340);
    // Comes last because it fills the widgets built above. The session should stand at an unknown
    // word here, as runSpellChecker ensures: accept() called before exec() would not end the
    // dialog.
    showCurrent();
}

QPushButton* SpellCheckDialog::addButton(const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Push buttons in a dialog are automatic defaults unless told otherwise, and would take Enter
    // over from Change when focused.
    button->setAutoDefault(false);
    buttons_->addWidget(button);
    return button;
}

void SpellCheckDialog::showCurrent()
{
    if (session_.atEnd()) {
        accept();
        return;
    }
    const QString unknown = session_.word();
    word_->setText(unknown);

    // Read again for every word, since a change may have altered the text and the span refers to
    // the text as it is now.
    context_->setPlainText(session_.text());
    // An extra selection only colours the display; the document itself stays unformatted.
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(context_->document());
    mark.cursor.setPosition(static_cast<int>(session_.span().start));
    // KeepAnchor leaves the anchor at the start, so a span with start 4 and length 3 selects from
    // position 4 to 7.
    mark.cursor.setPosition(static_cast<int>(session_.span().start + session_.span().length), QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(255, 255, 0));
    context_->setExtraSelections({mark});
    context_->setTextCursor(mark.cursor);
    context_->ensureCursorVisible();

    const QStringList offered = session_.suggestions();
    // Clearing the list would otherwise send an empty current text to the change box through the
    // connection made in the constructor.
    suggestions_->blockSignals(true);
    suggestions_->clear();
    suggestions_->addItems(offered);
    suggestions_->blockSignals(false);
    if (offered.isEmpty()) {
        // With nothing to suggest, the user starts from the unknown word and edits it.
        changeTo_->setText(unknown);
    } else {
        suggestions_->setCurrentRow(0);
        changeTo_->setText(offered.front());
    }
    changeTo_->setFocus();
    // With everything selected, typing replaces the proposed word at once.
    changeTo_->selectAll();
}

void SpellCheckDialog::change()
{
    // The box's text is passed on as it stands, even when empty.
    session_.change(changeTo_->text());
    showCurrent();
}

void SpellCheckDialog::changeAll()
{
    session_.changeAll(changeTo_->text());
    showCurrent();
}

void SpellCheckDialog::ignore()
{
    session_.ignore();
    showCurrent();
}

void SpellCheckDialog::ignoreAll()
{
    session_.ignoreAll();
    showCurrent();
}

void SpellCheckDialog::add()
{
    session_.add();
    showCurrent();
}

}  // namespace velmora
