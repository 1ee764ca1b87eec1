#include "print_queue_state.h"

#include <cups/cups.h>

namespace velmora {

namespace {

// The spooler's value for a stopped queue in "printer-state".
constexpr const char* stoppedState = "5";

}  // namespace

bool printQueueTakesJobs(const QString& queueName)
{
    // A queue name may carry an instance after a slash ("queue/instance").
    const QString trimmed = queueName.trimmed();
    const QByteArray name = trimmed.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = trimmed.section(u'/', 1).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool takesJobs =
        accepting && qstrcmp(accepting, "true") == 0 && !(state && qstrcmp(state, stoppedState) == 0);
    cupsFreeDests(1, dest);
    return takesJobs;
}

}  // namespace velmora
