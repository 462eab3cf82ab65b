/*
 * Keeps a table of the scene's arterials and applies each change to the scene as it is made. The
 * table is a copy, filled by openWindow; the id text in column 0 leads from a row back to its
 * arterial, for editing, removing and renaming alike. Since nothing is held back until
 * confirmation, the confirm and cancel buttons both just close the window. The settings window is
 * shared by all arterials and is given one before it opens.
 */
#include "EditMainline.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "DBTools.h"
#include "EditMainlineAdministration.h"
#include "EditorButtons.h"
#include "EventFilter.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "TrafficLightMainline.h"

EditMainlineTableModel::EditMainlineTableModel(QObject* parent) : QStandardItemModel(parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({tr("编号"), tr("干线名称")});
}

// Column 0 must stay read-only: its text is the key by which selectedId and the rename slot find
// the arterial.
Qt::ItemFlags EditMainlineTableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QStandardItemModel::flags(index);
    return index.column() == 0 ? base & ~Qt::ItemIsEditable : base | Qt::ItemIsEditable;
}

// The model takes ownership of the items. The id is stored as text, so readers convert it back
// with toInt.
void EditMainlineTableModel::addRow(int id, const QString& name)
{
    appendRow({new QStandardItem(QStringLiteral("%1").arg(id)), new QStandardItem(name)});
}

