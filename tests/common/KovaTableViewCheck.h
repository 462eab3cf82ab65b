// What a user sees of an editor's tables: for every item view inside a window, the rows its model
// holds against the rows the view itself knows of (its vertical header's sections). A model whose
// row signals were blocked while rows were added holds rows the view never shows.
#pragma once
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QWidget>

namespace kovatest {

// "objectName: model N, view M" for every table view in `window` whose view and model disagree;
// empty when every table shows what its model holds.
inline QString tablesNotShowingTheirRows(const QWidget* window)
{
    QStringList wrong;
    if (!window)
        return QStringLiteral("no window");
    for (const QTableView* view : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            continue;
        const int held = model->rowCount(view->rootIndex());
        const int shown = view->verticalHeader()->count();
        if (held != shown)
            wrong << QStringLiteral("%1: model %2, view %3").arg(view->objectName()).arg(held).arg(shown);
    }
    return wrong.join(QStringLiteral("; "));
}

// The rows the view named `name` in `window` knows of (-1: no such view).
inline int viewRows(const QWidget* window, const char* name)
{
    const QTableView* view = window ? window->findChild<QTableView*>(QLatin1String(name)) : nullptr;
    return view ? view->verticalHeader()->count() : -1;
}

} // namespace kovatest
