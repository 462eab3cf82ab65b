// The crossing points of one connector area in the conflict relation dialog: both lane
// connectors, who has priority and which solution applies, on a working copy of the
// parameters. Its delegate offers the priority types and the solution names in combo boxes.
// Owned by the dialog; GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QSharedPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include "CrossPointId.h"
#include "InteractionModelParameterProvider.h"
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT CrossPointInteractionRelationshipTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Params = QHash<CrossPointId, InteractionModelParameterProvider::InteractionParam>;
    enum Column { FirstConnector, SecondConnector, Priority, SolutionName };

    CrossPointInteractionRelationshipTableModel(QSharedPointer<InteractionModelParameterProvider> provider,
                                                QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Section 3, edit role: a solution name of the provider is given to every row. Answers false
    // in every case (the header itself keeps no data).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    void setCrossPoints(const Params& points);
    Params crossPoints() const { return mhPoints; }
    // Equal right of way on every row (true), or every row's own priority again (false).
    void setAllDontCare(bool dontCare);
    // Every row back to the priority the traffic rules give it.
    void resetPriorityTypes();

signals:
    void priorityTypeChanged(QModelIndex index);

private:
    CrossPointId keyAt(int row) const;

    QSharedPointer<InteractionModelParameterProvider> mpProvider;
    Params mhPoints;
    QList<CrossPointId> mlKeys; // row order: the hash's own key order at the last change of keys
    QStringList mlHeaders;
};

class KOVA_WIN_EXPORT InteractionRelationshipCrossPointsTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit InteractionRelationshipCrossPointsTableItemDelegate(QObject* parent = nullptr);

    void setSolutionNames(const QStringList& names) { mlSolutionNames = names; }
    QStringList solutionNames() const { return mlSolutionNames; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    QList<InteractionModelParameterProvider::PriorityType> mlPriorityTypes;
    QStringList mlSolutionNames;
};
