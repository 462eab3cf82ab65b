// The table of signal controllers ("ID", "信号机名称") of the scheme and arterial windows, and its
// delegate that renames the controller of the edited row. Owned by the window that shows it; GUI
// thread only.
#pragma once
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

#include "SignalController.h"

class KOVA_WIN_EXPORT TrafficLightTablemodel : public QStandardItemModel
{
    Q_OBJECT

public:
    TrafficLightTablemodel(QObject* parent = nullptr, bool readOnly = false);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Appends the row [id, name].
    void addTrafficLight(SignalController* controller);
    // Empties the rows and keeps the headers.
    void clearRows();

private:
    bool mbReadOnly;
};

class KOVA_WIN_EXPORT TrafficLightItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TrafficLightItemDelegate(QObject* parent = nullptr);
    void setSignalController(SignalController* controller) { mpController = controller; }
    SignalController* signalController() const { return mpController; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    QPointer<SignalController> mpController; // not owned; cleared when it goes
};
