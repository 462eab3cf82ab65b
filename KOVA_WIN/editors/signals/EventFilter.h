// An event filter that answers with one callable (watched object, event) -> bool, so that a
// window can size a table's columns on resize without a subclass per table. Owned by its QObject
// parent (usually the watched table); GUI thread only.
#pragma once
#include <QObject>

#include <functional>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT EventFilter : public QObject
{
    Q_OBJECT

public:
    using Callable = std::function<bool(QObject*, QEvent*)>;
    EventFilter(Callable callable, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Installs a filter (child of the table) that gives the table's width, less a visible
    // vertical scroll bar, to `size` on every resize; the event goes on.
    static EventFilter* onTableResize(class QTableView* table, std::function<void(int width)> size);

private:
    Callable mCallable;
};
