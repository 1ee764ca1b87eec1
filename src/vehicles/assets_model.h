#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

#include <functional>

#include "asset_color.h"
#include "table.h"

namespace velmora {

// The vehicle list of the Main Vehicle Register: every vehicle of VELASSET
// in VELASS4 order (in service first, then disposed, each by registration
// number), read in one bulk read of the fields the list needs only, in
// thirteen columns. Only Mileage can be
// edited; every other column takes the row's status colour (ASSETCOLOR) as
// its background, worked out from the row each time it is drawn.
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

    void setMileageStore(MileageStore store) { mileageStore_ = std::move(store); }

    // Reads the rows again from the table (VELASS4 order).
    void load(const Table& velasset);
    // Takes a record read again for the row that lists it, keeping the
    // list's fields of it; a blank record (the vehicle gone) leaves the row
    // as it was.
    void updateRow(const Record& vehicle);

    qint64 recnoAt(int row) const;    // 0 outside the rows
    QString codeAt(int row) const;    // as stored, right-aligned in 10
    int rowOf(qint64 recno) const;    // -1 when not listed
    // The row's record: the listed columns, then CODE and DISPOSED.
    const Record& recordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    void indexFields(const Table& velasset);
    // The list's fields of a vehicle's record.
    Record listed(const Record& vehicle) const;
    // The row's status colour and its reason, as of today.
    AssetStatus statusOf(const Record& vehicle) const;

    QVector<Record> rows_;
    QHash<qint64, int> rowOfRecno_;
    std::shared_ptr<const QVector<FieldDef>> listFields_;
    int codeField_ = -1;
    struct ColourFields {
        int disposed, nextMot, nextTax, nextIns, nextSrv, mileage, nxtMileage;
    } colourFields_{};
    MileageStore mileageStore_;
};

}  // namespace velmora
