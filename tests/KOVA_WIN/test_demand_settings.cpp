// The demand and driver-behaviour windows of the main window on the crossroads: vehicle types,
// compositions, car-following and lane-change parameters and the arrival distributions, each
// opened from its action, edited through its widgets, confirmed, saved and read back from the
// reopened file; the faults mended (switches that leaked into the live parameters, failed writes
// reported as saved, a missing lane-change set, compositions deleted under departure points) and
// the read-only state during a run.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "ChangeLaneParamEditor.h"
#include "CustomInputDialog.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "DepartureDistributionEditor.h"
#include "DeparturePoint.h"
#include "DictionaryStore.h"
#include "DriveFollowedModelHelp.h"
#include "DriveFollowedParamEditor.h"
#include "GDeparturePoint.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaScriptedDialogs.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "Net.h"
#include "NetFileController.h"
#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "SettingsStore.h"
#include "SimulateConfiguration.h"
#include "VehicleComposition.h"
#include "VehicleConsEditor.h"
#include "VehicleType.h"
#include "VehicleTypeEditor.h"

namespace test_demand_settings {

// The open network's driver-model settings (what the editors change and a run takes at its start).
DrivingModelSettings& networkModels()
{
    // Asked for afresh on each call and returned by reference: a test that writes through it
    // changes the settings of the open network itself, and a call after a reopen does not depend
    // on an older reference.
    return NetworkSettings::ofOpenNetwork().drivingModels;
}

// Finds an editor's widget by class and object name, so the names in the tests must match those of
// the forms. The check is an EXPECT because gtest allows ASSERT only in functions returning void;
// a wrong name or class is reported with the name and the result is null.
template <typename T> T* demandChild(QWidget* window, const char* name)
{
    T* child = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Answers the next run of the shared text input dialog with the text (or cancels it).
void answerInputDialog(const QString& text, bool accept = true)
{
    // Must be called before the click that opens the dialog: the click does not return while the
    // dialog runs, and the zero timer fires inside the dialog's own event loop. The text and the
    // flag are captured by value because the lambda runs after this function has returned.
    QTimer::singleShot(0, [text, accept] {
        CustomInputDialog* dialog = CustomInputDialog::instance();
        // The text replaces whatever the dialog proposed, and is set before accept() so that the
        // caller reads it when the dialog closes.
        dialog->lineEdit()->setText(text);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

// Each test gets a new main window with the crossroads network open from a file, and scripted
// dialogs in place of real ones. The tests read the results in the global tables, the scene and
// the open network's settings, so those are compared with values taken at the start of the test,
// not with fixed ones.
class DemandSettingsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // Installed before the window is built, so that a message box raised while it is built or
        // while the network opens is already answered by the script and does not wait for a user.
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        // The name depends on the run's seed alone, so the tests of one run share one file name.
        mFile = QStringLiteral("demand-settings-%1.kova").arg(::testing::UnitTest::GetInstance()->random_seed());
        // A fatal failure inside the helper leaves only the helper; this macro ends SetUp too, so
        // no test goes on without its network.
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(mFile));
        mPath = kovatest::tempRoot() + QLatin1Char('/') + mFile;
        // The run settings outlive the test, so both distribution switches are remembered here and
        // put back in TearDown.
        mSavedVehiDist = kovatest::runSettings().vehiDistWithPossion;
        mSavedPedDist = kovatest::runSettings().pedestrianDistWithPossion;
    }
    void TearDown() override
    {
        // The window goes first, while the scripted dialogs are still installed: a box raised
        // during its destruction still finds them. The service is reset afterwards because
        // mDialogs dies with the fixture.
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        kovatest::runSettings().vehiDistWithPossion = mSavedVehiDist;
        kovatest::runSettings().pedestrianDistWithPossion = mSavedPedDist;
    }

    // Saves through the menu action and opens the same path again, so that what a test reads
    // afterwards comes from the file and not from what the editors left in memory. Table entries
    // must be looked up again by code after it.
    void saveAndReopen()
    {
        mWindow->form().actionSave->trigger();
        // The result of invokeMethod tells only that the slot was found and called, not that the
        // file was read; the tests check the content themselves. For an object of the same thread
        // the default connection calls directly, so the slot has finished when this returns.
        ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    }
    // Gives each message box as "title|text" and skips the other dialog requests, such as file
    // choices. The list grows until mDialogs.clear(), so a test that compares the whole list must
    // clear it between its steps.
    QStringList messages() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.isMessageBox())
                texts << request.title + QLatin1Char('|') + request.text;
        return texts;
    }
    // The first composition used by a departure point of the scene, and the points using it.
    long compositionInUse() const
    {
        // The inner loop returns at its first interval, so points without intervals are passed
        // over. 0 means that no point has an interval, which is why the callers check for it
        // before going on.
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
            for (const DepartureInterval& interval : point->mpDeparturePoint->mlInterval)
                return interval.vehiCons.vehicleConsCode;
        return 0;
    }
    // Counts intervals, not points: a point with two intervals of the same composition adds two.
    static int intervalsUsing(long code)
    {
        int count = 0;
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
            for (const DepartureInterval& interval : point->mpDeparturePoint->mlInterval)
                count += interval.vehiCons.vehicleConsCode == code ? 1 : 0;
        return count;
    }
    // Compares column 0 as a number and gives -1 when no row has the code. The row must be looked
    // up again after the list is refilled or a row is deleted.
    static int rowOfCode(QTableWidget* list, long code)
    {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 0) && list->item(row, 0)->text().toLong() == code)
                return row;
        return -1;
    }

    // The dialog service keeps a pointer to this member, so it has to stay alive until TearDown
    // has deleted the window and reset the service.
    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mFile;
    QString mPath;
    // TearDown also runs when SetUp stops early; the switches are then set to these initial
    // values, as nothing was remembered yet.
    bool mSavedVehiDist = true;
    bool mSavedPedDist = true;
};

