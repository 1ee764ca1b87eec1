#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace velmora {

class SpellSession;

// The spell checker's dialog (SPELLCHECK): shows the unknown word in its
// text with suggestions and applies the button pressed to the session.
// Accepted when the walk has reached the end of the text; Cancel rejects.
class SpellCheckDialog : public QDialog {
    Q_OBJECT
public:
    SpellCheckDialog(SpellSession& session, const QString& caption, QWidget* parent = nullptr);

    QLineEdit* changeToBox() const { return changeTo_; }
    QListWidget* suggestionList() const { return suggestions_; }

private Q_SLOTS:
    void change();
    void changeAll();
    void ignore();
    void ignoreAll();
    void add();

private:
    QPushButton* addButton(const QString& caption, const QString& name);
    // Shows where the walk stands, or closes the dialog at the end.
    void showCurrent();

    SpellSession& session_;
    QLineEdit* word_;
    QTextEdit* context_;
    QLineEdit* changeTo_;
    QListWidget* suggestions_;
    QVBoxLayout* buttons_;
};

}  // namespace velmora
