// The list of the network's toll lanes, by ascending id: a click selects the toll lane in the
// view, a double click opens it in the toll lane dialog, the Delete key removes it (no undo step;
// its rows go at the next save). Owned by the toll model's GUI part, created on first use and
// refreshed at every opening; modal; GUI thread only.
#pragma once
#include <QMainWindow>
#include <memory>

#include "KovaModelGlobal.h"

class GTollLane;
class QTableWidget;
class TollLaneEditor;

class KOVA_MODEL_EXPORT TollLaneListWin : public QMainWindow
{
    Q_OBJECT
public:
    explicit TollLaneListWin(QWidget* parent = nullptr);
    ~TollLaneListWin() override;

    QTableWidget* table() const { return mpTable; }
    // The dialog a double click opened (null before the first one).
    TollLaneEditor* editor() const;

public slots:
    void itemClicked(const QModelIndex& index);
    void itemDoubleClicked(const QModelIndex& index);
    void refreshView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GTollLane* laneOfRow(int row) const;

    QTableWidget* mpTable;
};
