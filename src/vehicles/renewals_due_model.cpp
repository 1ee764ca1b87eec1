/*
 * Holds the renewals, their rules and one colour per row for the list view. setRenewals() replaces
 * all three together, and data() answers from them; the row texts come from a function the report
 * uses too, so both show the same words.
 */
#include "renewals_due_model.h"

#include <QBrush>

#include "asset_color.h"
#include "date_text.h"

namespace velmora {

const QStringList& renewalColumnHeadings()
{
    static const QStringList headings{QStringLiteral("Date"), QStringLiteral("Registration"), QStringLiteral("Renewal"),
                                      QStringLiteral("Reason")};
    return headings;
}

QStringList renewalRowTexts(const Renewal& renewal, const RenewalRules& rules)
{
    const QDate when = renewal.when();
    // Four texts in the order of the Column enum, which data() uses as positions in this list.
    return {when.isValid() ? dateText(when) : QString(), renewal.regno, renewalTypeName(renewal.type),
            renewalReason(renewal, rules)};
}

void RenewalsDueModel::setRenewals(QVector<velmora::Renewal> renewals, const RenewalRules& rules)
{
    // The changes stay between the begin and end of the reset, so a view drops its old indexes
    // before it reads the new rows.
    beginResetModel();
    renewals_ = std::move(renewals);
    rules_ = rules;
    colours_.clear();
    colours_.reserve(renewals_.size());
    // Goes over the member, as the parameter has been moved from. Colour and renewal share the
    // same position.
    for (const velmora::Renewal& renewal : renewals_)
        colours_.append(urgencyColor(renewalUrgency(renewal, rules_)));
    endResetModel();
}

// The table is flat: a valid parent is a cell, and cells have no children.
int RenewalsDueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(renewals_.size()); }

int RenewalsDueModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RenewalsDueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= renewals_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return renewalRowTexts(renewals_[index.row()], rules_).value(index.column());
    case Qt::BackgroundRole:
        return QBrush(colours_[index.row()]);
    case Qt::ForegroundRole:
        // Fixed to black, whatever text colour the palette has.
        return QBrush(Qt::black);
    default:
        return {};
    }
}

QVariant RenewalsDueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return renewalColumnHeadings().value(section);
}

}  // namespace velmora
