// The type-and-share rows of the composition being edited in the composition dialog: type code,
// type name (from ghPedestrianType) and share (a relative weight). Owned by the dialog. GUI thread.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "KovaWinGlobal.h"
#include "PedestrianComposition.h"

class KOVA_WIN_EXPORT PedestrianCompositionDetailTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PedestrianCompositionDetailTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setDetails(const QList<PedestrianCompositionDetail>& details);
    QList<PedestrianCompositionDetail> details() const { return mlDetails; }
    // A row of the type with the lowest code and share 1 at the end (at least one type exists).
    void addDetail(const QModelIndex& parent);
    void removeDetail(const QModelIndex& index);

private:
    QStringList mlHeaders;
    QList<PedestrianCompositionDetail> mlDetails;
};
