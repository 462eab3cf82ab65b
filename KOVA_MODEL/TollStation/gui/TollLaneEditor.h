// The toll lane dialog: completes a toll lane a map tool has just placed on a lane, or edits an
// existing one (name, stretch, toll regions, passing-speed set, time window, and per region its
// toll type, service-time set and whether it serves); a new one can be copied to further lanes of
// its link. It edits the live records of the scene items on OK only (checks first, one box per
// refused attempt through the dialog service), records undo steps and leaves the database to the
// next save. Owned by the toll lane tool or the toll lane list, reused; GUI thread only. Lengths in
// the form are metres.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QStyledItemDelegate>

#include "GTollLane.h"
#include "KovaModelGlobal.h"
#include "TollLane.h"

class GLink;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// The toll regions shown in the dialog (the dialog's own copies).
class KOVA_MODEL_EXPORT TollLaneTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TollLaneTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // The list shown (not owned; it outlives the model); resets the model.
    void setRows(QList<TollPoint>* rows);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<TollPoint>* mRows = nullptr;
};

// A combo box editor: kind 0 toll types, 1 no/yes, 2 the distribution sets, other "unkonw".
class KOVA_MODEL_EXPORT CComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CComboBoxDelegate(int kind, QObject* parent) : QStyledItemDelegate(parent), mKind(kind) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The items of the kind, (text, data).
    static QList<QPair<QString, QVariant>> items(int kind);

private:
    int mKind;
};

// The lanes of the link a new toll lane may be copied to, by lane number (from 1), with a tick.
class KOVA_MODEL_EXPORT TollLaneSelectLaneModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TollLaneSelectLaneModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    struct Entry
    {
        int number = 0;
        bool ticked = false;
    };
    void setEntries(const QList<Entry>& entries);
    void tickAll();
    bool isLaneTicked(int number) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<Entry> mEntries;
};

class KOVA_MODEL_EXPORT TollLaneEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit TollLaneEditor(QWidget* parent = nullptr);
    ~TollLaneEditor() override;

    // Fills the form from the toll lane and shows the dialog; false (nothing shown) without one.
    // A new toll lane (placed by the tool, not yet in the station) is the dialog's until saved;
    // `link` offers its lanes for copies (may be null).
    bool editTollLane(GTollLane* lane, GLink* link, bool isNew);

    GTollLane* lane() const { return mpLane; }
    bool isNew() const { return mIsNew; }
    TollLaneTableModel* tableModel() const { return mpTableModel; }
    TollLaneSelectLaneModel* selectModel() const { return mpSelectModel; }
    const QList<TollPoint>& rows() const { return mRows; }

signals:
    void saveDone();

public slots:
    void save();
    void selectAll();
    void closeWindow();
    void regionCountChanage(int count);
    void regionLenChanage(double);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void connectInputs(bool on);
    // Resizes the rows to n; with the remembered settings, rows that have one take its type and set.
    void resizeRows(int n, bool remembered);
    // One box per refused attempt; false when refused.
    bool checkInput();
    // The lane item's point items anew from the record's points, evenly spread over the stretch;
    // false when an identity cannot be drawn (the remaining points get no item).
    bool rebuildTollPointItems(GTollLane* item);
    // A copy of the new toll lane on another lane of the link, with its items; null when its record
    // or a point identity cannot be had (`stop` set when the save must end there).
    GTollLane* copyToLane(const TollLane& r, class GLane* lane, bool& stop);
    void refuse(const QString& title, const QString& text);

    TollLaneTableModel* mpTableModel;
    TollLaneSelectLaneModel* mpSelectModel;
    QPointer<GTollLane> mpLane; // null too when its link went with it
    bool mIsNew = false;
    bool mModified = false;
    QList<TollPoint> mRows;
    GLink* mpLink = nullptr;
    int mLastRegionLength = 8;
    int mLastRegionCount = 1;
    qint64 mLastStartSimSec = 1;
    qint64 mLastEndSimSec = 9999999;
    qint64 mLastLimitSpeedDisId = 0;
    QList<QPair<int, qint64>> mLastRegionSettings; // (tollType, timeDisId) per region

    QLineEdit* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QLineEdit* mpLinkId = nullptr;
    QLineEdit* mpLaneNum = nullptr;
    QDoubleSpinBox* mpStart = nullptr;     // doubleSpinBox
    QDoubleSpinBox* mpLength = nullptr;    // dsp_dist
    QDoubleSpinBox* mpRegionLen = nullptr; // spb_region_len
    QSpinBox* mpRegionCount = nullptr;     // spb_region_count
    QComboBox* mpLimitSpeed = nullptr;
    QSpinBox* mpFrom = nullptr; // spinBox
    QSpinBox* mpTo = nullptr;   // spinBox_2
    QTableView* mpRegions = nullptr;
    QTableView* mpLanes = nullptr;
    QGroupBox* mpSelectLane = nullptr;
};