// Follows the edits through three places: the window's own copy, the table ghVehicleType at OK,
// and the file at the next save. The checks between the steps show that no edit arrives a step too
// early or gets lost on the way.
TEST_F(DemandSettingsTest, VehicleTypesEditedAddedAndDeletedReachTheFileAtTheNextSave)
{
    // Two types are needed: the first is edited, and the second is selected to store it and then
    // serves as the source of the copy.
    ASSERT_GE(ghVehicleType.size(), 2);
    mWindow->form().actionVehicleType->trigger();
    VehicleTypeEditor* editor = mWindow->vehicleTypeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The editor is a window of its own without a parent, so its widgets are searched from the
    // editor and not from the main window.
    EXPECT_EQ(editor->parentWidget(), nullptr);
    auto* list = demandChild<QTableWidget>(editor, "twVehicleTypeList");
    ASSERT_EQ(list->rowCount(), ghVehicleType.size());
    // Rows by ascending code.
    for (int row = 1; row < list->rowCount(); ++row)
        EXPECT_LT(list->item(row - 1, 0)->text().toLong(), list->item(row, 0)->text().toLong());

    // The codes are kept rather than the rows, because the table is keyed by code and the rows may
    // be filled anew when the window opens again.
    const long first = list->item(0, 0)->text().toLong();
    const long second = list->item(1, 0)->text().toLong();
    list->selectRow(0);
    EXPECT_EQ(demandChild<QLineEdit>(editor, "leCode")->text().toLong(), first);
    demandChild<QLineEdit>(editor, "leLength")->setText(QStringLiteral("5.25"));
    demandChild<QLineEdit>(editor, "leMaxSpeed")->setText(QStringLiteral("fast")); // not a number: 0
    demandChild<QCheckBox>(editor, "checkBoxCommercialVehicle")->setChecked(true);
    demandChild<QSpinBox>(editor, "sbMaxPassengerCapacity")->setValue(9000); // capped at 5000
    list->selectRow(1);                                                      // stores the first
    EXPECT_EQ(demandChild<QLineEdit>(editor, "leCode")->text().toLong(), second);
    // Kept to show later that the name typed for the copy went to the new type only and the source
    // kept its own.
    const QString secondName = demandChild<QLineEdit>(editor, "leName")->text();

    // A new type copies the shown one and takes the largest code plus one.
    const long added = VehicleType::maxVehicleTypeCode(ghVehicleType) + 1;
    answerInputDialog(QStringLiteral("小巴"));
    demandChild<QPushButton>(editor, "btnAdd")->click();
    // The dialog is a shared instance that lives on after closing, so its prompt can still be read
    // after the click has returned.
    EXPECT_EQ(CustomInputDialog::instance()->promptLabel()->text(), QStringLiteral("车辆类型："));
    EXPECT_EQ(list->item(list->rowCount() - 1, 0)->text().toLong(), added);
    EXPECT_EQ(demandChild<QLineEdit>(editor, "leName")->text(), QStringLiteral("小巴"));
    // Nothing reaches the table before OK.
    EXPECT_FALSE(ghVehicleType.contains(added));
    // OK takes over the whole working copy at once: the edits of the first type, stored by the row
    // change, and the added type.
    demandChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_TRUE(ghVehicleType.contains(added));
    const VehicleType copied = ghVehicleType.value(added);
    const VehicleType source = ghVehicleType.value(second);
    EXPECT_EQ(copied.vehicleTypeName, QStringLiteral("小巴"));
    EXPECT_EQ(copied.Length, source.Length);
    EXPECT_EQ(copied.avgSpeed, source.avgSpeed);
    EXPECT_EQ(source.vehicleTypeName, secondName);

    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    // Read after the reopen, so these are the file's values: the length as typed, 0 for the speed
    // that was no number, and 5000 for the capacity, since 9000 is above the limit of the input.
    const VehicleType edited = ghVehicleType.value(first);
    EXPECT_DOUBLE_EQ(edited.Length, 5.25);
    EXPECT_DOUBLE_EQ(edited.maxSpeed, 0.0);
    EXPECT_TRUE(edited.commercialVehicle);
    EXPECT_EQ(edited.maxPassengerCapacity, 5000);
    ASSERT_TRUE(ghVehicleType.contains(added));
    EXPECT_EQ(ghVehicleType.value(added).vehicleTypeName, QStringLiteral("小巴"));

    // Deleting the shown type clears the inputs; Escape keeps the table as it was.
    mWindow->form().actionVehicleType->trigger();
    // The same editor object is shown again, so the earlier pointers hold; only the row is looked
    // up anew.
    list->selectRow(rowOfCode(list, added));
    demandChild<QPushButton>(editor, "btnDelete")->click();
    EXPECT_TRUE(demandChild<QLineEdit>(editor, "leCode")->text().isEmpty());
    // The row was deleted in the window's copy only, and leaving without OK drops that copy.
    demandChild<QPushButton>(editor, "btnCancel")->click();
    EXPECT_TRUE(ghVehicleType.contains(added));
}

TEST_F(DemandSettingsTest, DeletingACompositionInUseAsksFirstNamingThePoints)
{
    // Taken from the scene and not from the composition table, so that at least one departure
    // interval certainly uses it and the question has to be asked.
    const long used = compositionInUse();
    ASSERT_NE(used, 0);
    const int usedIntervals = intervalsUsing(used);
    ASSERT_GT(usedIntervals, 0);
    mWindow->form().actionVehicleConstitutent->trigger();
    VehicleConsEditor* editor = mWindow->vehicleConsEditor();
    ASSERT_NE(editor, nullptr);
    auto* list = demandChild<QTableWidget>(editor, "twVcList");
    const int row = rowOfCode(list, used);
    ASSERT_GE(row, 0);

    // "No" keeps the composition.
    list->setCurrentCell(row, 0);
    // The answer is queued before the click, because the click asks the question at once and
    // returns only when it is answered.
    mDialogs.pushButton(QMessageBox::No);
    demandChild<QPushButton>(editor, "btnDeleteVC")->click();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    const KovaDialogRequest question = mDialogs.asked().first();
    EXPECT_TRUE(question.text.contains(QString::number(used)));
    // Walks the points in the same order as the question's check needs and keeps the first match
    // only: the loops do not stop, so the test for null guards the pointer against later users.
    const DeparturePoint* firstUser = nullptr;
    for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
        for (const DepartureInterval& interval : point->mpDeparturePoint->mlInterval)
            if (!firstUser && interval.vehiCons.vehicleConsCode == used)
                firstUser = point->mpDeparturePoint;
    ASSERT_NE(firstUser, nullptr);
    EXPECT_TRUE(question.text.contains(firstUser->name)) << qPrintable(question.text);
    // The row has to be the same one as before, not merely present: after "No" the list is neither
    // changed nor reordered.
    EXPECT_EQ(rowOfCode(list, used), row);

    // "Yes" and OK drop the intervals of the deleted composition, the others keep their ids.
    list->setCurrentCell(row, 0);
    // The first answer was used up by the first question; the second click asks again and needs
    // its own.
    mDialogs.pushButton(QMessageBox::Yes);
    demandChild<QPushButton>(editor, "btnDeleteVC")->click();
    EXPECT_EQ(rowOfCode(list, used), -1);
    EXPECT_EQ(intervalsUsing(used), usedIntervals); // not before OK
    // OK removes the composition and the intervals that use it together. If the intervals stayed,
    // departure points would refer to a code that the table no longer holds.
    demandChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(ghVehicleComposition.contains(used));
    EXPECT_EQ(intervalsUsing(used), 0);
}

TEST_F(DemandSettingsTest, CompositionsRenamedAndExtendedReachTheIntervalsAndTheFile)
{
    const long used = compositionInUse();
    ASSERT_NE(used, 0);
    mWindow->form().actionVehicleConstitutent->trigger();
    VehicleConsEditor* editor = mWindow->vehicleConsEditor();
    auto* list = demandChild<QTableWidget>(editor, "twVcList");
    // Setting the current cell from code does not emit clicked(), so the signal is emitted by hand
    // as a mouse click would do, with the row's index as its argument.
    list->setCurrentCell(rowOfCode(list, used), 0);
    editor->findChild<QTableWidget*>(QStringLiteral("twVcList"))
        ->clicked(list->model()->index(rowOfCode(list, used), 0));
    EXPECT_EQ(demandChild<QLabel>(editor, "lblID")->text().toLong(), used);
    auto* name = demandChild<QLineEdit>(editor, "leName");
    name->setText(QStringLiteral("早高峰"));
    // QLineEdit emits textEdited() only for typing and not for setText(), so it is emitted here to
    // let the list's name follow the input.
    name->textEdited(name->text());
    EXPECT_EQ(list->item(rowOfCode(list, used), 1)->text(), QStringLiteral("早高峰"));
    auto* details = demandChild<QTableView>(editor, "tvVcdList");
    // The count is also the index of the row added next: with 3 rows the new one is row 3.
    const int before = details->model()->rowCount();
    // A second row of a type already listed is dropped when the composition is stored.
    demandChild<QPushButton>(editor, "btnAddVT")->click();
    ASSERT_EQ(details->model()->rowCount(), before + 1);
    // Gives the new row the type name of row 0, which makes it a duplicate. The window holds
    // before + 1 rows now, but the stored composition is expected to have the old number of
    // details.
    details->model()->setData(details->model()->index(before, 1), details->model()->index(0, 1).data());
    details->model()->setData(details->model()->index(before, 2), 12.5);

    // A new composition: the proposed name is its code; a name in use is refused.
    const long added = *std::max_element(ghVehicleComposition.keyBegin(), ghVehicleComposition.keyEnd()) + 1;
    // This name was given to the other composition a moment ago and has not been confirmed yet, so
    // the refusal shows that names are compared with the window's copy and not with the saved
    // table.
    answerInputDialog(QStringLiteral("早高峰"));
    demandChild<QPushButton>(editor, "btnAddVC")->click();
    EXPECT_TRUE(messages().contains(QStringLiteral("提示信息|存在相同名称的车型组成，请重新设置")));
    answerInputDialog(QStringLiteral("晚高峰"));
    demandChild<QPushButton>(editor, "btnAddVC")->click();
    EXPECT_EQ(CustomInputDialog::instance()->lineEdit()->text(), QStringLiteral("晚高峰"));
    // The refused attempt used up no code: the new composition still gets the largest existing
    // code plus one.
    EXPECT_EQ(demandChild<QLabel>(editor, "lblID")->text().toLong(), added);
    // The one row added here is the single detail that the new composition must have after the
    // reopen.
    demandChild<QPushButton>(editor, "btnAddVT")->click();
    demandChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());

    const VehicleComposition renamed = ghVehicleComposition.value(used);
    EXPECT_EQ(renamed.name, QStringLiteral("早高峰"));
    EXPECT_EQ(renamed.mlDetail.size(), before);
    // Each interval carries its own composition data with a name, so a rename has to reach the
    // intervals as well as the table; otherwise a departure point would go on showing the old
    // name.
    for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
        for (const DepartureInterval& interval : point->mpDeparturePoint->mlInterval)
            if (interval.vehiCons.vehicleConsCode == used)
                EXPECT_EQ(interval.vehiCons.name, QStringLiteral("早高峰"));
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    EXPECT_EQ(ghVehicleComposition.value(used).name, QStringLiteral("早高峰"));
    ASSERT_TRUE(ghVehicleComposition.contains(added));
    EXPECT_EQ(ghVehicleComposition.value(added).name, QStringLiteral("晚高峰"));
    EXPECT_EQ(ghVehicleComposition.value(added).mlDetail.size(), 1);
}

// Clicking a type's name in a list as narrow as the window makes it keeps the code column in
// sight: the columns share the list's width and nothing scrolls sideways.
TEST_F(DemandSettingsTest, ClickingAVehicleTypeNameDoesNotScrollTheCodesAway)
{
    mWindow->form().actionVehicleType->trigger();
    VehicleTypeEditor* editor = mWindow->vehicleTypeEditor();
    auto* list = demandChild<QTableWidget>(editor, "twVehicleTypeList");
    ASSERT_GT(list->rowCount(), 1);
    // Narrow enough that columns with fixed widths could run past the list's edge. The events are
    // processed before any geometry is read, so that the layout has taken the new size.
    editor->resize(500, 400);
    QCoreApplication::processEvents();
    const int last = list->rowCount() - 1;
    // Repeats what a click on the name does: the cell becomes current, the view scrolls to it, and
    // clicked() is emitted by hand. Each of these steps could move the list sideways.
    list->setCurrentCell(last, 1);
    list->scrollTo(list->model()->index(last, 1));
    list->clicked(list->model()->index(last, 1));
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    // visualRect() is in viewport coordinates, so a negative left edge would mean that the code
    // column has been scrolled out. The header's length is checked as well: when the columns
    // together fit the viewport, there is nothing to scroll to.
    const QRect code = list->visualRect(list->model()->index(last, 0));
    EXPECT_GE(code.left(), 0);
    EXPECT_LE(code.right(), list->viewport()->width());
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width());
    editor->close();
}

// The detail table names each row's vehicle type by its code beside its name (the composition's
// own code is above the table); the code follows a type chosen in the row.
TEST_F(DemandSettingsTest, TheCompositionDetailsShowEachRowsVehicleTypeCode)
{
    const long used = compositionInUse();
    ASSERT_NE(used, 0);
    ASSERT_GE(ghVehicleType.size(), 2);
    mWindow->form().actionVehicleConstitutent->trigger();
    VehicleConsEditor* editor = mWindow->vehicleConsEditor();
    auto* list = demandChild<QTableWidget>(editor, "twVcList");
    list->setCurrentCell(rowOfCode(list, used), 0);
    list->clicked(list->model()->index(rowOfCode(list, used), 0));
    auto* details = demandChild<QTableView>(editor, "tvVcdList");
    QAbstractItemModel* model = details->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("车型编码"));
    ASSERT_GT(model->rowCount(), 0);
    // The expected code comes from the vehicle type table by name, so column 0 of the details is
    // checked against a source outside the model.
    const auto codeOfName = [](const QString& name) {
        return VehicleType::findVeicleType(ghVehicleType, name).vehicleTypeCode;
    };
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_EQ(model->index(row, 0).data().toString().toLong(), codeOfName(model->index(row, 1).data().toString()))
            << row;
    // Another type chosen in the first row: its code follows; the stored detail keeps the
    // composition's code and takes the type's.
    QString otherName;
    // The loop does not stop at a match, so the last type with a differing name is taken. The name
    // stays empty only when no such type exists, which the next check catches.
    for (const VehicleType& type : qAsConst(ghVehicleType))
        if (type.vehicleTypeName != model->index(0, 1).data().toString())
            otherName = type.vehicleTypeName;
    ASSERT_FALSE(otherName.isEmpty());
    // Only the name in column 1 is written; the code in column 0 has to follow by itself.
    model->setData(model->index(0, 1), otherName);
    EXPECT_EQ(model->index(0, 0).data().toString().toLong(), codeOfName(otherName));
    // A row added with its preset type must show the right code too. It is removed again before
    // OK, so it cannot affect the stored details checked below.
    demandChild<QPushButton>(editor, "btnAddVT")->click();
    const int added = model->rowCount() - 1;
    EXPECT_EQ(model->index(added, 0).data().toString().toLong(), codeOfName(model->index(added, 1).data().toString()));
    model->removeRow(added);
    demandChild<QPushButton>(editor, "btnSave")->click();
    const VehicleComposition saved = ghVehicleComposition.value(used);
    ASSERT_FALSE(saved.mlDetail.isEmpty());
    // The code shown in column 0 is the vehicle type's, yet vehicleConsCode of a stored detail
    // must remain the composition's own; mixing up the two would attach the details to another
    // composition.
    for (const VehicleConsDetail& detail : saved.mlDetail)
        EXPECT_EQ(detail.vehicleConsCode, used);
    // Any detail may hold the chosen type: if another row already listed it, the duplicate is
    // dropped at storing and the place of the remaining one is not fixed.
    EXPECT_TRUE(std::any_of(saved.mlDetail.begin(), saved.mlDetail.end(), [&](const VehicleConsDetail& d) {
        return d.vehicleTypeCode == codeOfName(otherName);
    }));
}

// Positions are 1-based as the form's fields le1 ... le12.
TEST_F(DemandSettingsTest, CarFollowingRangesAreCheckedPageByPage)
{
    struct Case
    {
        // Index in the model box, which is also the value that motorLawIndex takes after an
        // accepted OK.
        int model;
        int position;
        QString value;
        QString message; // empty: accepted
    };
    // The values sit on or just beyond the limits. For CC3, "-10--2" reads as -10 to -2: -1 lies
    // above the range and is refused, while -10 is accepted because the ends belong to it. In the
    // same way 2.01 is just past the upper end 2 of CC1, and 0.4 is just below 0.5 for AXAdd.
    const Case cases[] = {
        {0, 3, QStringLiteral("0"), QString()},
        {0, 3, QStringLiteral("99"), QString()},
        {0, 4, QString(), QStringLiteral("参数不可为空")},
        {2, 1, QStringLiteral("0.4"), QStringLiteral("期望停车间距固定项 AXAdd 参数超过限制范围:0.5-2.5")},
        {2, 9, QStringLiteral("80"), QString()},
        {3, 4, QStringLiteral("-1"), QStringLiteral("跟驰时距阈值 CC3(s) 参数超过限制范围:-10--2")},
        {3, 4, QStringLiteral("-10"), QString()},
        {3, 2, QStringLiteral("2.01"), QStringLiteral("期望车头时距 CC1(s) 参数超过限制范围:0.2-2")},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since the checks below compare the whole list of messages.
        mDialogs.clear();
        mWindow->form().actionTracingParam->trigger();
        DriveFollowedParamEditor* editor = mWindow->driveFollowedParamEditor();
        ASSERT_NE(editor, nullptr);
        // The model is chosen before the value is typed because the models share the same fields:
        // le1 is AXAdd for model 2 and CC0 for model 3. Text entered first would belong to the
        // model shown before.
        demandChild<QComboBox>(editor, "cbFollowModelChoose")->setCurrentIndex(c.model);
        demandChild<QLineEdit>(editor, qPrintable(QStringLiteral("le%1").arg(c.position)))->setText(c.value);
        demandChild<QPushButton>(editor, "btnSave")->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages().isEmpty())
                << c.model << ' ' << c.position << ' ' << qPrintable(messages().join(';'));
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(networkModels().motorLawIndex, c.model);
        } else {
            // Exactly one warning is expected, and the window stays open for a correction. It is
            // closed without OK, so the refused value is not carried into the next case.
            EXPECT_EQ(messages(), QStringList(QStringLiteral("警告|") + c.message)) << c.model << ' ' << c.position;
            EXPECT_TRUE(editor->isVisible());
            editor->close();
        }
    }
}

// The non-motor class has the default model only: choosing it puts the selection back to IDM and
// locks it; going back to motor vehicles frees the selection and leaves the window as the user
// sized it.
TEST_F(DemandSettingsTest, TheVehicleClassSwitchResetsTheModelAndKeepsTheWindowsSize)
{
    mWindow->form().actionTracingParam->trigger();
    DriveFollowedParamEditor* editor = mWindow->driveFollowedParamEditor();
    ASSERT_NE(editor, nullptr);
    auto* model = demandChild<QComboBox>(editor, "cbFollowModelChoose");
    // Model 3 uses at least ten fields while the IDM page ends at le6, so the switch has to change
    // both the selection and the visible fields.
    model->setCurrentIndex(3);
    ASSERT_TRUE(demandChild<QLineEdit>(editor, "le10")->isVisibleTo(editor));
    demandChild<QRadioButton>(editor, "rbtnNonMotor")->click();
    EXPECT_EQ(model->currentIndex(), 0);
    EXPECT_EQ(editor->currentModelIndex(), 0);
    EXPECT_FALSE(model->isEnabled());
    EXPECT_TRUE(demandChild<QLineEdit>(editor, "le6")->isVisibleTo(editor));
    EXPECT_FALSE(demandChild<QLineEdit>(editor, "le7")->isVisibleTo(editor));
    // The fields of the IDM page are not all open to input: le1 stays locked while le3 can be
    // edited.
    EXPECT_FALSE(demandChild<QLineEdit>(editor, "le1")->isEnabled());
    EXPECT_TRUE(demandChild<QLineEdit>(editor, "le3")->isEnabled());

    // Makes the window taller than it was by itself; a class switch that fitted the window to its
    // fields again would then show as a changed size.
    editor->resize(editor->width(), editor->height() + 150);
    const QSize sized = editor->size();
    demandChild<QRadioButton>(editor, "rbtnMotor")->click();
    EXPECT_TRUE(model->isEnabled());
    // The earlier choice of model 3 does not come back: the box is freed but stays at IDM.
    EXPECT_EQ(model->currentIndex(), 0);
    EXPECT_EQ(editor->size(), sized);
    editor->close();
}

TEST_F(DemandSettingsTest, CarFollowingEditsStayInTheWindowUntilOkAndReachTheFile)
{
    // Copies, not references, because the comparison after Cancel needs the values from before the
    // edits.
    const DriveFollowedModelParamWiedemann99 before = networkModels().wiedemann99;
    const int indexBefore = networkModels().motorLawIndex;
    mWindow->form().actionTracingParam->trigger();
    DriveFollowedParamEditor* editor = mWindow->driveFollowedParamEditor();
    auto* model = demandChild<QComboBox>(editor, "cbFollowModelChoose");
    model->setCurrentIndex(3);
    demandChild<QLineEdit>(editor, "le6")->setText(QStringLiteral("0.5"));
    // For this model the field le(n) holds CC(n-1), so le6 is CC5 and le5 is CC4. Typing 0.5 for
    // CC5 has to give -0.5 for CC4 at once.
    EXPECT_EQ(demandChild<QLineEdit>(editor, "le5")->text(), QStringLiteral("-0.5")); // CC4 mirrors CC5
    demandChild<QLineEdit>(editor, "le1")->setText(QStringLiteral("1.5"));
    model->setCurrentIndex(0); // a switch keeps the values in the window only
    demandChild<QPushButton>(editor, "btnCancel")->click();
    EXPECT_EQ(networkModels().wiedemann99.CC0, before.CC0);
    EXPECT_EQ(networkModels().wiedemann99.CC5, before.CC5);
    EXPECT_EQ(networkModels().motorLawIndex, indexBefore);

    // The help picture of the shown model toggles with "?".
    mWindow->form().actionTracingParam->trigger();
    // The button opens the help and closes it again, so each part of the test that opens it must
    // also close it, or the next click would hide the picture instead of showing it.
    demandChild<QToolButton>(editor, "tbnHelp")->click();
    EXPECT_TRUE(editor->helpWindow()->isVisible());
    EXPECT_FALSE(editor->helpWindow()->pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
    demandChild<QToolButton>(editor, "tbnHelp")->click();
    EXPECT_FALSE(editor->helpWindow()->isVisible());
    // Every model's help is in Chinese and wrapped inside its picture: nothing is drawn in the
    // right margin, where a line too long for the window was cut off.
    for (int index = 0; index < DriveFollowedModelHelp::pictureCount(); ++index) {
        model->setCurrentIndex(index);
        demandChild<QToolButton>(editor, "tbnHelp")->click();
        QLabel* label = editor->helpWindow()->pictureLabel();
        const QImage picture = label->pixmap(Qt::ReturnByValue).toImage();
        ASSERT_FALSE(picture.isNull()) << index;
        // Counts the pixels in the last 12 columns that are not white; in a picture 600 wide these
        // are columns 588 to 599. A single one means that a line of text reaches into the margin.
        int inked = 0;
        for (int x = picture.width() - 12; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                inked += picture.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_EQ(inked, 0) << "model " << index;
        // The language cannot be read from pixels, so the label's accessible description is
        // examined. It must contain at least one Chinese character and none of the listed English
        // words, while symbols such as CC1 are allowed.
        const QString text = label->accessibleDescription();
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; }))
            << text.toStdString();
        for (const char* english : {"distance", "headway", "acceleration", "speed", "threshold", "regimes"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << english;
        // The IDM page's symbols α and β are explained, and why its first two fields are grey.
        if (index == 0)
            for (const char* said : {"α：", "β：", "最大加速度", "期望减速度", "灰色", "车辆类型"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(said))) << said;
        demandChild<QToolButton>(editor, "tbnHelp")->click();
    }
    model->setCurrentIndex(0);

    // QComboBox signals only a change of index. Passing through 0 first makes this a real switch
    // whichever model the loop above ended with.
    model->setCurrentIndex(3);
    // Typed again because Cancel dropped the first round of edits.
    demandChild<QLineEdit>(editor, "le1")->setText(QStringLiteral("1.5"));
    demandChild<QLineEdit>(editor, "le6")->setText(QStringLiteral("0.5"));
    // The non-motor page: the class switch resets the model to IDM.
    demandChild<QRadioButton>(editor, "rbtnNonMotor")->click();
    EXPECT_EQ(model->currentIndex(), 0);
    EXPECT_FALSE(model->isEnabled());
    demandChild<QLineEdit>(editor, "le4")->setText(QStringLiteral("0.75"));
    // One OK stores the pages of all models edited in the window: the values typed for model 3 are
    // kept although IDM is shown now, and the non-motor value goes along with them. The selected
    // law is 0 because the class switch has reset it.
    demandChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(networkModels().motorLawIndex, 0);
    EXPECT_DOUBLE_EQ(networkModels().wiedemann99.CC0, 1.5);
    EXPECT_DOUBLE_EQ(networkModels().nonMotor.spaceBetween, 0.75);

    // Written at once: the file holds the values before any network save.
    DriveFollowedModelParam set1, set2;
    DriveFollowedModelParamWiedemann99 w99;
    // Reads the tables directly, without a save of the network in between. The first set holds the
    // motor values and the second the non-motor ones.
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).settingsStore().selectDriveFollowedModelParam(set1, set2).recorded());
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).settingsStore().selectDriveFollowedModelParamWiedemann99(w99).recorded());
    EXPECT_DOUBLE_EQ(set2.spaceBetween, 0.75);
    EXPECT_DOUBLE_EQ(w99.CC0, 1.5);
    EXPECT_DOUBLE_EQ(w99.CC5, 0.5);
    EXPECT_DOUBLE_EQ(w99.CC4, -0.5);
}

