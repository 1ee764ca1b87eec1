#include "update_download.h"

#include <cstdio>

namespace velmora {

ArchiveDownload::ArchiveDownload(QString archivePath)
    : archivePath_(std::move(archivePath)), file_(archivePath_ + QStringLiteral(".XXXXXX"))
{
}

bool ArchiveDownload::open() { return file_.open(); }

HttpClient::Sink ArchiveDownload::sink()
{
    return [this](const QByteArray& piece) {
        if (file_.write(piece) != piece.size())
            return false;
        hash_.addData(piece);
        size_ += piece.size();
        return true;
    };
}

bool ArchiveDownload::commit()
{
    if (!file_.flush())
        return false;
    file_.close();
    if (::rename(QFile::encodeName(file_.fileName()).constData(), QFile::encodeName(archivePath_).constData()) != 0)
        return false;
    file_.setAutoRemove(false);
    return true;
}

}  // namespace velmora
