// The conflict relation dialog: per connector area its crossing points (who yields, which
// solution applies) and the effective distance of each entrance link. It keeps no data of its
// own beyond working copies taken from the interaction model's parameter provider whenever it is
// shown; only "保存" gives them back through the provider's setters (which store the whole
// interaction document). While shown, the selected crossing point's lane connectors are coloured
// on the map and the selected entrance link carries a distance mark. Made and owned by the
// interaction-setting map tool (the main window is its parent); modeless; GUI thread only.
#pragma once
#include <QDialog>
#include <QHash>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QStyledItemDelegate>

#include "CrossPointInteractionRelationshipTableModel.h"
#include "KovaWinGlobal.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class CrossPointHeaderView;
class EffectiveDistMarkItem;

// Only the distance column of the entrance-link table is editable: a non-negative number with at
// most 2 decimals.
class KOVA_WIN_EXPORT DistanceNumericDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class KOVA_WIN_EXPORT InteractionRelationshipSettingDialog : public QDialog
{
    Q_OBJECT

public:
    using Colors = QHash<QPair<long, long>, QColor>;

    InteractionRelationshipSettingDialog(QSharedPointer<InteractionModelParameterProvider> provider,
                                         QWidget* parent = nullptr);
    ~InteractionRelationshipSettingDialog() override;

    // Makes the area with that id current when the combo box lists it.
    void selectArea(int areaId);

    QComboBox* areaComboBox() const { return mpAreaComboBox; }
    QTableView* crossPointTableView() const { return mpCrossPointView; }
    QTableWidget* entranceLinkTable() const { return mpEntranceTable; }
    QTabWidget* tabWidget() const { return mpTabWidget; }
    CrossPointInteractionRelationshipTableModel* crossPointModel() const { return mpCrossPointModel; }
    EffectiveDistMarkItem* distanceMark() const { return mpDistanceMark.data(); }
    const QHash<long, double>& workingEffectiveDistances() const { return mhEffectiveDistance; }

public slots:
    int exec() override;
    void dialogFinished(int result);
    void onSaveButtonClicked();
    void onCancelButtonClicked();
    void onCurrentAreaComboBoxIndexChanged(int index);
    void handleEntrenceItemChanged(QTableWidgetItem* item);
    void crossPointTableChangeCurrent(const QModelIndex& current, const QModelIndex& previous);
    void onInteractionPriorityTypeChanged(const QModelIndex& index);
    void onEntrenceLinkTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

signals:
    void interactionRelationshipSettingDialogShown();
    void interactionRelationshipSettingDialogClosed();
    void requireLaneConnectorColorChanged(QHash<QPair<long, long>, QColor> hash);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadParameters();
    // Writes the rows shown (the current area's) back into the network-wide working copy.
    void storeAreaCrossPoints();
    void fillEntranceLinkTable(const QHash<long, double>& distances);
    void highlightCrossPoint(const QModelIndex& index, bool clear);
    void clearHighlights();
    void showDistanceMark(long linkId);
    void hideDistanceMark();
    void switchTab(int index);
    long entranceLinkIdAt(int row) const;
    void repaintLaneConnector(const QPair<long, long>& pair);

    QSharedPointer<InteractionModelParameterProvider> mpProvider;
    QHash<long, double> mhEffectiveDistance;                   // link id -> metres (working copy)
    QHash<QPair<long, long>, int> mhLaneConnectorArea;         // (from lane, to lane) -> area id
    QHash<long, int> mhEntranceLinkArea;                       // from-link id -> area id
    QHash<int, int> mhAreaLaneConnectorCount;                  // area id -> lane connectors
    CrossPointInteractionRelationshipTableModel::Params mhAll; // every crossing point (working copy)

    QComboBox* mpAreaComboBox = nullptr;
    QLabel* mpLaneConnectorCountLabel = nullptr;
    QTabWidget* mpTabWidget = nullptr;
    QTableView* mpCrossPointView = nullptr;
    CrossPointHeaderView* mpHeaderView = nullptr;
    QPushButton* mpCustomizeButton = nullptr;
    QPushButton* mpInitialRightButton = nullptr;
    QPushButton* mpEqualRightButton = nullptr;
    QPushButton* mpQuestionButton = nullptr;
    QTableWidget* mpEntranceTable = nullptr;
    QPushButton* mpSaveButton = nullptr;
    QPushButton* mpCancelButton = nullptr;
    CrossPointInteractionRelationshipTableModel* mpCrossPointModel = nullptr;            // child
    InteractionRelationshipCrossPointsTableItemDelegate* mpCrossPointDelegate = nullptr; // child
    // Owned; in the scene only while shown. Guarded: a scene that goes while the mark is in it
    // deletes the mark with its items.
    QPointer<EffectiveDistMarkItem> mpDistanceMark;
    QWidget* mpExplanationPopup = nullptr; // child, made on first hover
};