TEST_F(DemandSettingsTest, AFailedParameterWriteIsReportedAndChangesNothing)
{
    const DriveFollowedModelParam before = networkModels().motor;
    const QList<ChangeLaneModelParam> laneBefore = networkModels().laneChange;
    // Only the table of one model is dropped and the one holding the edited safe time stays. The
    // write can therefore succeed in part, and the test can see whether that part is taken back
    // when the rest fails.
    QSqlQuery(gDB).exec(QStringLiteral("DROP TABLE DriveFollowedModelParamWiedemann99"));
    QSqlQuery(gDB).exec(QStringLiteral("DROP TABLE ChangeLaneModelParam"));

    mWindow->form().actionTracingParam->trigger();
    DriveFollowedParamEditor* editor = mWindow->driveFollowedParamEditor();
    demandChild<QComboBox>(editor, "cbFollowModelChoose")->setCurrentIndex(0);
    demandChild<QLineEdit>(editor, "le3")->setText(QStringLiteral("2.5"));
    demandChild<QPushButton>(editor, "btnSave")->click();
    // After a failed write the window stays open with its input and the live settings keep their
    // old values, so memory and file still agree.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(messages(), QStringList(QStringLiteral("错误信息|跟驰模型参数保存失败，参数未修改")));
    EXPECT_EQ(networkModels().motor.safeTimeInterval, before.safeTimeInterval);
    DriveFollowedModelParam set1, set2;
    NetworkStores(gDB, gNet.id()).settingsStore().selectDriveFollowedModelParam(set1, set2).recorded();
    EXPECT_EQ(set1.safeTimeInterval, before.safeTimeInterval); // rolled back with the rest
    editor->close();

    // The message of the first half is removed, so that the comparison below sees only what the
    // lane-change window reports.
    mDialogs.clear();
    mWindow->form().actionChangeLaneParam->trigger();
    ChangeLaneParamEditor* lanes = mWindow->changeLaneParamEditor();
    demandChild<QLineEdit>(lanes, "leHeadBeit0")->setText(QStringLiteral("7"));
    demandChild<QPushButton>(lanes, "btnSave")->click();
    EXPECT_TRUE(lanes->isVisible());
    EXPECT_EQ(messages(), QStringList(QStringLiteral("错误信息|变道模型参数保存失败，参数未修改")));
    // Fatal, because the loop indexes both lists by position and they must have the same length.
    ASSERT_EQ(networkModels().laneChange.size(), laneBefore.size());
    for (int i = 0; i < laneBefore.size(); ++i)
        EXPECT_EQ(networkModels().laneChange[i].headBeit0, laneBefore[i].headBeit0);
    lanes->close();
}

TEST_F(DemandSettingsTest, ALaneChangeTypeWithoutASetGetsItsOwnSet)
{
    // The box and the set numbers differ by two: index 0 selects type 2 and index 1 selects type
    // 3. Type 1 is only carried along and is not offered by the cases here.
    struct Case
    {
        QList<long> types; // sets held before opening
        int comboIndex;
        long expectedType;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, 3},
        {{1, 2}, 1, 3},
        {{1, 3}, 0, 2},
        {{}, 0, 2},
    };
    for (const Case& c : cases) {
        // The live list is replaced before the window opens, because the window takes its sets
        // from there. An empty list is the extreme case: the set shown first has to be created as
        // well.
        networkModels().laneChange.clear();
        for (long type : c.types)
            networkModels().laneChange << ChangeLaneModelParam(type);
        mWindow->form().actionChangeLaneParam->trigger();
        ChangeLaneParamEditor* editor = mWindow->changeLaneParamEditor();
        auto* number = demandChild<QLabel>(editor, "lblNumber");
        EXPECT_EQ(number->text().toLong(), 2); // the forced set first, created when missing
        // In the second case, with types 1 and 2, this switch asks for type 3, which does not
        // exist yet. The window must create it instead of going on with the shown set of type 2.
        demandChild<QComboBox>(editor, "cmbType")->setCurrentIndex(c.comboIndex);
        EXPECT_EQ(number->text().toLong(), c.expectedType);
        // 42 serves as a marker: it must turn up in the set of the chosen type and in no other.
        // With a missing set it would otherwise land in the set shown before.
        demandChild<QLineEdit>(editor, "leLagBeit0")->setText(QStringLiteral("42"));
        demandChild<QPushButton>(editor, "btnSave")->click();
        EXPECT_FALSE(editor->isVisible());
        QList<ChangeLaneModelParam> stored;
        ASSERT_TRUE(NetworkStores(gDB, gNet.id()).settingsStore().selectChangeLaneParam(stored).recorded());
        // The live settings and the rows read back from the database go through the same checks,
        // so an OK that updated only one of them is noticed.
        for (const QList<ChangeLaneModelParam>& sets :
             {networkModels().laneChange, stored}) {
            int ofType = 0;
            for (const ChangeLaneModelParam& set : sets) {
                if (set.modelParamID == c.expectedType) {
                    ++ofType;
                    EXPECT_DOUBLE_EQ(set.lagBeit0, 42.0);
                } else {
                    EXPECT_NE(set.lagBeit0, 42.0) << "type " << set.modelParamID;
                }
            }
            // Exactly one set of the type: an existing one is changed and not doubled, and a
            // missing one is added once.
            EXPECT_EQ(ofType, 1);
        }
    }
}

