/*
 * Shows one evaluation area in a modal window and decides whether a freshly drawn one lives on.
 * openWindow loads the area and records in mbNew and mbOpen that a decision is pending; save or
 * closeEvent then settles it. Until it is confirmed, a new area sits in the scene without being in
 * emissionsState().areas, and this window is the one that deletes it.
 */
#include "EvaluateAreaEditor.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GConnector.h"
#include "GEvaluateArea.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GuiInterface.h"
#include "KOVA_MODEL_Words.h"
#include "KovaButtonBox.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetworkChanges.h"

namespace {
// Searches the scene's list from the front; without a scene or a matching id the result is empty,
// so the table row still appears, with a blank name.
QString areaLinkName(int id)
{
    if (gpScene)
        for (GLink* link : qAsConst(gpScene->mlGLink))
            if (link->id() == id)
                return link->name();
    return QString();
}

QString areaConnectorName(int id)
{
    if (gpScene)
        for (GConnector* connector : qAsConst(gpScene->mlGConnector))
            if (connector->id() == id)
                return connector->name();
    return QString();
}
} // namespace

EvaluateAreaEditor::EvaluateAreaEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EvaluateAreaUI"));
    resize(400, 600);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    auto* label = new QLabel(tr("区域名称"), this);
    label->setObjectName(QStringLiteral("label_2"));
    mpName = new QLineEdit(this);
    mpName->setObjectName(QStringLiteral("lineEditName"));
    row->addWidget(label);
    row->addWidget(mpName);
    grid->addLayout(row, 1, 0);
    auto* box = new QGroupBox(tr("评价区域所含对象"), this);
    box->setObjectName(QStringLiteral("groupBox"));
    auto* boxGrid = new QGridLayout(box);
    boxGrid->setObjectName(QStringLiteral("gridLayout_2"));
    boxGrid->setSpacing(6);
    boxGrid->setContentsMargins(11, 11, 11, 11);
    auto* table = new QTableView(box);
    table->setObjectName(QStringLiteral("tableView"));
    boxGrid->addWidget(table, 0, 0);
    grid->addWidget(box, 2, 0);
    mpButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mpButtons->setObjectName(QStringLiteral("buttonBox"));
    mpButtons->setCenterButtons(false);
    mpButtons->button(QDialogButtonBox::Ok)->setText(gModelWords.mEmissions118);
    mpButtons->button(QDialogButtonBox::Cancel)->setText(gModelWords.mEmissions119);
    grid->addWidget(kovaConfirmingBox(mpButtons), 3, 0); // its 确定 is an edit of the network

    setWindowIcon(QIcon(QStringLiteral(":/EmissionsModel/resource/emSelect.svg")));
    setWindowTitle(gModelWords.mEmissions117);
    setAttribute(Qt::WA_ShowModal, true);
    // Closing this window must not end the application, even when no other window is visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    mpModel = new QStandardItemModel(this);
    mpModel->setHorizontalHeaderLabels(
        {gModelWords.mEmissions120, gModelWords.mEmissions121, gModelWords.mEmissions122});
    table->setModel(mpModel);
    for (int c = 0; c < 3; ++c)
        table->setColumnWidth(c, 100);
    connect(mpButtons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &EvaluateAreaEditor::save);
    connect(mpButtons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QWidget::close);
}

EvaluateAreaEditor::~EvaluateAreaEditor() = default;

void EvaluateAreaEditor::openWindow(GEvaluateArea* area, bool isNew)
{
    // Reached when another area is opened while a new one still awaits its answer. The pointers
    // are compared because reopening the pending area itself must not delete the object about to
    // be shown.
    if (mbOpen && mbNew && mpArea && mpArea != area) {
        // The earlier drawing was never confirmed.
        if (gpScene)
            gpScene->removeItem(mpArea);
        delete mpArea;
    }
    mbOpen = true;
    mbNew = isNew;
    mpArea = area;
    mpName->setText(area ? area->name() : QString());
    // Removes the rows only; clear() would also drop the header labels set in the constructor.
    mpModel->removeRows(0, mpModel->rowCount());
    if (area) {
        for (int id : area->linkIds())
            mpModel->appendRow({new QStandardItem(gModelWords.mEmissions125), new QStandardItem(QString::number(id)),
                                new QStandardItem(areaLinkName(id))});
        for (int id : area->connectIds())
            mpModel->appendRow({new QStandardItem(gModelWords.mEmissions126), new QStandardItem(QString::number(id)),
                                new QStandardItem(areaConnectorName(id))});
    }
    // Makes the widget a top-level window whatever parent it was given. setParent hides the
    // widget, so show() has to come after it.
    setParent(nullptr, windowFlags() | Qt::Window);
    show();
}

// Checks the name first and changes nothing until it has passed, so a refused name leaves the area
// as it was.
void EvaluateAreaEditor::save()
{
    if (!mpArea)
        return;
    const QString typed = mpName->text();
    // An empty field falls back to the id: area 7 is then named "7".
    const QString name = typed.isEmpty() ? QString::number(mpArea->id()) : typed;
    QStringList others = areaNames();
    // The area's own name is taken out so that confirming without renaming passes. With areas A
    // and B and A being edited, B remains: typing A is accepted, typing B is refused.
    others.removeAll(mpArea->name());
    if (others.contains(typed)) {
        NetworkChanges::ofOpenNetwork().confirmRefused(); // the window stays open, nothing taken
        GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
        KovaDialogService::instance()->information(gui ? gui->mainWindow() : nullptr, gModelWords.mEmissions123,
                                                   gModelWords.mEmissions124);
        return;
    }
    // Has to be cleared before close(), since closeEvent would otherwise take a new area for an
    // unconfirmed one and delete it just after it was registered.
    mbOpen = false;
    mpArea->setName(name);
    mpArea->update();
    // A new area is registered under its id and handed to the scene as a customer item; an
    // existing one is already registered, so only its table row is updated, and only where tables
    // are allowed.
    if (mbNew) {
        emissionsState().areas.insert(mpArea->id(), mpArea);
        if (gpScene)
            gpScene->addCustomerItem(mpArea);
    } else if (EmissionsSqlOperate::tablesAllowed())
        emissionsState().sql.updateEvaluateArea(mpArea); // the next save rewrites the table anyway
    close();
}

// Return and the keypad's Enter act as a click on OK, so they take the same path as the mouse.
// Other keys that arrive here are dropped, as the base class is not called.
void EvaluateAreaEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        mpButtons->button(QDialogButtonBox::Ok)->click();
}

// Cancel, the title bar's close button and the close() in save all end here; the flags tell them
// apart.
void EvaluateAreaEditor::closeEvent(QCloseEvent* event)
{
    if (mbOpen && mbNew && mpArea) {
        // Drawn but never confirmed.
        if (gpScene)
            gpScene->removeItem(mpArea);
        delete mpArea;
        // Cleared so that a later openWindow or save does not touch the deleted area.
        mpArea = nullptr;
    }
    mbOpen = false;
    QWidget::closeEvent(event);
}
