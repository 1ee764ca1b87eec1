#pragma once

#include <QString>

namespace velmora {

// The single-instance handle file: the running copy holds it with an
// exclusive flock for its whole run, so a second copy cannot get it.
class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Creates the file when missing and takes it. Only once it is ours is
    // it emptied, so a running copy's file is never touched. False when
    // another copy holds it (or it cannot be created).
    bool acquire(const QString& path);
    bool held() const { return fd_ >= 0; }
    int handle() const { return fd_; }

private:
    int fd_ = -1;
};

// Takes the handle file at instanceFilePath() into `instance` and records
// its handle in `filehandle`. When another copy holds it, says so and ends
// the program.
void holdSingleInstance(SingleInstance& instance);

}  // namespace velmora