TEST_F(DemandSettingsTest, RunLockMakesTheInputsReadOnlyAndOkSaysSo)
{
    mWindow->form().actionTracingParam->trigger();
    mWindow->form().actionChangeLaneParam->trigger();
    mWindow->form().actionVehicleConstitutent->trigger();
    struct Case
    {
        // The common base class of the three editors, which lets one loop handle them all.
        QMainWindow* window;
        const char* input;
    };
    const Case cases[] = {
        {mWindow->driveFollowedParamEditor(), "le3"},
        {mWindow->changeLaneParamEditor(), "leHeadBeit0"},
        {mWindow->vehicleConsEditor(), "leName"},
    };
    // The lock is set directly on the open windows, so the test needs no running simulation.
    mWindow->driveFollowedParamEditor()->setRunLocked(true);
    mWindow->changeLaneParamEditor()->setRunLocked(true);
    mWindow->vehicleConsEditor()->setRunLocked(true);
    const double safe = networkModels().motor.safeTimeInterval;
    for (const Case& c : cases) {
        mDialogs.clear();
        auto* input = demandChild<QLineEdit>(c.window, c.input);
        // Either way of locking counts: an input may be disabled, or be read-only so that its text
        // can still be selected.
        EXPECT_TRUE(!input->isEnabled() || input->isReadOnly()) << c.input;
        demandChild<QPushButton>(c.window, "btnSave")->click();
        EXPECT_TRUE(c.window->isVisible());
        // Fatal, because first() on an empty list is not allowed. Pressing OK under the lock must
        // give one message, keep the window open and leave the settings alone.
        ASSERT_EQ(messages().size(), 1) << c.input;
        EXPECT_TRUE(messages().first().contains(QStringLiteral("仿真运行中"))) << c.input;
    }
    EXPECT_EQ(networkModels().motor.safeTimeInterval, safe);
    // The refused OK has left the windows open, so they are closed here.
    for (const Case& c : cases)
        c.window->close();
}

TEST_F(DemandSettingsTest, ArrivalDistributionsAreStoredUnderTheirOwnNames)
{
    // Both stored switches start as true, so that a dialog writing to the wrong name would show:
    // the first part may change only the vehicle switch and the last part only the pedestrian one.
    const QString key = KovaSettings::simulationKey();
    KovaSettings::writeValue(key, QStringLiteral("mbVehiDistWithPossion"), true);
    KovaSettings::writeValue(key, QStringLiteral("mbPedestrianDistWithPossion"), true);
    kovatest::runSettings().vehiDistWithPossion = true;
    // Uniform and OK.
    QTimer::singleShot(0, [] {
        // Runs inside the dialog's event loop. The timer has to be set before the action is
        // triggered, because the trigger returns only after the dialog has closed.
        DepartureDistributionEditor* dialog = DepartureDistributionEditor::instance();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("发车分布"));
        EXPECT_TRUE(dialog->poissonButton()->isChecked());
        dialog->uniformButton()->setChecked(true);
        dialog->okButton()->click();
    });
    mWindow->form().actionVehiDistributeModel->trigger();
    // OK changes two places, the live run settings and the stored value; the pedestrian value has
    // to stay true.
    EXPECT_FALSE(kovatest::runSettings().vehiDistWithPossion);
    EXPECT_FALSE(KovaSettings::readValue(key, QStringLiteral("mbVehiDistWithPossion")).toBool());
    EXPECT_TRUE(KovaSettings::readValue(key, QStringLiteral("mbPedestrianDistWithPossion")).toBool());
    // Poisson and Cancel: nothing written, the switch kept.
    QTimer::singleShot(0, [] {
        DepartureDistributionEditor* dialog = DepartureDistributionEditor::instance();
        dialog->poissonButton()->setChecked(true);
        dialog->cancelButton()->click();
    });
    // The dialog was given Poisson and then cancelled, so both the live and the stored switch must
    // still say uniform from the step before.
    mWindow->form().actionVehiDistributeModel->trigger();
    EXPECT_FALSE(kovatest::runSettings().vehiDistWithPossion);
    EXPECT_FALSE(KovaSettings::readValue(key, QStringLiteral("mbVehiDistWithPossion")).toBool());
    // The pedestrian dialog starts from the stored value and writes only its own.
    kovatest::runSettings().pedestrianDistWithPossion = false;
    QTimer::singleShot(0, [] {
        // instance() returns the vehicle dialog, so the pedestrian one is looked for among the
        // top-level windows: the vehicle dialog and any hidden one are skipped.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<DepartureDistributionEditor*>(widget);
            if (!dialog || dialog == DepartureDistributionEditor::instance() || !dialog->isVisible())
                continue;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("行人生成分布"));
            // The live switch was set to false just before while the stored one is still true;
            // Poisson being checked shows that the dialog starts from the stored value.
            EXPECT_TRUE(dialog->poissonButton()->isChecked());
            dialog->uniformButton()->setChecked(true);
            dialog->okButton()->click();
        }
    });
    mWindow->form().actionPedestrianDistributeModel->trigger();
    EXPECT_FALSE(kovatest::runSettings().pedestrianDistWithPossion);
    EXPECT_FALSE(KovaSettings::readValue(key, QStringLiteral("mbPedestrianDistWithPossion")).toBool());
    // The vehicle value is still false from the first part, so the pedestrian OK has not touched
    // it.
    EXPECT_FALSE(KovaSettings::readValue(key, QStringLiteral("mbVehiDistWithPossion")).toBool());
}

