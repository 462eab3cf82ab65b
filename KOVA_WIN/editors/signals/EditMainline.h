// The arterial list ("编辑干线"): lists the arterials of the network, adds, renames in place and
// removes them at once, and opens one in the arterial settings window. One instance, made by the
// main window at the first opening (no parent) and kept; it owns the settings window. GUI thread
// only.
#pragma once
#include <QMainWindow>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

class EditMainlineAdministration;
class QTableView;

// Two columns, "编号" (not editable) and "干线名称".
class KOVA_WIN_EXPORT EditMainlineTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit EditMainlineTableModel(QObject* parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void addRow(int id, const QString& name);
};

// The name column is edited with the default line editor.
class KOVA_WIN_EXPORT EditMainlinedelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
};

class KOVA_WIN_EXPORT EditMainline : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditMainline(QWidget* parent = nullptr);
    ~EditMainline() override;

    void openWindow();
    EditMainlineAdministration* administration() const { return mpAdministration; }
    EditMainlineTableModel* model() const { return mpModel; }
    QTableView* table() const { return mpTable; }

public slots:
    void widgetSave();
    void widgetClose();
    void widgetAdd();
    void widgetEdit();
    void widgetDel();
    void EditMainlineChanged_Mainline(QModelIndex index);

private:
    // The id in column 0 of the current row when exactly one cell is selected.
    bool selectedId(int& id) const;

    EditMainlineTableModel* mpModel = nullptr;
    EditMainlinedelegate* mpDelegate = nullptr;
    EditMainlineAdministration* mpAdministration = nullptr; // owned (no parent)
    QTableView* mpTable = nullptr;
};
