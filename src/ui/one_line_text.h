#pragma once

#include <QString>
#include <QValidator>

namespace velmora {

// The text a one-line field holds: control characters (tab, carriage
// return, line feed, Esc and the others) and the line and paragraph
// separators are dropped. Memo fields keep theirs.
QString oneLineText(const QString& text);

// The validator of the one-line entry fields: what is typed, pasted,
// dropped or set keeps only its one-line text, with letters upper-cased
// when asked.
class OneLineValidator : public QValidator {
public:
    explicit OneLineValidator(bool upperCase, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    bool upperCase_;
};

}  // namespace velmora
