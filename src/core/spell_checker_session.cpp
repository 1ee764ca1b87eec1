/*
 * Walks a text from one unknown word to the next, changing the text in place. Each user choice
 * acts on the current word and then calls for an advance, which passes over known and ignored
 * words, applies remembered changes by itself and stops at the next word that needs a decision. At
 * the end of the text the choices do nothing.
 */
#include "spell_checker_session.h"

#include "spell_checker_dictionary.h"

namespace velmora {

// The dictionary is held by reference and must outlive the session.
SpellSession::SpellSession(QString text, WordDictionary& words) : text_(std::move(text)), words_(words)
{
    advanceFrom(0);
}

QString SpellSession::word() const { return atEnd_ ? QString() : text_.mid(current_.start, current_.length); }

QStringList SpellSession::suggestions() const { return atEnd_ ? QStringList() : words_.suggestions(word()); }

void SpellSession::replaceCurrent(const QString& replacement)
{
    text_.replace(current_.start, current_.length, replacement);
    advanceFrom(current_.start + replacement.size());
}

void SpellSession::change(const QString& replacement)
{
    if (!atEnd_)
        replaceCurrent(replacement);
}

void SpellSession::changeAll(const QString& replacement)
{
    if (atEnd_)
        return;
    // Remembered before the replacement, because word() reads the text at the current span.
    changes_.insert(word(), replacement);
    replaceCurrent(replacement);
}

void SpellSession::ignore()
{
    if (!atEnd_)
        advanceFrom(current_.start + current_.length);
}

void SpellSession::ignoreAll()
{
    if (atEnd_)
        return;
    ignored_.insert(word());
    ignore();
}

void SpellSession::add()
{
    if (atEnd_)
        return;
    // A word too long for the table is still passed over in this walk.
    if (!words_.add(word()))
        ignored_.insert(word());
    ignore();
}

void SpellSession::advanceFrom(qsizetype position)
{
    // The words are found again after each change, since a replacement
    // moves every word after it.
    bool rescan = true;
    while (rescan) {
        rescan = false;
        for (const WordSpan& span : findWords(text_)) {
            if (span.start < position)
                continue;
            const QString candidate = text_.mid(span.start, span.length);
            if (ignored_.contains(candidate) || words_.isKnown(candidate))
                continue;
            if (auto change = changes_.constFind(candidate); change != changes_.cend()) {
                text_.replace(span.start, span.length, *change);
                // Going on behind the replacement keeps it from being examined itself; otherwise
                // changing "foo" to "foo bar" would never end. With "teh" at 8 replaced by "the",
                // the next scan starts at 11.
                position = span.start + change->size();
                rescan = true;
                break;
            }
            current_ = span;
            atEnd_ = false;
            return;
        }
    }
    current_ = {};
    atEnd_ = true;
}

}  // namespace velmora
