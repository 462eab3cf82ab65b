/*
 * Lists the networks of the database in a modal window and reports the chosen one by a signal.
 * showNetList refills the table and resets mNetId; a click stores the id of the row in mNetId
 * through takeCurrentRow. The confirm button or a double click then closes the window and emits
 * forOpenPostgreSql with that id. Opening the network is left to whoever receives the signal.
 */
#include "DB6NetSelectorWindow.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DBTools.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaButtonBox.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "NetStore.h"
#include "NetworkStores.h"
#include "UiStringTable.h"

DB6NetSelectorWindow* gpDB6NetSelectorWindow = nullptr;

void Ui_FormNetSelector::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("FormNetSelector"));
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    widget = new QWidget(form);
    widget->setObjectName(QStringLiteral("widget"));
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(159, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label = new QLabel(widget);
    label->setObjectName(QStringLiteral("label"));
    QFont font;
    font.setPointSize(11);
    label->setFont(font);
    horizontalLayout->addWidget(label);
    horizontalLayout->addItem(new QSpacerItem(159, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(widget);
    tableWidget = new QTableWidget(form);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setColumnCount(3);
    // The header items are made empty here because retranslateUi sets their texts through
    // horizontalHeaderItem, which returns null where no item exists.
    for (int column = 0; column < 3; ++column)
        tableWidget->setHorizontalHeaderItem(column, new QTableWidgetItem());
    verticalLayout->addWidget(tableWidget);
    frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout_2 = new QHBoxLayout(frame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->addItem(new QSpacerItem(205, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnSure = new QPushButton(frame);
    btnSure->setObjectName(QStringLiteral("btnSure"));
    btnCancel = new QPushButton(frame);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout_2->addWidget(kovaChoiceBox(frame, btnSure, btnCancel));
    verticalLayout->addWidget(frame);
    // This comes last, as it writes to the label, header items and buttons created above.
    retranslateUi(form);
}

void Ui_FormNetSelector::retranslateUi(QWidget* form)
{
    // This lambda fixes the translation context to "FormNetSelector", so translations are looked
    // up under the form's name and not the window class's.
    const auto tr = [](const char* text) { return QCoreApplication::translate("FormNetSelector", text); };
    form->setWindowTitle(tr("Form"));
    label->setText(tr("路网列表"));
    tableWidget->horizontalHeaderItem(0)->setText(tr("路网ID"));
    tableWidget->horizontalHeaderItem(1)->setText(tr("路网名"));
    tableWidget->horizontalHeaderItem(2)->setText(tr("其它信息"));
    btnSure->setText(tr("确定"));
    btnCancel->setText(tr("取消"));
}

DB6NetSelectorWindow::DB6NetSelectorWindow() : QMainWindow(nullptr)
{
    auto* central = new QWidget(this);
    mForm.setupUi(central);
    setCentralWidget(central);
    // The title set by retranslateUi goes to the central widget; the one the user sees on the
    // window is set here.
    setWindowTitle(UiStringTable[UiText::ChooseNetwork]);
    setAttribute(Qt::WA_ShowModal, true);
    resize(454, 584);
    // The list is only read here.
    mForm.tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(mForm.tableWidget, &QTableWidget::clicked, this, &DB6NetSelectorWindow::doClickTable);
    connect(mForm.tableWidget, &QTableWidget::doubleClicked, this, &DB6NetSelectorWindow::doDoubleClicked);
    connect(mForm.btnSure, &QPushButton::clicked, this, &DB6NetSelectorWindow::sureWindow);
    connect(mForm.btnCancel, &QPushButton::clicked, this, &DB6NetSelectorWindow::closeWindow);
}

DB6NetSelectorWindow::~DB6NetSelectorWindow()
{
    // The global is cleared only if it points to this window, so destroying another instance
    // leaves it intact.
    if (gpDB6NetSelectorWindow == this)
        gpDB6NetSelectorWindow = nullptr;
}

void DB6NetSelectorWindow::showNetList()
{
    QTableWidget* table = mForm.tableWidget;
    table->setColumnWidth(0, 60);
    table->setColumnWidth(1, 120);
    table->setColumnWidth(2, 200);
    // Forgets the choice of an earlier showing, so confirming without a click cannot report an old
    // id.
    mNetId = -1;
    QList<Net> nets = NetworkStores(gDB, -1).netStore().selectNets().recorded();
    // Removes the rows of the last showing; otherwise the new rows would be inserted above them.
    table->setRowCount(0);
    for (int row = 0; row < nets.size(); ++row) {
        Net& net = nets[row];
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(QString::number(net.id())));
        table->setItem(row, 1, new QTableWidgetItem(net.netName()));
        table->setItem(row, 2, new QTableWidgetItem(net.otherAttrsJson()));
    }
    // Each link to the main window may be null; the selector then opens without being moved.
    if (gpKovaInterface && gpKovaInterface->guiInterface()) {
        if (QMainWindow* main = gpKovaInterface->guiInterface()->mainWindow())
            move(main->geometry().topLeft());
    }
    show();
}

bool DB6NetSelectorWindow::takeCurrentRow()
{
    QTableWidget* table = mForm.tableWidget;
    // Exactly one cell must be selected. A range of cells, even within one row, is refused, and
    // mNetId then keeps its earlier value.
    if (table->selectionModel()->selectedIndexes().size() != 1)
        return false;
    const QModelIndex current = table->selectionModel()->currentIndex();
    if (!current.isValid())
        return false;
    const QTableWidgetItem* idItem = table->item(current.row(), 0);
    if (!idItem)
        return false;
    // The id is read from column 0 of the current row, whichever column was clicked: a click on
    // the name in row 4 takes the id shown in row 4.
    mNetId = idItem->text().toLong();
    return true;
}

void DB6NetSelectorWindow::doClickTable(QModelIndex index)
{
    Q_UNUSED(index)
    takeCurrentRow();
}

void DB6NetSelectorWindow::doDoubleClicked(QModelIndex index)
{
    Q_UNUSED(index)
    if (!takeCurrentRow())
        return;
    // The modal window is closed before the signal, so directly connected receivers do their work
    // without it in the way. Closing does not reset mNetId, which is still needed for the signal.
    close();
    emit forOpenPostgreSql(mNetId);
}

void DB6NetSelectorWindow::sureWindow()
{
    close();
    // The id comes from the last accepted click. If there was none since showNetList, -1 is
    // emitted, so receivers must be ready for it.
    emit forOpenPostgreSql(mNetId);
}

void DB6NetSelectorWindow::closeWindow()
{
    // Cancelling drops the stored id and emits nothing; only the view's cursor is set back to the
    // arrow, if there is a view.
    mNetId = -1;
    close();
    if (gpView)
        gpView->setCursor(Qt::ArrowCursor);
}
