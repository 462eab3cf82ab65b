// The network object search window ("选择图型对象"): lists scene items by type, id and name,
// filters them by type or by exact name (with completion), and on a click centres, zooms and
// flashes the object in the view; a double click also opens its editor (never during a run).
// One instance, made by the main window at its first use, held in gpItemSelected and kept until
// the window releases its property windows. GUI thread only.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QString>

#include "KovaWinGlobal.h"

class KOVA;
class QComboBox;
class QCompleter;
class QGraphicsItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

// One listed object; the item is not owned.
struct KOVA_WIN_EXPORT ItemSelectedEntry
{
    int typeCode = 0;
    QString typeLabel;
    int id = 0;
    QString name;
    QGraphicsItem* item = nullptr;
};

class KOVA_WIN_EXPORT ItemSelected : public QMainWindow
{
    Q_OBJECT

public:
    explicit ItemSelected(KOVA* main);
    ~ItemSelected() override;

    // Lists the items (kinds that are not listed are dropped), sorted by type code and id, and
    // shows the window. Mode 0: a double click shows properties; mode 1: it edits.
    void openWindow(QList<QGraphicsItem*>& items, int mode);

    // The entries shown now, row by row, and those of the last request.
    const QList<ItemSelectedEntry*>& currentEntries() const { return mlCurrent; }
    const QList<ItemSelectedEntry*>& allEntries() const { return mlAll; }
    QCompleter* completer() const { return mpCompleter; }
    QGraphicsItem* flashedItem() const { return mpFlashedItem; }
    bool isFlashing() const;

public slots:
    void doClickTable(QModelIndex index);
    void doDoubleClicked(QModelIndex index);
    void closeWindow();
    void doVisbleTimerTimer();
    void doVisbleTimerTimerStop();
    void doItemSearchTextChanged();
    void doItemTypeSearchTextChanged();
    void completerActivated(QString text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // An entry for the item, or null for kinds that are not listed.
    ItemSelectedEntry* entryFor(QGraphicsItem* item) const;
    void fillTable(const QList<ItemSelectedEntry*>& entries);
    void setHighlight(bool on);
    void stopFlashing();
    // The flashed item while it is still in the scene, else null (and forgotten).
    QGraphicsItem* liveFlashedItem();
    void applyColumnWidths();

    KOVA* mpMain = nullptr; // not owned
    QString msBusStationLabel;
    QString msBusLineLabel;
    QList<ItemSelectedEntry*> mlCurrent; // entries of mlAll (not owned separately)
    QList<ItemSelectedEntry*> mlAll;     // owned
    int mClickedType = 0;
    int mMode = 0;
    QTimer* mpFlashTimer = nullptr; // owned, made anew by every click
    QGraphicsItem* mpFlashedItem = nullptr;
    QCompleter* mpCompleter = nullptr; // child

    QComboBox* mpItemType = nullptr;
    QLineEdit* mpItemSearch = nullptr;
    QTableWidget* mpTable = nullptr;
    QLabel* mpExplain = nullptr;
    QPushButton* mpClose = nullptr;
};
