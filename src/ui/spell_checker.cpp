#include "spell_checker.h"

#include <QApplication>

#include "program_variables.h"
#include "spell_checker_dialog.h"
#include "spell_checker_dictionary.h"
#include "spell_checker_session.h"
#include "window_state.h"
#include "word_tables.h"

namespace velmora {

bool runSpellChecker(QString& text, const QString& caption, QWidget* parent)
{
    // The word tables live in the document location; start-up writes them,
    // and a missing one is written again rather than checking against less.
    ensureWordTables(pv().doclocation);
    WordDictionary words(pv().doclocation);
    SpellSession session(text, words);
    // A text without unknown words is complete at once; no dialog is shown.
    if (!session.atEnd()) {
        SpellCheckDialog dialog(session, caption, parent ? parent : QApplication::activeWindow());
        keepOnDesktop(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    text = session.text();
    return true;
}

}  // namespace velmora
