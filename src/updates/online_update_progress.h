#pragma once

#include <QTime>
#include <QVector>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

namespace velmora {

// The download's progress: a bar of twenty blocks, the file's size, when
// the download started, how much has arrived (and what share of the whole)
// and about how long the rest will take, estimated from the start time.
// The start time is also kept in seconds since midnight, in a hidden field.
class UpdateProgressArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int blockCount = 20;

    explicit UpdateProgressArea(QWidget* parent = nullptr);

    // Every block white again.
    void clearBlocks();
    // "Started Download at" and the hidden start field from now;
    // "Approx. Time Remaining" emptied.
    void startTiming(const QTime& now);
    void setFileSize(qint64 bytes);
    // received of total bytes have arrived by now (total -1: unknown).
    void showProgress(qint64 received, qint64 total, const QTime& now);

    int filledBlocks() const { return filled_; }
    QLineEdit* fileSizeField() const { return fileSize_; }
    QLineEdit* startedField() const { return started_; }
    QLineEdit* downloadedField() const { return downloaded_; }
    QLabel* percentLabel() const { return percent_; }
    QLineEdit* remainingField() const { return remaining_; }
    QLineEdit* startSecondsField() const { return startSeconds_; }

private:
    void fillBlocks(int count);

    QVector<QFrame*> blocks_;
    int filled_ = 0;
    QLineEdit* fileSize_;
    QLineEdit* started_;
    QLineEdit* downloaded_;
    QLabel* percent_;
    QLineEdit* remaining_;
    QLineEdit* startSeconds_;
};

}  // namespace velmora