// The parameter windows write their tables at once; on a PostgreSQL server (PGHOST and the other
// PG* variables, as scripts/with-postgres.sh gives) the rows of the open network change.
class DemandServerParamsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // Skipping ends SetUp, but TearDown still runs; it therefore has to work with a null
        // window, no created database and gDB unchanged.
        if (qEnvironmentVariableIsEmpty("PGHOST") || !QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
        // The random number keeps runs on the same server apart. The name consists of small
        // letters, digits and underscores only, so it can stand in the SQL text without quotes.
        mName = QStringLiteral("kova_demand_%1").arg(QRandomGenerator::global()->generate());
        ASSERT_TRUE(
            admin([this](QSqlQuery& query) { return query.exec(QStringLiteral("create database %1").arg(mName)); }));
        // Set only after the database has been created, so TearDown drops nothing that this test
        // did not make.
        mCreated = true;
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        // A QSqlDatabase is a handle, so this keeps the previous connection available for TearDown
        // without opening it a second time.
        mSavedDb = gDB;
        QSqlDatabase server = connection(QStringLiteral("demand_pg_net"), mName);
        ASSERT_TRUE(server.isOpen()) << server.lastError().text().toStdString();
        QString error;
        ASSERT_TRUE(DbSchema::createPostgresTables(server, &error)) << error.toStdString();
        // The tables must be recognised as holding several networks, since the editors' rows are
        // to be stored under the id of the open network.
        ASSERT_TRUE(DBTools::isMultiNetDatabase(server));
        ASSERT_TRUE(NetworkStores(server, gNet.id()).dictionaryStore().initDictionary(false).recorded());
        // Done last: if a check above fails, gDB still points to the former connection. From here
        // on the parameter windows write to the server.
        gDB = server;
    }
    void TearDown() override
    {
        // The window is deleted while gDB is still open, because it may use the connection until
        // it is gone.
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
        // True only when SetUp got to its end. gDB must give up its handle before removeDatabase()
        // is called, as Qt requires that no copy of a connection is left when it is removed.
        if (gDB.connectionName() == QStringLiteral("demand_pg_net")) {
            gDB.close();
            gDB = mSavedDb;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demand_pg_net"));
        if (mCreated)
            admin([this](QSqlQuery& query) {
                // "with (force)" ends sessions that are still connected; without it the server
                // refuses to drop a database in use.
                return query.exec(QStringLiteral("drop database if exists %1 with (force)").arg(mName));
            });
    }

    // Returns the connection whether or not it could be opened, so the callers must check
    // isOpen(). Only the port has a default, 5432; the other values are empty when their variable
    // is not set.
    static QSqlDatabase connection(const QString& connectionName, const QString& database)
    {
        const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(env.value(QStringLiteral("PGHOST")));
        db.setPort(env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt());
        db.setUserName(env.value(QStringLiteral("PGUSER")));
        db.setPassword(env.value(QStringLiteral("PGPASSWORD")));
        db.setDatabaseName(database);
        db.open();
        return db;
    }
    // Runs one piece of work on the server's "postgres" database, because a connection cannot drop
    // the database it is connected to and the test's database does not exist before it is created.
    // Gives false when the connection or the work fails.
    template <typename Work> static bool admin(Work work)
    {
        bool ok = false;
        {
            // The inner block destroys the query and the handle before removeDatabase() below,
            // which must not find them in use. The result is declared outside the block to survive
            // it.
            QSqlDatabase db = connection(QStringLiteral("demand_pg_admin"), QStringLiteral("postgres"));
            QSqlQuery query(db);
            ok = db.isOpen() && work(query);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demand_pg_admin"));
        return ok;
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QSqlDatabase mSavedDb;
    QString mName;
    bool mCreated = false;
};

TEST_F(DemandServerParamsTest, ParameterWindowsWriteTheNetworksRowsOnTheServer)
{
    mWindow->form().actionTracingParam->trigger();
    DriveFollowedParamEditor* editor = mWindow->driveFollowedParamEditor();
    ASSERT_NE(editor, nullptr);
    // Model 2 is edited first and the window then switches to IDM, so one OK has to write the
    // values of both pages into their tables.
    demandChild<QComboBox>(editor, "cbFollowModelChoose")->setCurrentIndex(2);
    demandChild<QLineEdit>(editor, "le3")->setText(QStringLiteral("3.5")); // BXAdd
    demandChild<QComboBox>(editor, "cbFollowModelChoose")->setCurrentIndex(0);
    demandChild<QLineEdit>(editor, "le4")->setText(QStringLiteral("2.25")); // standstill distance
    demandChild<QPushButton>(editor, "btnSave")->click();
    // On failure the text of the first dialog is printed, as it usually names the reason; the list
    // is checked first because it may be empty.
    EXPECT_FALSE(editor->isVisible()) << qPrintable(mDialogs.asked().isEmpty() ? QString()
                                                                               : mDialogs.asked().first().text);
    DriveFollowedModelParam set1, set2;
    DriveFollowedModelParamWiedemann74 w74;
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).settingsStore().selectDriveFollowedModelParam(set1, set2).recorded());
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).settingsStore().selectDriveFollowedModelParamWiedemann74(w74).recorded());
    EXPECT_DOUBLE_EQ(set1.spaceBetween, 2.25);
    EXPECT_DOUBLE_EQ(w74.BXAdd, 3.5);

    // The live list is set to the three types directly, so the window starts from known sets and
    // does not have to create one.
    networkModels().laneChange = {ChangeLaneModelParam(1), ChangeLaneModelParam(2),
                                                                 ChangeLaneModelParam(3)};
    mWindow->form().actionChangeLaneParam->trigger();
    ChangeLaneParamEditor* lanes = mWindow->changeLaneParamEditor();
    demandChild<QComboBox>(lanes, "cmbType")->setCurrentIndex(1);
    // 0.125 has an exact binary form, so the value read back from the server can be compared with
    // == below.
    demandChild<QLineEdit>(lanes, "leHeadRandParam")->setText(QStringLiteral("0.125"));
    demandChild<QPushButton>(lanes, "btnSave")->click();
    EXPECT_FALSE(lanes->isVisible());
    QList<ChangeLaneModelParam> stored;
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).settingsStore().selectChangeLaneParam(stored).recorded());
    // Three sets went in and three rows must come out: writing replaces the network's rows and
    // does not append to them.
    ASSERT_EQ(stored.size(), 3);
    // Compares two truth values, so one line checks both directions: the set of type 3 must hold
    // 0.125, and types 1 and 2 must not.
    for (const ChangeLaneModelParam& set : stored)
        EXPECT_EQ(set.headRandParam == 0.125, set.modelParamID == 3) << set.modelParamID;
}

} // namespace test_demand_settings
