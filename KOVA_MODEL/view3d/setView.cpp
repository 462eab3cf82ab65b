/*
 * Turns a list of picked 3D points into a timetable and keeps it consistent while the user types.
 * loadPathPoints fills the table and the accepted values, then shows the window; after that, a
 * change to a time cell passes through checkCell, which records it or has refuse roll it back. The
 * start and end fields write into table cells, so the same check covers them. saveSetView copies
 * the table into the lists that plan returns and sets mSaved before closing, which is how
 * closeEvent tells a confirmed window from a cancelled one.
 */
#include "setView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "DialogTitle3D.h"
#include "EditorFrame3D.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {

// Uses the fixed translation context "setViewClass"; tr() would look the texts up under the class
// name setView instead.
QString trView(const char* text)
{
    return QCoreApplication::translate("setViewClass", text);
}

// Fixed notation without an exponent, so 5 reads "5.00" in cells and time fields alike.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Removes only the edit flag, so the cell can still be selected. The table owns the item once
// setItem has taken it.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// The table signals are not connected here: the table stays empty until loadPathPoints, which
// connects them after its first fill.
setView::setView(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("setViewClass"));
    resize(603, 436);
    setMenuBar(new QMenuBar(this));
    addToolBar(new QToolBar(this));
    setStatusBar(new QStatusBar(this));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(makeDialogTitle3D(central, trView("视角漫游属性"), QStringLiteral("label")));

    auto* row = new QHBoxLayout;
    const auto label = [central, row](const char* name, const QString& text) {
        auto* l = new QLabel(text, central);
        l->setObjectName(QLatin1String(name));
        row->addWidget(l);
    };
    const auto edit = [central, row](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, central);
        e->setObjectName(QLatin1String(name));
        row->addWidget(e);
        return e;
    };
    label("label_6", trView("飞行高度（m）"));
    label("label_9", QString());
    lineEditViableId = edit("lineEditViableId", QStringLiteral("10"));
    label("label_2", trView("路线开始时刻(s)"));
    lineEdit_start = edit("lineEdit_start", QStringLiteral("0.00"));
    label("label_3", trView("路线结束时刻(s)"));
    lineEdit_end = edit("lineEdit_end", QString());
    layout->addLayout(row);

    tableWidget = new QTableWidget(0, 4, central);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setHorizontalHeaderLabels(
        {trView("编号"), trView("途径点编号"), trView("到达当前点的时刻(s)"), trView("当前点停留时间(s)")});
    layout->addWidget(tableWidget);

    pushButton_On = new QPushButton(trView("确认"), central);
    pushButton_On->setObjectName(QStringLiteral("pushButton_On"));
    pushButton_off = new QPushButton(trView("取消"), central);
    pushButton_off->setObjectName(QStringLiteral("pushButton_off"));
    for (QPushButton* button : {pushButton_On, pushButton_off})
        button->setStyleSheet(QLatin1String(dialogButtonStyle3D()));
    layout->addLayout(EditorFrame3D::confirmCancelRow(central, pushButton_On, pushButton_off));
    setCentralWidget(central);

    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowTitle(trView("视角漫游属性"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    connect(pushButton_On, &QPushButton::clicked, this, &setView::saveSetView);
    connect(pushButton_off, &QPushButton::clicked, this, &setView::closeSetView);
}

void setView::loadPathPoints(const QList<QVector3D>& points, float sceneScale)
{
    mSceneScale = sceneScale;
    mDwellTimes.clear();
    mArrivalTimes.clear();
    mAcceptedTimes.clear();
    mSaved = false;
    mPathPoints = points;
    // The first picked point stands twice, so row r shows point r + 1 and there is one row fewer
    // than points: 4 entries give 3 rows. The max keeps an empty list at 0 rows instead of -1.
    const int rows = std::max(0, int(points.size()) - 1);
    {
        // Filling the table checks nothing.
        const QSignalBlocker blocker(tableWidget);
        tableWidget->clearContents();
        tableWidget->setRowCount(rows);
        // This fill also resizes the vector to one pair per row, which the indexed writes here and
        // in checkCell rely on.
        mAcceptedTimes.fill(qMakePair(0.0f, 0.0f), rows);
        float total = 0;
        for (int r = 0; r < rows; ++r) {
            tableWidget->setItem(r, 0, fixedItem(QString::number(r + 1)));
            tableWidget->setItem(r, 1, fixedItem(QString::number(r + 1)));
            // Row 0 is the start and keeps time 0. Later rows add their segment: lengths of 2 and
            // then 1 world units give arrivals of 5.00 and 7.50. The accepted value keeps full
            // precision, while the cell shows two decimals.
            if (r > 0) {
                // The path's length to this point at 0.4 world units a second.
                total += float(double((points.at(r + 1) - points.at(r)).length()) / 0.4);
                mAcceptedTimes[r] = qMakePair(total, 0.0f);
            }
            tableWidget->setItem(r, 2, new QTableWidgetItem(twoDecimals(total)));
            tableWidget->setItem(r, 3, new QTableWidgetItem(twoDecimals(0)));
        }
        lineEdit_end->setText(twoDecimals(total));
    }
    // A second load must not connect again, or checkCell would run twice for one edit and a
    // refused value would warn twice.
    if (!mConnected) {
        connect(tableWidget, &QTableWidget::itemChanged, this, &setView::checkCell);
        connect(lineEdit_end, &QLineEdit::editingFinished, this, &setView::endTimeEdited);
        connect(lineEdit_start, &QLineEdit::editingFinished, this, &setView::startTimeEdited);
        mConnected = true;
    }
    tableWidget->setColumnWidth(2, 150);
    tableWidget->setColumnWidth(3, 125);
    show();
}

// Arrival and dwell lists are empty from loadPathPoints until saveSetView fills them. After that
// they have as many entries as points.
FlightPlan3D setView::plan() const
{
    FlightPlan3D plan;
    plan.points = mPathPoints;
    plan.arrivalTimes = mArrivalTimes;
    plan.dwellTimes = mDwellTimes;
    plan.height = mFlightHeight;
    return plan;
}

// A missing item also reads as 0, so callers need no null test of their own.
float setView::cell(int row, int column) const
{
    const QTableWidgetItem* item = tableWidget->item(row, column);
    return item ? item->text().toFloat() : 0.0f;
}

void setView::refuse(int row, int column, const QString& text)
{
    KovaDialogService::instance()->warning(this, QStringLiteral("KOVARI"), text);
    const QPair<float, float> accepted = mAcceptedTimes.value(row);
    // Without the blocker, setText would emit itemChanged and send the restored value through
    // checkCell again.
    const QSignalBlocker blocker(tableWidget);
    if (QTableWidgetItem* item = tableWidget->item(row, column))
        item->setText(twoDecimals(column == 2 ? accepted.first : accepted.second));
}

void setView::checkCell(QTableWidgetItem* item)
{
    const int r = item->row(), c = item->column();
    if (c != 2 && c != 3)
        return;
    const int last = tableWidget->rowCount() - 1;
    bool number = false;
    const float v = item->text().toFloat(&number);
    // Empty text fails the conversion too, so clearing a time cell is refused rather than taken as
    // 0.
    if (!number || v < 0) {
        refuse(r, c, trView("请输入正确的数值."));
        return;
    }
    const bool arrival = c == 2;
    // The first row has no row before it, so only the next arrival limits it. In a table of one
    // row no ordering rule applies, and a number of 0 or more is accepted.
    if (r == 0 && last >= 1) {
        if (arrival && cell(1, 2) <= cell(0, 3) + v) {
            refuse(r, c, trView("请保证当前点位时刻停留待时间之和小于下一点到达时刻."));
            // refuse restored the cell with signals blocked, so the start field, where the value
            // may have been typed, has to be reset separately.
            lineEdit_start->setText(twoDecimals(mAcceptedTimes.value(0).first));
            return;
        }
        if (!arrival && cell(1, 2) <= cell(0, 2) + v) {
            refuse(r, c, trView("请保证当前到达点位时刻与停留时间之和小于下一点到达时刻."));
            return;
        }
    } else if (r > 0 && r < last) {
        // A middle row is bounded on both sides: its arrival must be later than the previous row's
        // departure and, with its own dwell added, earlier than the next arrival.
        if (arrival) {
            if (cell(r + 1, 2) <= cell(r, 3) + v) {
                refuse(r, c, trView("请保证当前点位时刻和停留时间之和小于下一点到达时刻."));
                return;
            }
            if (v <= cell(r - 1, 2) + cell(r - 1, 3)) {
                refuse(r, c, trView("请保证当前点位时刻大于上一点位到达时科与停留时间之和."));
                return;
            }
        } else {
            if (cell(r + 1, 2) <= cell(r, 2) + v) {
                refuse(r, c, trView("请保证当前到达点位时刻与停留时间之和小于下一点时刻."));
                return;
            }
            // This tests the arrival already in the row, not the new dwell. It refuses a dwell
            // when two picked points coincide and so were given the same proposed time.
            if (cell(r, 2) <= cell(r - 1, 2) + cell(r - 1, 3)) {
                refuse(r, c, trView("请保证当前点位时刻大于上一点位到达时刻与停留时间之和."));
                return;
            }
        }
    } else if (r == last && last >= 1 && arrival && v <= cell(last - 1, 2) + cell(last - 1, 3)) {
        // The last row has no next arrival, so only its arrival is ordered; its dwell needs no
        // more than the number test above. The end field is rebuilt from the accepted pair because
        // refuse touches only the cell.
        refuse(r, c, trView("请保证途径点位时刻大于上一点位到达时刻和停留时间之和."));
        const QPair<float, float> accepted = mAcceptedTimes.value(last);
        lineEdit_end->setText(QString::number(double(accepted.first + accepted.second)));
        return;
    }
    // Only accepted values get here. Both fields are derived from the table again: a last arrival
    // of 7.5 with a dwell of 1 gives 8.50. Setting their text from code does not emit
    // editingFinished, so no loop starts.
    lineEdit_start->setText(twoDecimals(cell(0, 2)));
    lineEdit_end->setText(twoDecimals(double(cell(last, 2)) + double(cell(last, 3))));
    if (arrival)
        mAcceptedTimes[r].first = v;
    else
        mAcceptedTimes[r].second = v;
}

// editingFinished also fires when the field merely loses focus, so an unchanged value is dropped.
// A new one is written to row 0, where itemChanged lets checkCell decide.
void setView::startTimeEdited()
{
    if (tableWidget->rowCount() == 0)
        return;
    const float value = lineEdit_start->text().toFloat();
    if (value != cell(0, 2))
        tableWidget->item(0, 2)->setText(twoDecimals(value));
}

void setView::endTimeEdited()
{
    const int last = tableWidget->rowCount() - 1;
    if (last < 0)
        return;
    // Read before the cells are touched: clearing the dwell can run checkCell, which overwrites
    // this field with the old end time.
    const float value = lineEdit_end->text().toFloat();
    if (value != cell(last, 2) + cell(last, 3)) {
        // The typed end becomes the last arrival with no dwell. With arrival 7.50 and dwell 1.00,
        // typing 10 gives 10.00 and 0.00.
        tableWidget->item(last, 3)->setText(twoDecimals(0));
        tableWidget->item(last, 2)->setText(twoDecimals(value));
    }
}

void setView::saveSetView()
{
    // One picked point (it stands twice) gives no heading to fly: the window stays open.
    if (mPathPoints.size() < 3) {
        KovaDialogService::instance()->warning(this, QStringLiteral("KOVARI"), trView("请至少点选两个漫游路径点."));
        return;
    }
    // The leading 0 belongs to the doubled first point, which has no table row. It keeps the lists
    // in step with mPathPoints, index by index.
    mArrivalTimes = {0};
    mDwellTimes = {0};
    for (int r = 0; r < tableWidget->rowCount(); ++r) {
        mArrivalTimes << cell(r, 2);
        mDwellTimes << cell(r, 3);
    }
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    const double metresPerPixel = net && net->sceneScale() > 0 ? net->sceneScale() : 1.0;
    const double scale = mSceneScale > 0 ? double(mSceneScale) : 1.0;
    // Metres become scene pixels, then world units: 10 m at 0.5 m per pixel is 20 pixels, and at 4
    // pixels per world unit that is a height of 5. A scale that is absent or not positive counts
    // as 1, which avoids a division by zero.
    mFlightHeight = float(double(lineEditViableId->text().toFloat()) / metresPerPixel / scale);
    // Must precede close(), because closeEvent would otherwise clear the lists just filled and
    // emit cancelflowView.
    mSaved = true;
    emit startflowView();
    close();
}

// Leaves the cancelling to closeEvent, so this button and the title bar's close button have the
// same effect.
void setView::closeSetView()
{
    close();
}

void setView::closeEvent(QCloseEvent* event)
{
    if (!mSaved) {
        mDwellTimes.clear();
        mArrivalTimes.clear();
        mAcceptedTimes.clear();
        emit cancelflowView();
    }
    QMainWindow::closeEvent(event);
}
