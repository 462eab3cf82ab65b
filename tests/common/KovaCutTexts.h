// What a user cannot read whole: for every table view inside a window, each heading of its
// horizontal header and each shown cell text wider than its column leaves room for (the style's
// margins counted), as the view would draw it cut with "…" or past the viewport's right edge. The
// widths are measured with the fonts
// the header and the cells are drawn in, independent of how the window chose its column widths.
#pragma once
#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace kovatest {

// "objectName: text (needs N, has M)" for every heading and cell text of the window's visible
// table views that does not fit; empty when everything shows whole. `drawnOtherwise` names the
// columns ("objectName:column") whose cells a delegate draws as something else than their text
// (colour bars) or that hold lists as long as the network makes them; their headings still count.
inline QString cutTableTexts(const QWidget* window, const QStringList& drawnOtherwise = {})
{
    QStringList cut;
    if (!window)
        return QStringLiteral("no window");
    for (const QTableView* view : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model || !view->isVisible())
            continue;
        const QHeaderView* header = view->horizontalHeader();
        const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int cellMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        QFont headerFont = header->font();
        const QVariant headerFontRole = model->headerData(0, Qt::Horizontal, Qt::FontRole);
        if (headerFontRole.canConvert<QFont>())
            headerFont = headerFontRole.value<QFont>();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (view->isColumnHidden(column))
                continue;
            // What the viewport shows of the column: a column pushed out to its right is cut too.
            const int left = header->sectionViewportPosition(column);
            const int room = std::max(0, std::min(header->sectionSize(column), view->viewport()->width() - left));
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            const int headingNeeds = QFontMetrics(headerFont).horizontalAdvance(heading) + 2 * headerMargin;
            if (!heading.isEmpty() && headingNeeds > room)
                cut << QStringLiteral("%1: heading %2 (needs %3, has %4)")
                           .arg(view->objectName(), heading)
                           .arg(headingNeeds)
                           .arg(room);
            if (drawnOtherwise.contains(QStringLiteral("%1:%2").arg(view->objectName()).arg(column)))
                continue;
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || view->isRowHidden(row) || view->indexWidget(index))
                    continue;
                const QVariant fontRole = index.data(Qt::FontRole);
                const QFont font = fontRole.canConvert<QFont>() ? fontRole.value<QFont>() : view->font();
                const int needs = QFontMetrics(font).horizontalAdvance(text) + 2 * cellMargin;
                if (needs > room)
                    cut << QStringLiteral("%1: cell %2 (needs %3, has %4)")
                               .arg(view->objectName(), text)
                               .arg(needs)
                               .arg(room);
            }
        }
    }
    return cut.join(QStringLiteral("; "));
}

} // namespace kovatest
