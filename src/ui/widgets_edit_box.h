#pragma once

#include <QPlainTextEdit>

namespace velmora {

// The multi-line box for memo fields: yellow while focused, overwrite
// typing as in every entry field (Insert toggles it), F8 types the start
// date, and Tab moves on to the next control.
class EditBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmora
