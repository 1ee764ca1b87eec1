#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "spell_checker_words.h"

namespace velmora {

class WordDictionary;

// One walk through a text: stops on each word the dictionary does not
// know and applies the user's choice for it. Change All and Ignore All
// hold for the rest of the walk and match the word as written.
class SpellSession {
public:
    SpellSession(QString text, WordDictionary& words);

    bool atEnd() const { return atEnd_; }
    const QString& text() const { return text_; }

    // The unknown word the walk stands on, where it is, and what the
    // dictionary suggests for it.
    QString word() const;
    WordSpan span() const { return current_; }
    QStringList suggestions() const;

    void change(const QString& replacement);
    void changeAll(const QString& replacement);
    void ignore();
    void ignoreAll();
    // Adds the word to the user's word table; it is known from then on.
    void add();

private:
    void replaceCurrent(const QString& replacement);
    void advanceFrom(qsizetype position);

    QString text_;
    WordDictionary& words_;
    WordSpan current_;
    bool atEnd_ = false;
    QSet<QString> ignored_;
    QHash<QString, QString> changes_;
};

}  // namespace velmora
