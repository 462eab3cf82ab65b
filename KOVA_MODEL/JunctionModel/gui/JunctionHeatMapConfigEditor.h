// The heat-map settings window "实时热力图参数" with its colour table: up to five value intervals per
// indicator, each with a colour, and the choice of indicator and of what is coloured (junction,
// approaches or turns). It writes the heat-map fields of gJunctionChartConfig and, after every
// evaluation of a run, gives every junction item the colours of its current values, which the
// items paint. One instance without parent (gpJunctionHeatMapEditor), owned by the junction
// model's GUI part. GUI thread only: the colours are computed from the result holders under the
// evaluation's lock (applyHeatMapColours) and painted from the items' own colour fields.
#pragma once
#include <QColor>
#include <QHash>
#include <QMap>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include "JunctionChartConfig.h"
#include "KovaModelGlobal.h"

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;

// The colour list of the chosen indicator as a table: interval number, lower and upper bound
// (the first lower bound shown as "MIN", the last upper bound as "MAX"), colour name.
class KOVA_MODEL_EXPORT HeatMapColorModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit HeatMapColorModel(QObject* parent = nullptr);

    // Rebuilds the rows from a list and keeps it, each upper bound set to the next lower bound.
    void setIntervals(QMap<int, HeatMapInterval> list);
    // Applies one edited cell to the kept list and to the indicator's list in gJunctionChartConfig.
    void updateInterval(const QModelIndex& index, const QVariant& value);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QMap<int, HeatMapInterval> intervals;
    int currentIndicator = -1;

signals:
    void updateHeatMapConfig(JunctionChartConfig config);
};

// The colour column's editor: a combo box of the five offered colours, shown as swatches.
class KOVA_MODEL_EXPORT HeatMapColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HeatMapColorDelegate(QObject* parent = nullptr);
    static const QList<QColor>& offeredColors();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class KOVA_MODEL_EXPORT JunctionHeatMapConfigEditior : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionHeatMapConfigEditior(QWidget* parent = nullptr);
    ~JunctionHeatMapConfigEditior() override;

    // Gives every junction the colour of the interval holding its latest value (the last matching
    // interval wins), for the chosen indicator and unit; nothing while the heat map is off.
    // Reads the result holders: the evaluation's hand-over calls it under its lock, any other
    // caller takes the lock here.
    void applyHeatMapColours();
    // Copies the chosen indicator (when one is chosen) and the check box into gJunctionChartConfig.
    void applySelection();
    void addInterval();
    void deleteInterval();
    void validateIntervalEdit(QStandardItem* item);
    void setControlsEnabled(bool on);
    void initIntervalDefaults();

    HeatMapColorModel* colorModel() const { return mpModel; }

public slots:
    void afterLoadNet() {} // the settings are not stored with a network
    void beforeSimStart();
    void afterSimEnd();
    void updateHeatMapDisplay(bool checked);
    void onHeatMapDataUpdated(JunctionChartConfig config);
    void onHeatMapConfigUpdated(JunctionChartConfig config);

signals:
    void heatMapDataUpdated(JunctionChartConfig config);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupConnections();

    HeatMapColorModel* mpModel;
    HeatMapColorDelegate* mpDelegate;
    QHash<QString, int> mIndicatorButtonIds; // object name of an indicator button to indicator id
    QCheckBox* mpHeatMapOn;
    QGroupBox* mpIndicatorGroup;
    QGroupBox* mpUnitGroup;
    QList<QRadioButton*> mIndicatorButtons;
    QRadioButton* mpJunctionUnit;
    QRadioButton* mpLinkUnit;
    QRadioButton* mpTurnUnit;
    QTableView* mpColorView;
    QPushButton* mpAdd;
    QPushButton* mpDelete;
    QDialogButtonBox* mpButtons;
};

KOVA_MODEL_EXPORT extern JunctionHeatMapConfigEditior* gpJunctionHeatMapEditor;
