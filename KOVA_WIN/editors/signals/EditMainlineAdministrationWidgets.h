// One controller of an arterial as a row of the arterial settings window: id, name, the
// coordinated phase of the up (1) and down (2) direction with a picker each, a 2 x 3 table of
// colour bar, distance (m, whole numbers as text) and unit per direction, and a delete button.
// Made without parent and placed by the settings window, which deletes it. GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include "KovaWinGlobal.h"
#include "SignalPlan.h"

class EditMainlineCoordinatePhase;
class QLineEdit;
class QTableView;
class QTextEdit;

// The two direction rows: colour string, distance, unit ("", "300", "M" at first).
class KOVA_WIN_EXPORT EditMainlineAdministrationModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EditMainlineAdministrationModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Only the edit role in column 1 (the distance) is taken.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void setCellText(int row, int column, const QString& text);
    void initData();
    QString cellText(int row, int column) const { return mCells[row][column]; }

private:
    QString mCells[2][3];
};

// Paints column 0 as colour bars; edits the distance with a line edit.
class KOVA_WIN_EXPORT EditMainlineAdministrationdelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit EditMainlineAdministrationdelegate(QObject* parent = nullptr);
    // "绿30,黄3,红27" as (word, seconds) pairs: word up to the first digit, the rest the seconds.
    static QList<QPair<QString, int>> parseColorString(const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

class KOVA_WIN_EXPORT EditMainlineAdministrationWidgets : public QWidget
{
    Q_OBJECT

public:
    explicit EditMainlineAdministrationWidgets(QWidget* parent = nullptr);
    ~EditMainlineAdministrationWidgets() override;

    void setSignalPlan(SignalPlan* plan) { mpPlan = plan; }
    SignalPlan* signalPlan() const { return mpPlan; }
    QString idText() const;
    void setIdText(const QString& text);
    QString nameText() const;
    void setNameText(const QString& text);
    // The id and the name centred and wrapped at word boundaries, as a row added by the user shows
    // them (rows read back from the arterial keep the default alignment).
    void centreIdAndName();
    EditMainlineAdministrationModel* model() const { return mpModel; }
    EditMainlineCoordinatePhase* picker() const { return mpPicker; }

    int upPhaseId = -1;
    int downPhaseId = -1;

signals:
    void delEditMainlineAdministrationWidgetssignal(int TrafficLightId);

public slots:
    void editMainlineAdministrationWidgets_addSignalPhase_1();
    void editMainlineAdministrationWidgets_addSignalPhase_2();
    void delEditMainlineAdministrationWidgets();
    void addPhaseId_(int id, int type);

private:
    QPointer<SignalPlan> mpPlan;                     // not owned
    EditMainlineCoordinatePhase* mpPicker = nullptr; // owned
    EditMainlineAdministrationModel* mpModel = nullptr;
    EditMainlineAdministrationdelegate* mpDelegate = nullptr;
    QTextEdit* mpId = nullptr;
    QTextEdit* mpName = nullptr;
    QLineEdit* mpUpPhase = nullptr;
    QLineEdit* mpDownPhase = nullptr;
    QTableView* mpTable = nullptr;
};