EditMainline::EditMainline(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("EditMainlineClass"));
    setWindowTitle(tr("编辑干线"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(524, 517);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(tr("编辑干线"), central);
    QFont big = title->font();
    big.setPointSize(20);
    title->setFont(big);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    layout->addLayout(titleRow);
    auto* listLabel = new QLabel(tr("干线列表"), central);
    QFont medium = listLabel->font();
    medium.setPointSize(14);
    listLabel->setFont(medium);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(listLabel);
    listRow->addStretch();
    layout->addLayout(listRow);
    auto* middle = new QHBoxLayout;
    mpTable = new QTableView(central);
    mpTable->setObjectName(QStringLiteral("tableView"));
    middle->addWidget(mpTable);
    auto* side = new QVBoxLayout;
    const auto button = [central](const QString& text, const char* name) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* add = button(tr("添加"), "pushButton_3");
    QPushButton* edit = button(tr("编辑"), "pushButton_4");
    QPushButton* remove = button(tr("删除"), "pushButton_5");
    side->addWidget(add);
    side->addWidget(edit);
    side->addWidget(remove);
    side->addStretch();
    middle->addLayout(side);
    layout->addLayout(middle);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* ok = button(tr("确定"), "pushButton");
    QPushButton* cancel = button(tr("取消"), "pushButton_2");
    bottom->addWidget(EditorButtons::okCancel(central, ok, cancel));
    layout->addLayout(bottom);
    setCentralWidget(central);
    setMenuBar(new QMenuBar(this));
    addToolBar(new QToolBar(this));
    setStatusBar(new QStatusBar(this));

    mpModel = new EditMainlineTableModel(this);
    mpDelegate = new EditMainlinedelegate(this);
    mpTable->setModel(mpModel);
    mpTable->setItemDelegate(mpDelegate);
    mpTable->verticalHeader()->hide();
    QTableView* table = mpTable;
    // Sets the column widths from the width passed in: w = 610 gives a = 203, so the columns get
    // 121 and 407 pixels. Interactive mode lets the user drag them afterwards.
    EventFilter::onTableResize(table, [table](int w) {
        const int a = int(w * 0.3333333333333333);
        for (int i = 0; i < 2; ++i)
            table->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
        table->setColumnWidth(0, int(a * 0.6));
        table->setColumnWidth(1, w - a);
    });
    // Made without a parent, so it is a window of its own and the destructor has to delete it.
    mpAdministration = new EditMainlineAdministration();

    connect(ok, &QPushButton::clicked, this, &EditMainline::widgetSave);
    connect(cancel, &QPushButton::clicked, this, &EditMainline::widgetClose);
    connect(add, &QPushButton::clicked, this, &EditMainline::widgetAdd);
    connect(edit, &QPushButton::clicked, this, &EditMainline::widgetEdit);
    connect(remove, &QPushButton::clicked, this, &EditMainline::widgetDel);
    // A rename in the table reaches the scene through this signal. The lambda passes on the
    // top-left index, which is enough for an edit of a single cell.
    connect(mpModel, &QStandardItemModel::dataChanged, this,
            [this](const QModelIndex& index) { EditMainlineChanged_Mainline(index); });
}

EditMainline::~EditMainline()
{
    delete mpAdministration;
}

// Refills the table from the scene at each opening. setRowCount(0) drops the rows but keeps the
// header labels, which clear() would remove as well.
void EditMainline::openWindow()
{
    mpModel->setRowCount(0);
    if (gpScene) {
        for (TrafficLightMainline* mainline : qAsConst(gpScene->mlTrafficLightMainline))
            mpModel->addRow(mainline->id, mainline->name);
    }
    show();
}

// Both conditions are needed, as the current cell can remain without being selected. On false, id
// is left untouched.
bool EditMainline::selectedId(int& id) const
{
    const QModelIndex current = mpTable->currentIndex();
    if (mpTable->selectionModel()->selectedIndexes().size() != 1 || !current.isValid())
        return false;
    id = mpModel->index(current.row(), 0).data().toString().toInt();
    return true;
}

// Creates an arterial named after its id, so id 7 gives the name "7". It joins the scene's list at
// once and stays there however the window is closed.
void EditMainline::widgetAdd()
{
    long id = 0;
    // Tested before the allocator is asked, so no id is drawn without a scene to hold the
    // arterial.
    if (!gpScene)
        return;
    if (!IdAllocator::current().next(QStringLiteral("SignalMainLine"), id)) {
        KovaDialogService::instance()->critical(nullptr, tr("错误信息"), tr("在获取获取信号机ID时发生错误！"),
                                                QMessageBox::Yes);
        return;
    }
    auto* mainline = new TrafficLightMainline();
    mainline->id = int(id);
    mainline->name = QStringLiteral("%1").arg(id);
    gpScene->mlTrafficLightMainline.append(mainline);
    mpModel->addRow(mainline->id, mainline->name);
}

void EditMainline::widgetEdit()
{
    int id = 0;
    if (!gpScene || !selectedId(id))
        return;
    if (TrafficLightMainline* mainline = gpScene->findTrafficLightMainlineById(id)) {
        // The arterial must be set first: openWindow of the settings window builds its rows from
        // it.
        mpAdministration->setMainline(mainline);
        mpAdministration->openWindow();
    }
}

// Removes the arterial from the scene, the table and the settings window before deleting it, so
// that none of the three still points to it.
void EditMainline::widgetDel()
{
    int id = 0;
    if (!gpScene || !selectedId(id))
        return;
    TrafficLightMainline* mainline = gpScene->findTrafficLightMainlineById(id);
    if (!mainline)
        return;
    gpScene->removeTrafficLightMainline(mainline);
    mpModel->removeRow(mpTable->currentIndex().row());
    // The settings window may be showing this arterial. Its pointer is cleared before the close,
    // so nothing in that window can reach the arterial once it is deleted.
    if (mpAdministration->mainline() == mainline) {
        mpAdministration->setMainline(nullptr);
        mpAdministration->close();
    }
    // The scene no longer refers to it; nothing else keeps it.
    delete mainline;
}

// Copies the name cell of the changed row into the arterial with that row's id; a row whose id the
// scene does not know is ignored.
void EditMainline::EditMainlineChanged_Mainline(QModelIndex index)
{
    if (!gpScene || !index.isValid())
        return;
    const int id = mpModel->index(index.row(), 0).data().toString().toInt();
    if (TrafficLightMainline* mainline = gpScene->findTrafficLightMainlineById(id))
        mainline->name = mpModel->index(index.row(), 1).data().toString();
}

// Additions, removals and renames are in the scene by now, so there is nothing left to store.
void EditMainline::widgetSave()
{
    close();
}

// Changes already made are not undone.
void EditMainline::widgetClose()
{
    close();
}
