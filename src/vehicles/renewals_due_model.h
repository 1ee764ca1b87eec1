#pragma once

#include <QAbstractTableModel>
#include <QVector>

#include "renewals.h"

namespace velmora {

// The rows of the Renewals Due list: one renewal each, in the order given,
// in four columns; every cell takes the renewal's urgency colour as the
// vehicle list shows it, the date in the register's date order.
class RenewalsDueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Registration, Renewal, Reason, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRenewals(QVector<velmora::Renewal> renewals, const RenewalRules& rules);
    const QVector<velmora::Renewal>& renewals() const { return renewals_; }
    const RenewalRules& rules() const { return rules_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<velmora::Renewal> renewals_;
    QVector<QColor> colours_;  // worked out once per row
    RenewalRules rules_;
};

// The headings of the four columns.
const QStringList& renewalColumnHeadings();

// The texts of a renewal's row as the list and its report show them: its
// date ("" for none), registration, kind and reason.
QStringList renewalRowTexts(const Renewal& renewal, const RenewalRules& rules);

}  // namespace velmora
