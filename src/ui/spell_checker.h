#pragma once

#include <QString>

class QWidget;

namespace velmora {

// The spell checker's dialog over the word tables WORDS1, WORDS2 and WORDS3
// in the document location. Checks text word by word; may change it in
// place. Returns true when the text handed back is to be used. The dialog
// shows caption when it is not empty.
bool runSpellChecker(QString& text, const QString& caption, QWidget* parent = nullptr);

}  // namespace velmora
