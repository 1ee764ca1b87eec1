#include <gtest/gtest.h>

#include "asset_color.h"
#include "overview_figures.h"
#include "overview_fixture.h"

namespace velmora::test {
namespace {

using namespace schema::field;

TEST_F(OverviewTest, TheFleetIsCountedByTheColourOfTheVehicleList)
{
    addVehicle(1, {{DISPOSED, on("01/01/2026")}, {NEXTMOT, on("01/01/2020")}});
    addVehicle(2, {{NEXTMOT, on("14/06/2026")}});
    addVehicle(3, {{MILEAGE, 100001}});
    addVehicle(4, {{NEXTTAX, on("15/06/2026")}});
    addVehicle(5, {{NEXTINS, on("28/06/2026")}});
    addVehicle(6, {{NEXTSRV, on("29/06/2026")}});
    addVehicle(7, {});
    addVehicle(8, {{NEXTMOT, on("01/01/2020")}});
    {
        auto velasset = open(schema::table::VELASSET);
        velasset->goRecord(8);
        velasset->deleteRecord();
    }
    const auto velasset = open(schema::table::VELASSET);
    const StatusCounts counts = fleetByStatus(*velasset, today, 14, 1000);
    EXPECT_EQ(counts, (StatusCounts{1, 2, 2, 2}));

    // The same counts as the rule gives each row the program reads.
    StatusCounts byRows;
    for (const Record& row : velasset->rows()) {
        const QColor colour = ASSETCOLOR(AssetColorFields::of(row), today, 14, 1000);
        (colour == disposedColor  ? byRows.disposed
         : colour == overdueColor ? byRows.overdue
         : colour == dueColor     ? byRows.due
                                  : byRows.inOrder)++;
    }
    EXPECT_EQ(counts, byRows);
    EXPECT_EQ(fleetByStatus(*velasset, today, 15, 1000), (StatusCounts{1, 2, 3, 1}));
}

TEST_F(OverviewTest, CostsAreSummedByMonthAndKindOverTheLast24Months)
{
    addCost("MOT", "01/07/2024", 40);  // the first day of the first month
    addCost("MOT", "30/06/2024", 999);  // the month before: left out
    addCost("TAX", "10/07/2024", 200);
    addCost("TAX", "20/07/2024", 15.5);
    addCost("SRV", "15/06/2026", 120.25);
    addCost("SRV", "30/06/2026", 10);  // later this month: counted
    addCost("SRV", "01/07/2026", 999);  // next month: left out
    addCost("INS", "05/01/2026", 500);
    addCost("INC", "05/01/2026", 80);
    addCost("XYZ", "06/01/2026", 20);  // a kind of no list: with the incidents
    addCost("INC", "", 999);  // no date: left out
    addCost("INC", "07/01/2026", 999);
    {
        auto velevent = open(schema::table::VELEVENT);
        velevent->goBottom();
        velevent->deleteRecord();
    }
    const MonthlyFigures costs = costsByMonth(*open(schema::table::VELEVENT), today);
    EXPECT_EQ(costs.firstMonth, on("01/07/2024"));
    EXPECT_EQ(costs.monthCount, 24);
    EXPECT_EQ(costs.series, (QStringList{"MOT", "Tax", "Services", "Insurance", "Incidents"}));

    const struct {
        int series;
        const char* month;
        double expected;
    } cells[] = {{0, "01/07/2024", 40},  {1, "01/07/2024", 215.5}, {2, "01/06/2026", 130.25},
                 {3, "01/01/2026", 500}, {4, "01/01/2026", 100},   {2, "01/07/2024", 0}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.month);
        EXPECT_DOUBLE_EQ(costs.values[c.series][costs.monthOf(on(c.month))], c.expected);
    }
    EXPECT_DOUBLE_EQ(costs.total(), 40 + 215.5 + 130.25 + 500 + 100);
}

TEST_F(OverviewTest, RenewalsOfVehiclesInServiceAreCountedByMonthForTwelveMonths)
{
    addVehicle(1, {{NEXTMOT, on("15/06/2026")}, {NEXTTAX, on("14/06/2026")}, {NEXTINS, on("31/05/2027")}});
    addVehicle(2, {{NEXTMOT, on("30/06/2026")}, {NEXTSRV, on("01/06/2027")}, {NEXTINS, on("01/05/2027")}});
    addVehicle(3, {{NEXTMOT, on("20/06/2026")}, {DISPOSED, on("01/01/2026")}});
    addVehicle(4, {{NEXTSRV, on("10/09/2026")}, {NEXTTAX, on("11/09/2026")}});
    const MonthlyFigures renewals = renewalsByMonth(*open(schema::table::VELASSET), today);
    EXPECT_EQ(renewals.firstMonth, on("01/06/2026"));
    EXPECT_EQ(renewals.monthCount, 12);
    EXPECT_EQ(renewals.series.size(), 5);

    const struct {
        RenewalSeries series;
        const char* month;
        double expected;
    } cells[] = {
        {RenewalSeries::Mot, "01/06/2026", 2},  // today and later this month; not the disposed one
        {RenewalSeries::Tax, "01/06/2026", 0},  // yesterday is overdue, not falling due
        {RenewalSeries::Insurance, "01/05/2027", 2},  // the twelfth month, to its last day
        {RenewalSeries::Service, "01/09/2026", 1},   {RenewalSeries::Tax, "01/09/2026", 1},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.month);
        EXPECT_DOUBLE_EQ(renewals.values[int(c.series)][renewals.monthOf(on(c.month))], c.expected);
    }
    // The service of 01/06/2027 falls in the thirteenth month.
    EXPECT_DOUBLE_EQ(renewals.total(), 6);
}

TEST_F(OverviewTest, ForecastsOfServiceByMileageAreCountedInTheirMonth)
{
    const auto reading = [](int code, const char* date, double mileage) {
        add(schema::table::VELEVENT, {{ASSETNO, QStringLiteral("%1").arg(code, 10)},
                                      {ETYPE, QStringLiteral("SRV")},
                                      {EDATE, on(date)},
                                      {MILEAGE, mileage}});
    };
    // 1,000 miles a month, 13,000 reached two months after the last reading.
    addVehicle(1, {{NXTMILEAGE, 13000}});
    reading(1, "15/12/2025", 6000);
    reading(1, "15/05/2026", 11000);
    // The same pace, disposed of: not counted.
    addVehicle(2, {{NXTMILEAGE, 13000}, {DISPOSED, on("01/06/2026")}});
    reading(2, "15/12/2025", 6000);
    reading(2, "15/05/2026", 11000);
    // One reading gives no pace; a forecast beyond the twelfth month is left out.
    addVehicle(3, {{NXTMILEAGE, 13000}});
    reading(3, "15/05/2026", 11000);
    addVehicle(4, {{NXTMILEAGE, 40000}});
    reading(4, "15/12/2025", 6000);
    reading(4, "15/05/2026", 11000);

    const MonthlyFigures renewals = loadOverviewFigures(today).renewals;
    const QVector<double>& forecasts = renewals.values[int(RenewalSeries::ServiceByMileage)];
    QVector<double> expected(12, 0);
    expected[renewals.monthOf(on("15/07/2026"))] = 1;
    EXPECT_EQ(forecasts, expected);
}

}  // namespace
}  // namespace velmora::test
