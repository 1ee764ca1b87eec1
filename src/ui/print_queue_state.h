#pragma once

#include <QString>

namespace velmora {

// Asks the spooler whether the named print queue (empty: the spooler's
// default queue) takes a job now: it exists, accepts jobs and is not stopped.
// The spooler may refuse a job that Qt would still count as printed, so a
// print is checked here before it is handed over.
bool printQueueTakesJobs(const QString& queueName);

}  // namespace velmora
