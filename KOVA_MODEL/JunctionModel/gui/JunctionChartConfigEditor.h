// The two settings dialogs of the live charts, which exclude each other: "实时折线图参数" switches
// the line charts on and chooses their indicators and dimension, "实时柱状图参数" the bar charts.
// Both write gJunctionChartConfig and have the live chart window rebuild its charts on OK. One
// instance of each without parent, owned by the junction model's GUI part; GUI thread only.
#pragma once
#include <QWidget>

#include "KovaModelGlobal.h"

class QCheckBox;
class QDialogButtonBox;
class QRadioButton;

class KOVA_MODEL_EXPORT JunctionChartConfigEditor : public QWidget
{
    Q_OBJECT
public:
    enum Kind { LineCharts = 1, BarCharts = 2 };
    explicit JunctionChartConfigEditor(Kind kind, QWidget* parent = nullptr);

    void saveToConfig();
    void loadFromConfig();
    void setControlsEnabled(bool on);
    Kind kind() const { return mKind; }

public slots:
    void onOkClicked();
    void onCancelClicked();
    void onOpenToggled(bool checked);
    void onEvaluationTypeChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool& on() const;
    QList<int>& indicators() const;
    int& dimension() const;
    bool otherOn() const;

    Kind mKind;
    QCheckBox* mpOpen;
    QList<QPair<QCheckBox*, int>> mIndicatorBoxes; // in the order they are stored
    QRadioButton* mpJunction;
    QRadioButton* mpLink;
    QRadioButton* mpTurn;
    QDialogButtonBox* mpButtons;
};

// "实时折线图参数".
class KOVA_MODEL_EXPORT JunctionLineChartConfigEditior : public JunctionChartConfigEditor
{
    Q_OBJECT
public:
    explicit JunctionLineChartConfigEditior(QWidget* parent = nullptr) : JunctionChartConfigEditor(LineCharts, parent)
    {}
    // Nothing to take from a loaded network: the settings are not stored with it.
    void afterLoadNet() {}
};

// "实时柱状图参数".
class KOVA_MODEL_EXPORT JunctionBarChartConfigEditior : public JunctionChartConfigEditor
{
    Q_OBJECT
public:
    explicit JunctionBarChartConfigEditior(QWidget* parent = nullptr) : JunctionChartConfigEditor(BarCharts, parent) {}
};
