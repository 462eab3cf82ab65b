#include "PedestrianCompositionDetailTableModel.h"

#include <algorithm>

#include "KovaDbGlobals.h"
#include "PedestrianEditorSupport.h"
#include "PedestrianType.h"

namespace pes = PedestrianEditorSupport;

PedestrianCompositionDetailTableModel::PedestrianCompositionDetailTableModel(QObject* parent)
    : QAbstractTableModel(parent), mlHeaders{pes::text(pes::TypeCodeColumn), pes::text(pes::TypeNameColumn),
                                             pes::text(pes::ShareColumn)}
{}

int PedestrianCompositionDetailTableModel::rowCount(const QModelIndex&) const
{
    return mlDetails.size();
}

int PedestrianCompositionDetailTableModel::columnCount(const QModelIndex&) const
{
    return mlHeaders.size();
}

QVariant PedestrianCompositionDetailTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mlDetails.size())
        return QVariant();
    const PedestrianCompositionDetail& detail = mlDetails.at(index.row());
    switch (index.column()) {
    case 0:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::number(detail.pedestrianTypeCode);
        break;
    case 1: {
        const auto it = ghPedestrianType.constFind(detail.pedestrianTypeCode);
        if (it == ghPedestrianType.constEnd())
            return QVariant();
        if (role == Qt::DisplayRole)
            return it->pedestrianTypeName;
        if (role == Qt::EditRole)
            return detail.pedestrianTypeCode;
        break;
    }
    case 2:
        if (role == Qt::DisplayRole)
            return QString::number(detail.ratio, 'f', 0);
        if (role == Qt::EditRole)
            return detail.ratio;
        break;
    default:
        break;
    }
    return QVariant();
}

bool PedestrianCompositionDetailTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= mlDetails.size())
        return false;
    if (index.column() == 1)
        mlDetails[index.row()].pedestrianTypeCode = value.toInt();
    else if (index.column() == 2)
        mlDetails[index.row()].ratio = value.toDouble();
    return true;
}

QVariant PedestrianCompositionDetailTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < mlHeaders.size() ? QVariant(mlHeaders.at(section)) : QVariant();
    return QString::number(section);
}

Qt::ItemFlags PedestrianCompositionDetailTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 1 || index.column() == 2)
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    if (index.column() == 0)
        return QAbstractTableModel::flags(index) | Qt::ItemIsSelectable;
    return Qt::NoItemFlags;
}

void PedestrianCompositionDetailTableModel::setDetails(const QList<PedestrianCompositionDetail>& details)
{
    beginResetModel();
    mlDetails = details;
    endResetModel();
}

void PedestrianCompositionDetailTableModel::addDetail(const QModelIndex& parent)
{
    if (ghPedestrianType.isEmpty())
        return;
    const QList<long> codes = ghPedestrianType.keys();
    beginInsertRows(parent, mlDetails.size(), mlDetails.size());
    PedestrianCompositionDetail detail;
    detail.pedestrianTypeCode = int(*std::min_element(codes.cbegin(), codes.cend()));
    detail.ratio = 1.0;
    mlDetails.append(detail);
    endInsertRows();
}

void PedestrianCompositionDetailTableModel::removeDetail(const QModelIndex& index)
{
    if (index.row() < 0 || index.row() >= mlDetails.size())
        return;
    beginRemoveRows(index.parent(), index.row(), index.row());
    mlDetails.removeAt(index.row());
    endRemoveRows();
}
