#include "KovaTableRoom.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

// Shares the table's column widths out again after each resize of the table's viewport (which
// follows the table's own resize: a filter on the table would see the old viewport width).
class ColumnSharer : public QObject
{
public:
    ColumnSharer(QTableView* table, const QList<int>& weights)
        : QObject(table), mpTable(table), mpViewport(table->viewport()), mWeights(weights)
    {
        mpViewport->installEventFilter(this);
    }
    void share() { kovaShareColumnWidths(mpTable, mWeights); }

protected:
    // Compares with the viewport kept at the start: the viewport still sends events while the
    // table is being destroyed, when the table can no longer be asked for it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == mpViewport)
            share();
        return false;
    }

private:
    QTableView* mpTable;
    QObject* mpViewport;
    QList<int> mWeights;
};

} // namespace

QList<int> kovaColumnsNeeded(const QTableView* table)
{
    QList<int> needed;
    const QHeaderView* header = table->horizontalHeader();
    const QAbstractItemView* cells = table; // the cells' size hints are public there
    for (int column = 0; column < header->count(); ++column)
        needed << (header->isSectionHidden(column)
                       ? 0
                       : std::max(header->sectionSizeHint(column), cells->sizeHintForColumn(column)));
    return needed;
}

void kovaShareColumnWidths(QTableView* table, const QList<int>& weights)
{
    const QList<int> needed = kovaColumnsNeeded(table);
    int asked = 0;
    int weightSum = 0;
    for (int column = 0; column < needed.size(); ++column) {
        if (needed.at(column) == 0)
            continue;
        asked += needed.at(column);
        weightSum += std::max(0, weights.value(column, 1));
    }
    const int width = table->viewport()->width();
    if (asked == 0 || width <= 0)
        return;
    const int spare = width - asked;
    QList<int> widths = needed;
    if (spare >= 0) {
        for (int column = 0; column < needed.size(); ++column)
            if (needed.at(column) > 0 && weightSum > 0)
                widths[column] += spare * std::max(0, weights.value(column, 1)) / weightSum;
    } else {
        // Too narrow: every heading whole first; then the columns whose cells ask least more get
        // it, and the widest share what is left evenly (a long list is cut before a short name).
        const QHeaderView* header = table->horizontalHeader();
        QList<int> order;
        int left = width;
        for (int column = 0; column < needed.size(); ++column) {
            if (needed.at(column) == 0)
                continue;
            widths[column] = std::min(needed.at(column), header->sectionSizeHint(column));
            left -= widths.at(column);
            order << column;
        }
        std::stable_sort(order.begin(), order.end(), [&needed, &widths](int a, int b) {
            return needed.at(a) - widths.at(a) < needed.at(b) - widths.at(b);
        });
        for (int i = 0; i < order.size() && left > 0; ++i) {
            const int column = order.at(i);
            const int more = std::min(needed.at(column) - widths.at(column), left / int(order.size() - i));
            widths[column] += more;
            left -= more;
        }
    }
    int given = 0;
    int last = -1;
    for (int column = 0; column < needed.size(); ++column) {
        if (needed.at(column) == 0)
            continue;
        table->setColumnWidth(column, widths.at(column));
        given += widths.at(column);
        last = column;
    }
    // What the whole-number shares leave goes to the last column, so the columns fill the view.
    if (last >= 0 && given < width)
        table->setColumnWidth(last, table->columnWidth(last) + width - given);
}

void kovaKeepColumnWidthsShared(QTableView* table, const QList<int>& weights)
{
    auto* sharer = new ColumnSharer(table, weights);
    if (QAbstractItemModel* model = table->model()) {
        // Queued: the widths follow once the view took the change in, and a model that empties
        // itself while its table is being destroyed reaches no sharer (it goes with the table).
        const auto again = [sharer] { sharer->share(); };
        QObject::connect(model, &QAbstractItemModel::modelReset, sharer, again, Qt::QueuedConnection);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, sharer, again, Qt::QueuedConnection);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, sharer, again, Qt::QueuedConnection);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, sharer, again, Qt::QueuedConnection);
        QObject::connect(model, &QAbstractItemModel::dataChanged, sharer, again, Qt::QueuedConnection);
    }
    sharer->share();
}

void kovaKeepHeadingsWhole(QTableView* table)
{
    QHeaderView* header = table->horizontalHeader();
    int width = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int hint = header->sectionSizeHint(column);
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(column);
        if ((mode == QHeaderView::Interactive || mode == QHeaderView::Fixed) && header->sectionSize(column) < hint)
            header->resizeSection(column, hint);
        width += mode == QHeaderView::Stretch ? hint : std::max(hint, header->sectionSize(column));
    }
    // One pixel a column for the grid line the cells lose, two for rounding the stretched shares.
    width += header->count() + 2 + 2 * table->frameWidth();
    if (table->verticalHeader()->isVisible())
        width += table->verticalHeader()->sizeHint().width();
    if (table->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += table->verticalScrollBar()->sizeHint().width();
    table->setMinimumWidth(std::max(table->minimumWidth(), width));
}
