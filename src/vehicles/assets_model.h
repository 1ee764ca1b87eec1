#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QRgb>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "asset_color.h"
#include "date_text.h"
#include "table.h"

namespace velmora {

// The vehicle list of the Main Vehicle Register: every vehicle of VELASSET
// in VELASS4 order (in service first, then disposed, each by registration
// number), read in one bulk read of the fields the list needs only, in
// thirteen columns. Only Mileage can be
// edited; every other column takes the row's status colour (ASSETCOLOR) as
// its background. A row holds the texts it shows, made once when it is read,
// and the fields its colour is worked out from; the colour is worked out
// once per row and again when the row, today or the warning thresholds
// change.
class AssetsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        RegNo,
        Vin,
        Maker,
        ModelName,
        Mileage,
        VehicleType,
        Supplier,
        PowerType,
        NextMot,
        NextTax,
        NextService,
        NextInsurance,
        NextMileage,
        ColumnCount
    };

    // Stores a typed mileage into the vehicle listed as shown (its record as
    // the row holds it); returns the record as it now is, or a blank record
    // (record number 0) when nothing is to change on the row.
    using MileageStore = std::function<Record(const Record& shown, qint64 mileage)>;

    explicit AssetsModel(QObject* parent = nullptr);

    // While one is held, the rows' colours are judged under the today and
    // thresholds of the moment it was made: a paint of the list asks for
    // hundreds of them.
    class SameJudging {
    public:
        explicit SameJudging(const AssetsModel& model);
        ~SameJudging();
        SameJudging(const SameJudging&) = delete;
        SameJudging& operator=(const SameJudging&) = delete;

    private:
        const AssetsModel& model_;
    };

    void setMileageStore(MileageStore store) { mileageStore_ = std::move(store); }

    // Reads the rows again from the table (VELASS4 order).
    void load(const Table& velasset);
    // Takes a record read again for the row that lists it, keeping the
    // list's fields of it; a blank record (the vehicle gone) leaves the row
    // as it was.
    void updateRow(const Record& vehicle);

    qint64 recnoAt(int row) const;  // 0 outside the rows
    QString codeAt(int row) const;  // as stored, right-aligned in 10
    int rowOf(qint64 recno) const;  // -1 when not listed
    // The row's record: the listed columns, then CODE and DISPOSED, as the
    // row holds them (characters padded to their width, as stored).
    Record recordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    // One vehicle as the list holds it: its texts one after another (the
    // code as stored, then each column's text as shown), where each ends,
    // and the fields its status colour depends on, with the colour once
    // worked out and the judging it was worked out under.
    struct Row {
        qint64 recno = 0;
        QString texts;
        std::array<quint16, ColumnCount + 1> ends{};
        DateOrder dateOrder = DateOrder::DayFirst;  // of the dates among the texts
        AssetColorFields status;
        mutable QRgb colour = 0;
        mutable quint32 colourJudging = 0;  // 0: not worked out yet
    };

    void indexFields(const Table& velasset);
    // The list's fields of a vehicle's record.
    Record listed(const Record& vehicle) const;
    // The row of a record holding the list's fields in their order.
    Row rowFrom(const Record& listedVehicle) const;
    // Text i of the row: 0 the code, column c at c + 1.
    static QString textOf(const Row& row, int i);
    // A column's text as shown now (dates in today's display order).
    QString shownText(const Row& row, int column) const;
    // The value of field i of the list's fields, as stored.
    QVariant heldValue(const Row& row, int field) const;
    // The row's status colour and its reason, as of today.
    AssetStatus statusOf(const Row& row) const;
    QRgb colourOf(const Row& row) const;
    // The background brush of a colour, as a cell's value.
    QVariant brushOf(QRgb colour) const;
    // The number of the judging (today and the two thresholds) the colours
    // are worked out under; a new number when one of them has changed.
    quint32 currentJudging() const;

    std::vector<Row> rows_;
    QHash<qint64, int> rowOfRecno_;
    std::shared_ptr<const QVector<FieldDef>> listFields_;
    QString tableName_;
    int codeField_ = -1;
    struct ColourFields {
        int disposed, nextMot, nextTax, nextIns, nextSrv, mileage, nxtMileage;
    } colourFields_{};
    struct Judging {
        QDate today;
        double warningPeriod = 0;
        double warningDistance = 0;
        bool operator==(const Judging&) const = default;
    };
    mutable Judging judging_;
    mutable quint32 judgingNumber_ = 0;
    mutable int judgingHeld_ = 0;
    MileageStore mileageStore_;
    mutable std::vector<std::pair<QRgb, QVariant>> brushes_;
};

}  // namespace velmora
