// Small modal dialog that edits a discrete distribution: distinct values (seconds or metres),
// each with a whole-number weight. Works on its own copy; the owner reads valueRatios() only when
// exec() answered Accepted. Owned by the conflict parameter dialog (its parent); GUI thread only.
#pragma once
#include <QDialog>
#include <QHash>
#include <QItemDelegate>

#include "KovaWinGlobal.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class KOVA_WIN_EXPORT ValueRatioConfigerDialog : public QDialog
{
    Q_OBJECT

public:
    // Kind 0: safe time headways in seconds; kind 1: safe gaps in metres.
    enum Kind { TimeHeadway = 0, SafeGap = 1 };

    // Editors of the value column (0 to the kind's maximum, 2 decimals) and of the weight column
    // (1 to the largest int).
    class NumericDelegate : public QItemDelegate
    {
    public:
        explicit NumericDelegate(QObject* parent = nullptr) : QItemDelegate(parent) {}
        ~NumericDelegate() override = default;
        QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
        double mMaximum = 60.0; // of the value column, in the kind's unit
    };

    explicit ValueRatioConfigerDialog(QWidget* parent = nullptr);

    // Replaces the table by a copy of table and, for kinds 0 and 1, sets the title, the headings
    // and the value maximum; other kinds keep them.
    void setValueRatios(int kind, const QHash<double, int>& table);
    QHash<double, int> valueRatios() const { return mhValueRatios; }

    QTableWidget* table() const { return mpTable; }

public slots:
    void addButtonClicked();
    void removeButtonClicked();
    void saveButtonClicked();
    void cancelButtonClicked();
    void handleItemChanged(QTableWidgetItem* item);

private:
    void fillRows();
    void warn(const QString& text);

    QTableWidget* mpTable = nullptr;
    QPushButton* mpAddButton = nullptr;
    QPushButton* mpRemoveButton = nullptr;
    QPushButton* mpSaveButton = nullptr;
    QPushButton* mpCancelButton = nullptr;
    NumericDelegate* mpDelegate = nullptr; // child of the table
    QHash<double, int> mhValueRatios;      // value -> weight; rows follow its iteration order
};
