#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPixmap>

#include <optional>

namespace velmora {

// A display-only picture box: shows an image file's bytes scaled to fit the
// box, keeping the picture's proportions. Empty bytes show nothing.
class LogoBox : public QLabel {
    Q_OBJECT
public:
    explicit LogoBox(QWidget* parent = nullptr);

    void setPicture(const QByteArray& bytes);
    bool hasPicture() const { return !picture_.isNull(); }
    // The size the picture is drawn at; empty when there is none.
    QSize shownSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();

    QPixmap picture_;
};

// The bytes of a picture file for the logo; nothing when the file is missing
// or is not a picture the program can show.
std::optional<QByteArray> readLogoFile(const QString& path);

// The file types offered when a logo is chosen.
QString logoFileFilter();

}  // namespace velmora
