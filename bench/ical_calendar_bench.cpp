// The calendar file of a large fleet's renewals: 20,000 vehicles with their
// four dated renewals each, made into events and written as one file with
// libical, beside reading it back.

#include <benchmark/benchmark.h>

#include "ical_calendar.h"
#include "renewals_calendar.h"

using namespace velmora;

namespace {

constexpr int vehicleCount = 20000;

QVector<Renewal> fleetRenewals()
{
    // A fixed start rather than today, so the due dates are the same in every run.
    const QDate from(2025, 12, 1);
    QVector<Renewal> renewals;
    for (int i = 1; i <= vehicleCount; ++i)
        for (RenewalType type : {RenewalType::Mot, RenewalType::Tax, RenewalType::Insurance, RenewalType::Service}) {
            Renewal renewal;
            // Right-aligned in ten characters: vehicle 1 gives nine spaces and a 1, with R00000001
            // as its regno.
            renewal.code = QStringLiteral("%1").arg(i, 10);
            renewal.regno = QStringLiteral("R%1").arg(i, 8, 10, QChar(u'0'));
            renewal.type = type;
            // 7 and 395 share no factor, so within one type 395 vehicles in a row fall on 395
            // different days, 1 December 2025 to 30 December 2026, before the dates repeat; the
            // type shifts them by multiples of 91 days.
            renewal.due = from.addDays((i * 7 + static_cast<int>(type) * 91) % 395);
            renewals.append(renewal);
        }
    return renewals;
}

CalendarFile fleetCalendar()
{
    return {.prodId = QStringLiteral("-//Velmora//Velmora 1.01C//EN"),
            .stamp = QDateTime(QDate(2025, 12, 1), QTime(9, 0), Qt::UTC),
            .events = renewalEvents(fleetRenewals(), QStringLiteral("FLEET1"), 14)};
}

void BM_RenewalEvents(benchmark::State& state)
{
    // Built before the loop, so only renewalEvents is timed.
    const QVector<Renewal> renewals = fleetRenewals();
    for (auto _ : state)
        benchmark::DoNotOptimize(renewalEvents(renewals, QStringLiteral("FLEET1"), 14));
    // 20,000 vehicles by four types: 80,000 renewals an iteration.
    state.SetItemsProcessed(state.iterations() * renewals.size());
}
BENCHMARK(BM_RenewalEvents)->Unit(benchmark::kMillisecond);

void BM_WriteCalendar(benchmark::State& state)
{
    const CalendarFile calendar = fleetCalendar();
    qint64 bytes = 0;
    // Taking the size uses the result, and the last one is reported as file_bytes.
    for (auto _ : state)
        bytes = writeCalendar(calendar).size();
    state.SetItemsProcessed(state.iterations() * calendar.events.size());
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteCalendar)->Unit(benchmark::kMillisecond);

void BM_ReadCalendar(benchmark::State& state)
{
    const QByteArray text = writeCalendar(fleetCalendar());
    for (auto _ : state)
        benchmark::DoNotOptimize(readCalendar(text));
    // Counts the renewals put in, not the events read back.
    state.SetItemsProcessed(state.iterations() * vehicleCount * 4);
}
BENCHMARK(BM_ReadCalendar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
