// The table of the plans of one controller ("方案ID" .. "结束时间") of the scheme and arterial
// windows, and its delegate that writes name, cycle, phase difference and end time into the plan
// of the edited row (keeping the next plan's window contiguous). Owned by the window that shows
// it; GUI thread only. Times are simulated seconds.
#pragma once
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

#include "SignalPlan.h"

class KOVA_WIN_EXPORT SignalPlanTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    SignalPlanTableModel(QObject* parent = nullptr, bool suppressRows = false, bool readOnly = false);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Appends [id, name, cycle, phase difference, start, end]; nothing for null or while rows
    // are suppressed.
    void addSignalPlan(SignalPlan* plan);
    void clearRows();

private:
    bool mbSuppressRows;
    bool mbReadOnly;
};

class KOVA_WIN_EXPORT SignalPlanItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SignalPlanItemDelegate(QObject* parent = nullptr);
    void setSignalPlan(SignalPlan* plan) { mpPlan = plan; }
    SignalPlan* signalPlan() const { return mpPlan; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    // The plan shown in the row: by the id in its column 0 among the plans of the delegate's
    // plan's controller, else the delegate's plan.
    SignalPlan* planOfRow(const QAbstractItemModel* model, int row) const;

    QPointer<SignalPlan> mpPlan; // not owned; cleared when the plan goes
};
