// The detector selection table of the result chart editors: one row per detector (or bus line)
// name found in the chosen result folders, with a check mark. Each editor owns one and shows it
// in its table view. GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "KovaWinGlobal.h"

struct KOVA_WIN_EXPORT DetectorForChartRow
{
    QString key;  // the result file name without its file word and ".csv", e.g. "A(ID12)"
    QString id;   // the id text of the key, e.g. "12"; not used by the shared pieces
    QString name; // the key up to its first "(", or the whole key
    bool checked = false;

    // The row of a key, unchecked: the name up to the first "(", the id after "(ID" less the
    // last character (a key without "(" has an empty id).
    static DetectorForChartRow fromKey(const QString& key);
};

class KOVA_WIN_EXPORT SelDetectorForChartModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SelDetectorForChartModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Replaces the rows: the first of equal names stays, the rest sorted by name; resets.
    void setRows(const QList<DetectorForChartRow>& rows);
    const QList<DetectorForChartRow>& rows() const { return mRows; }
    QStringList checkedNames() const;
    void uncheckAll();
    // Runs of consecutive names with the same stem: (stem, the run's names joined by ",").
    QList<QPair<QString, QString>> groupByStem() const;

    // A positive integer is its own stem; else a name ending in a digit loses that one digit.
    static QString nameStem(const QString& name);

private:
    QList<DetectorForChartRow> mRows;
};
