#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QTemporaryFile>

#include "http_client.h"

namespace velmora {

// The update archive as it is downloaded: written piece by piece into a
// temporary file beside `archivePath` and hashed (SHA-256) as it goes, so
// an archive of any size takes little memory. Nothing is at `archivePath`
// until commit(); a download let go without it leaves nothing behind.
class ArchiveDownload {
public:
    explicit ArchiveDownload(QString archivePath);
    ArchiveDownload(const ArchiveDownload&) = delete;
    ArchiveDownload& operator=(const ArchiveDownload&) = delete;

    // False when the folder cannot take the file.
    bool open();
    // Takes the pieces the HTTP client receives; refuses when the disk does.
    HttpClient::Sink sink();

    QString path() const { return archivePath_; }
    qint64 size() const { return size_; }
    QByteArray sha256() const { return hash_.result(); }

    // Puts the whole file in place at path(); false when that fails.
    bool commit();

private:
    QString archivePath_;
    QTemporaryFile file_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 size_ = 0;
};

}  // namespace velmora
