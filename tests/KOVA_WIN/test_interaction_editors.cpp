// The conflict-rule editors along the user's path: the crossroads copy opened in the main window
// with the built-in models, the editors opened from the "冲突模型" menu and driven through the
// dialog service, "保存", the network reopened and the stored "InteractionConfig" compared; cancel
// and a damaged stored document leave what is stored alone; without the interaction model the
// menu only explains; a run switches both conflict actions off. Then the pieces on their own:
// the value share dialog, the solution and crossing-point tables and the effective distance mark.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHoverEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <functional>

#include "ConfigInteractionParamDialog.h"
#include "CrossPointHeaderView.h"
#include "CrossPointInteractionRelationshipTableModel.h"
#include "EffectiveDistMarkItem.h"
#include "GLink.h"
#include "GMapToolInteractionSetting.h"
#include "GraphicsView.h"
#include "InteractionModel.h"
#include "InteractionModelNet.h"
#include "InteractionModelSimu.h"
#include "InteractionRelationshipSettingDialog.h"
#include "InteractionSolutionDetailTableModel.h"
#include "InteractionSolutionSummaryTableModel.h"
#include "InteractionSqlOperate.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "MainWindowTestSupport.h"
#include "MapToolController.h"
#include "ModelManager.h"
#include "NetFileController.h"
#include "NetworkFile.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "SteppedRunClock.h"
#include "ValueRatioConfigerDialog.h"
#include "VehicleType.h"

namespace {
using Provider = InteractionModelParameterProvider;
using mainwintest::MainWindowTest;

// Gives the raw bytes of the first stored row. A missing table, a failing query and an empty table
// all come back as the same empty array, so a test that compares two results has to check first
// that the earlier one is not empty.
QByteArray storedRow()
{
    QSqlQuery query(gDB);
    if (!query.exec(QStringLiteral("SELECT jsonData FROM InteractionConfig")) || !query.next())
        return QByteArray();
    return query.value(0).toByteArray();
}

// Processes events until the condition holds; false after 60 s (a broken run).
template <typename Condition> bool processUntil(Condition condition)
{
    QElapsedTimer limit;
    limit.start();
    // The condition is tested before the limit, so one that already holds returns at once without
    // processing an event, and one that becomes true in the last pass still counts.
    while (!condition()) {
        if (limit.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The short sleep keeps the wait from spinning on the processor while the awaited work
        // goes on in other threads.
        QThread::msleep(1);
    }
    return true;
}

// Runs `drive` once the next modal dialog is up (its exec loop runs it).
void whenModal(std::function<void()> drive)
{
    // A zero timer fires in the next event loop that runs. Call this directly before the trigger
    // that opens the dialog, because an event loop running in between would take the timer too
    // early. `drive` must close the dialog, or the trigger does not return. That blocking is also
    // why the lambdas may capture locals of the test by reference.
    QTimer::singleShot(0, std::move(drive));
}

// Fixture for tests that go through the menu of a shown main window. Each test opens its own copy
// of the network. mPath keeps the path of that copy, so that reopen() can load the same file again
// and the test can compare what was stored with what is read back.
class InteractionEditorsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        mpWindow = build();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may rely on the
        // interface and the model being there without checking again.
        ASSERT_NE(gpKovaInterface, nullptr);
        gpKovaInterface->initData(); // the built-in models, as a started window has them
        ASSERT_NE(model(), nullptr);
        mpWindow->resize(1000, 700);
        mpWindow->show();
    }
    static InteractionModel* model()
    {
        // Gives null when there is no manager, when no such model is found or when it is of
        // another class; dynamic_cast passes a null pointer through.
        return gpModelManager ? dynamic_cast<InteractionModel*>(gpModelManager->findModel(ModelTypes::interactionModel))
                              : nullptr;
    }
    // Looks the model up at each call, so a test does not hold a provider across reopen(). It
    // dereferences the result, so the interaction model has to be found at that moment.
    static Provider& provider() { return *model()->getParamProvider(); }
    void openCopy(const QString& name) { mainwintest::openCrossroadsCopy(mpWindow, name, mPath); }
    void reopen()
    {
        // The slot is called by name through the meta-object system. The call returns false if the
        // name or the argument type does not match. Caller and receiver share the GUI thread, so
        // it runs directly and the database name can be checked on the next line.
        ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
        ASSERT_EQ(gDB.databaseName(), mPath);
    }
    // Searches the whole object tree below the window and gives null while no parameter dialog
    // exists.
    ConfigInteractionParamDialog* paramDialog() const { return mpWindow->findChild<ConfigInteractionParamDialog*>(); }
    GMapToolInteractionSetting* tool() const
    {
        for (GMapTool* t : mpWindow->mapToolController().mapTools())
            if (auto* interaction = qobject_cast<GMapToolInteractionSetting*>(t))
                return interaction;
        return nullptr;
    }
    // Reads through a new InteractionSqlOperate instead of asking the provider, so that the tests
    // can tell stored rules from those held in memory.
    static QJsonObject storedDocument() { return InteractionSqlOperate().readConfigJson(); }

    // Filled by openCopy(), or by the test itself when it prepares the file before the window
    // opens it.
    QString mPath;
};

TEST_F(InteractionEditorsTest, SolutionsSavedFromTheMenuAreStoredAndReadBackAfterReopening)
{
    openCopy(QStringLiteral("interaction-params.kova"));
    QString firstShown;
    // Starts at -1 so that the check for 0 below fails if the lambda never ran.
    int detailRowsOfNew = -1;
    QPair<long, long> patientPair;
    whenModal([&] {
        ConfigInteractionParamDialog* dialog = paramDialog();
        ASSERT_NE(dialog, nullptr);
        // Read before the add button is clicked, because adding moves the dialog on to the new
        // solution, whose detail table is still empty.
        firstShown = dialog->currentSolutionName();
        dialog->findChild<QPushButton*>(QStringLiteral("addSolutionButton"))->click();
        detailRowsOfNew = dialog->detailModel()->rowCount();
        // Two pairs of vehicle types in the new solution, the second with a patience of 0.25.
        QPushButton* addDetail = dialog->findChild<QPushButton*>(QStringLiteral("addInteractionTypeParamButton"));
        addDetail->click();
        addDetail->click();
        InteractionSolutionDetailTableModel* details = dialog->detailModel();
        ASSERT_EQ(details->rowCount(), 2);
        details->setData(details->index(1, InteractionSolutionDetailTableModel::Patience), 0.25, Qt::EditRole);
        // The pair of vehicle types is kept, not the row number: after reopening, the solution is
        // looked up by this key.
        patientPair = details->details().at(1).key;
        // Renamed through its delegate's checks: the new name is kept.
        InteractionSolutionSummaryTableModel* summary = dialog->summaryModel();
        // The added solution stands in row 1, below the default one, and column 1 holds its name.
        // The two detail rows have to move with the rename, which the size check after reopening
        // shows.
        summary->setData(summary->index(1, 1), QStringLiteral("夜间"), Qt::EditRole);
        dialog->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    });
    mpWindow->form().actionConfigInteractionParam->trigger();
    EXPECT_EQ(firstShown, QStringLiteral("默认")) << "the alphabetically first solution opens";
    EXPECT_EQ(detailRowsOfNew, 0);

    const QJsonObject stored = storedDocument();
    ASSERT_TRUE(stored.value(QStringLiteral("solutions")).toObject().contains(QStringLiteral("夜间")));
    // "1" was the name given when the row was added at position 1. If it were still there, the
    // rename would have stored a second solution instead of changing the first.
    EXPECT_FALSE(stored.value(QStringLiteral("solutions")).toObject().contains(QStringLiteral("1")));

    reopen();
    const Provider::Solutions solutions = provider().getInteractionSolutions();
    ASSERT_TRUE(solutions.contains(QStringLiteral("夜间")));
    ASSERT_EQ(solutions.value(QStringLiteral("夜间")).size(), 2);
    EXPECT_DOUBLE_EQ(solutions.value(QStringLiteral("夜间")).value(patientPair).patienceFactor, 0.25);
    EXPECT_EQ(storedDocument(), stored) << "reopening changed the stored rules";
}

TEST_F(InteractionEditorsTest, CancelAfterEditsLeavesTheProviderAndTheStoredRowAlone)
{
    openCopy(QStringLiteral("interaction-cancel.kova"));
    provider().setInteractionSolutions(provider().getInteractionSolutions()); // a stored row to compare
    const QByteArray before = storedRow();
    const Provider::Solutions solutionsBefore = provider().getInteractionSolutions();
    // storedRow() is empty for a missing table too, so without this check the last comparison
    // could pass with nothing stored at all.
    ASSERT_FALSE(before.isEmpty());
    whenModal([&] {
        ConfigInteractionParamDialog* dialog = paramDialog();
        // The delete button works on the current row, so the row is selected first.
        dialog->solutionSummaryTableView()->setCurrentIndex(dialog->summaryModel()->index(0, 1));
        dialog->findChild<QPushButton*>(QStringLiteral("deleteSolutionButton"))->click();
        // The default solution was the only one, so an empty working set shows that the deletion
        // took effect inside the dialog. The provider must still have the solution after the
        // cancel.
        EXPECT_TRUE(dialog->workingSolutions().isEmpty());
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    mpWindow->form().actionConfigInteractionParam->trigger();
    EXPECT_EQ(provider().getInteractionSolutions().keys(), solutionsBefore.keys());
    EXPECT_EQ(storedRow(), before);
}

TEST_F(InteractionEditorsTest, ADamagedStoredDocumentStaysUntilTheUserSavesNewRules)
{
    // The copy's stored rules are damaged before the window opens it.
    mPath = kovatest::tempRoot() + QStringLiteral("/interaction-damaged.kova");
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run has to go
    // first.
    QFile::remove(mPath);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
    // The copy takes over the permissions of its source. A read-only example would give a database
    // that cannot be written to below.
    QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
    // The text parses as JSON. Only its content is wrong: the share of the value 1.5 is the string
    // "x" instead of a number. So it is the reading of the rules that has to fail, not the parser.
    const QByteArray damaged = R"json({"solutions": {"默认": {"(1,1)": {"safeTimeInterval": {"1.5": "x"}}}}})json";
    {
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        QSqlQuery query(gDB);
        // Creating the table if needed and then emptying it leaves exactly one row after the
        // insert, whether or not the example already had stored rules.
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS InteractionConfig (jsonData BLOB)")));
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM InteractionConfig")));
        ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO InteractionConfig (jsonData) VALUES (?)")));
        query.addBindValue(damaged);
        ASSERT_TRUE(query.exec());
        // The connection is closed so that reopen() loads the damaged row afresh, and the block
        // ends the life of the query before the connection is used again.
        gDB.close();
    }
    reopen();
    EXPECT_TRUE(provider().loadFailed());
    // Opening the relation dialog and the parameter dialog and cancelling both stores nothing.
    mpWindow->form().actionSetInteractionRelationship->trigger();
    ASSERT_NE(tool()->dialog(), nullptr);
    ASSERT_TRUE(tool()->dialog()->isVisible());
    // This dialog is not modal: the trigger has returned while it is visible, so its button is
    // clicked directly. The parameter dialog below runs its own loop and needs whenModal().
    tool()->dialog()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    whenModal([&] { paramDialog()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); });
    mpWindow->form().actionConfigInteractionParam->trigger();
    // The raw bytes are compared, so even a rewrite with the same meaning in another layout would
    // show.
    EXPECT_EQ(storedRow(), damaged);
    // Nor does closing the network.
    reopen();
    EXPECT_EQ(storedRow(), damaged);
}

TEST_F(InteractionEditorsTest, RelationsAndDistancesSavedFromTheMapToolAreReadBackAfterReopening)
{
    openCopy(QStringLiteral("interaction-relations.kova"));
    mpWindow->form().actionSetInteractionRelationship->trigger();
    InteractionRelationshipSettingDialog* dialog = tool()->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(gpView->mapTool(), tool());
    // The editor is frozen while the dialog is shown.
    EXPECT_FALSE(mpWindow->menuBar()->isEnabled());
    // If this second call recorded the already disabled menu bar as the state to give back, the
    // menu bar would stay disabled after the save.
    tool()->lockEditing(); // told twice (a second show) it still gives back what the user had

    QComboBox* areas = dialog->areaComboBox();
    ASSERT_GT(areas->count(), 0) << "the crossroads has crossing lane connectors";
    CrossPointInteractionRelationshipTableModel* points = dialog->crossPointModel();
    ASSERT_GT(points->rowCount(), 0);
    // Row 0 made "1让行2"; the selected row colours its two lane connectors on the map.
    const QModelIndex priority = points->index(0, CrossPointInteractionRelationshipTableModel::Priority);
    // The model takes the display name of a priority, as its editor would pass it, and not the
    // enum value.
    ASSERT_TRUE(points->setData(priority, Provider::getNameByPriorityType(Provider::FirstYields), Qt::EditRole));
    dialog->crossPointTableView()->setCurrentIndex(points->index(0, 0));
    const auto colours = dynamic_cast<InteractionModelNet*>(model()->modelNet())->laneConnectorColors();
    ASSERT_EQ(colours.size(), 2);
    // The display role gives a text such as "From:1 To:2", while the edit role gives the pair of
    // ids that is the key of the colour map. The first connector yields here, so it is the red
    // one.
    EXPECT_EQ(colours.value(points->index(0, 0).data(Qt::EditRole).value<QPair<long, long>>()), QColor(Qt::red));
    // The row number means nothing after reopening, so the crossing point's id is kept to find it
    // in the provider again.
    const CrossPointId changed = points->crossPoints().keys().at(0);

    // The first entrance link's effective distance: beyond the link refused, 7.5 m kept.
    dialog->tabWidget()->setCurrentIndex(1);
    QTableWidget* entrances = dialog->entranceLinkTable();
    ASSERT_GT(entrances->rowCount(), 0);
    const long linkId = entrances->item(0, 0)->text().toLong();
    const QString storedText = entrances->item(0, 2)->text();
    // Setting the text signals the change at once, so the refusal has already happened on the next
    // line: the warning was asked for and the old text put back. Entries of mlAsked have the form
    // "title|text".
    entrances->item(0, 2)->setText(QStringLiteral("100000"));
    EXPECT_TRUE(mDialogs.mlAsked.contains(QStringLiteral("警告|超过link长度！")));
    EXPECT_EQ(entrances->item(0, 2)->text(), storedText);
    // The mark belongs to the link of the current row, so the cell is made current before its
    // distance is changed.
    entrances->setCurrentCell(0, 2);
    entrances->item(0, 2)->setText(QStringLiteral("7.5"));
    ASSERT_NE(dialog->distanceMark(), nullptr);
    EXPECT_NE(dialog->distanceMark()->scene(), nullptr) << "the selected link carries its mark";

    dialog->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(mpWindow->menuBar()->isEnabled()) << "the editor is free again";
    EXPECT_TRUE(dynamic_cast<InteractionModelNet*>(model()->modelNet())->laneConnectorColors().isEmpty());
    // Saving hides the dialog without deleting it. The mark also lives on and is only taken out of
    // the scene, so both pointers can still be used here.
    EXPECT_EQ(dialog->distanceMark()->scene(), nullptr);
    const QJsonObject stored = storedDocument();

    reopen();
    EXPECT_EQ(provider().getInteractinRelationshipParam().value(changed).priorityType, Provider::FirstYields);
    EXPECT_DOUBLE_EQ(provider().getEffectiveDistance(linkId), 7.5);
    // Equal documents show that loading the rules did not write them back in a changed form.
    EXPECT_EQ(storedDocument(), stored);
}

// The explanation pictures of both editors are built in under the names the windows load.
TEST(InteractionExplanationPictures, AreBuiltInAsPictures)
{
    for (const char* path :
         {":/Resources/images/images/patienceFactorExplain.png",
          ":/Resources/images/images/effectiveDistanceDispaly.png", ":/images/resource/images/questionMarker.svg"}) {
        SCOPED_TRACE(path);
        const QPixmap picture(QString::fromLatin1(path));
        // A pixmap is null both when the resource is missing and when no image plugin can read its
        // format, so this also covers the SVG support that the question mark needs.
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), 16);
    }
    EXPECT_EQ(QPixmap(QStringLiteral(":/images/resource/images/questionMarker.svg")).size(), QSize(16, 16));
}

// The popup window of an editor and the picture it holds, or null before the first hover.
QWidget* explanationPopupOf(QWidget* dialog)
{
    return dialog->findChild<QWidget*>(QStringLiteral("explanationPopup"));
}
QSize explanationPictureSize(QWidget* popup)
{
    auto* label = popup->findChild<QLabel*>(QStringLiteral("explanationPicture"));
    // Without a label the result is the invalid size (-1, -1), which equals no picture's size, so
    // the caller's comparison fails instead of using a null pointer.
    return label ? label->pixmap(Qt::ReturnByValue).size() : QSize();
}

TEST_F(InteractionEditorsTest, HoveringThePatienceHeaderShowsItsPictureAtTheSectionsRightEdge)
{
    openCopy(QStringLiteral("interaction-patience.kova"));
    const QSize pictureSize = QPixmap(QStringLiteral(":/Resources/images/images/patienceFactorExplain.png")).size();
    // An ASSERT inside the lambda leaves only the lambda. The flag is set after the last check in
    // it, so the test body can tell whether the lambda got that far.
    bool checked = false;
    whenModal([&] {
        ConfigInteractionParamDialog* dialog = paramDialog();
        ASSERT_NE(dialog, nullptr);
        QHeaderView* header = dialog->solutionDetailTableView()->horizontalHeader();
        const int section = InteractionSolutionDetailTableModel::Patience;
        // Ties the column number to the visible heading, so a reordering of columns shows up here
        // and not as a puzzling hover failure.
        ASSERT_EQ(header->model()->headerData(section, Qt::Horizontal).toString(), QStringLiteral("忍耐因子"));
        const auto hover = [header](QEvent::Type type, int logical) {
            // Aims at the middle of the section: one that starts at x = 200 and is 80 wide, in a
            // header 24 high, gives (240, 12). The event is sent straight to the header, so the
            // real pointer plays no part.
            const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                            header->height() / 2);
            QHoverEvent event(type, at, at);
            QCoreApplication::sendEvent(header, &event);
        };
        hover(QEvent::HoverEnter, 1);
        // The popup is built on the first hover over the patience section, so at this point it
        // must not exist at all, not merely be hidden.
        EXPECT_EQ(explanationPopupOf(dialog), nullptr) << "another section shows nothing";
        hover(QEvent::HoverLeave, 1);
        hover(QEvent::HoverEnter, section);
        QWidget* popup = explanationPopupOf(dialog);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->windowFlags().testFlag(Qt::ToolTip));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(explanationPictureSize(popup), pictureSize) << "shown at the picture's own size";
        EXPECT_EQ(popup->size(), pictureSize);
        // The popup's top left corner sits at the bottom right corner of the section. With a
        // section starting at x = 200, 80 wide, and a header 24 high, that is (280, 24) in the
        // header, turned into screen coordinates.
        EXPECT_EQ(popup->pos(),
                  header->mapToGlobal(QPoint(header->sectionViewportPosition(section) + header->sectionSize(section),
                                             header->height())));
        hover(QEvent::HoverLeave, section);
        EXPECT_FALSE(popup->isVisible());
        hover(QEvent::HoverEnter, section);
        EXPECT_TRUE(popup->isVisible()) << "shown again on the next hover";
        EXPECT_EQ(explanationPopupOf(dialog), popup) << "built once";
        hover(QEvent::HoverLeave, section);
        checked = true;
        // Closing the dialog ends its loop; only then does the trigger below return.
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    mpWindow->form().actionConfigInteractionParam->trigger();
    EXPECT_TRUE(checked);
}

TEST_F(InteractionEditorsTest, TheQuestionButtonShowsTheScaledDistancePictureWhileThePointerIsOnIt)
{
    openCopy(QStringLiteral("interaction-question.kova"));
    mpWindow->form().actionSetInteractionRelationship->trigger();
    InteractionRelationshipSettingDialog* dialog = tool()->dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->tabWidget()->setCurrentIndex(1); // the button sits on the "影响范围" tab
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("questionButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
    EXPECT_FALSE(button->icon().pixmap(QSize(16, 16)).isNull());
    EXPECT_EQ(button->styleSheet(), QStringLiteral("QPushButton {width:16px;height:16px;border:0px}"));

    // 520 x 260 drawn: shown at 400 x 200, each side divided by 1.3 and cut to whole pixels.
    const QSize drawn = QPixmap(QStringLiteral(":/Resources/images/images/effectiveDistanceDispaly.png")).size();
    // Worked out from the picture itself, so redrawing it at another size does not break the test
    // as long as the factor stays 1.3.
    const QSize shown(int(drawn.width() / 1.3), int(drawn.height() / 1.3));
    QEvent enter(QEvent::Enter);
    // sendEvent delivers before it returns, so the event may live on the stack and the popup can
    // be checked directly afterwards.
    QCoreApplication::sendEvent(button, &enter);
    QWidget* popup = explanationPopupOf(dialog);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::ToolTip));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(explanationPictureSize(popup), shown);
    // QRect::bottomRight() is the last pixel inside the rectangle: for a button of 16 x 16 it is
    // (15, 15), not (16, 16).
    EXPECT_EQ(popup->pos(), button->mapToGlobal(button->rect().bottomRight()));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(popup->isVisible());
    dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(InteractionEditorsTest, WithoutTheInteractionModelTheMenuExplainsAndOpensNothing)
{
    openCopy(QStringLiteral("interaction-none.kova"));
    gpModelManager->activeModel(ModelTypes::interactionModel, false);
    // Messages from opening the network are dropped, so the count below covers just the two
    // triggers.
    mDialogs.mlAsked.clear();
    mpWindow->form().actionSetInteractionRelationship->trigger();
    // No whenModal() is queued, so the trigger has to return by itself, which it can do only if no
    // modal dialog opens.
    mpWindow->form().actionConfigInteractionParam->trigger();
    EXPECT_EQ(mDialogs.mlAsked.size(), 2);
    for (const QString& asked : mDialogs.mlAsked)
        EXPECT_TRUE(asked.startsWith(QStringLiteral("提示信息|冲突模型未启用"))) << asked.toStdString();
    EXPECT_EQ(paramDialog(), nullptr);
    EXPECT_EQ(tool()->dialog(), nullptr);
}

TEST_F(InteractionEditorsTest, BothConflictActionsAreOffWhileARunGoes)
{
    openCopy(QStringLiteral("interaction-run.kova"));
    // The run settings are shared with other tests, so the old period is put back before any check
    // can end this test.
    const int savedPeriod = kovatest::runSettings().simuTimeInterval;
    kovatest::runSettings().simuTimeInterval = 0; // the run goes until stopped
    wintest::SteppedRunClock clock;
    mpWindow->simuRun()->setClock(&clock);
    mpWindow->form().actionRun->trigger();
    // Waits until more than five batches are done, so that the actions are looked at in the middle
    // of a run and not during its start.
    const bool ran = processUntil([] { return kovatest::runClock().batchNumber() > 5; });
    // The states are only noted here and checked after the run has stopped. A failing ASSERT at
    // this point would leave the test with the run going, the period changed and the window still
    // using a clock that goes out of scope.
    const bool relationDuringRun = mpWindow->form().actionSetInteractionRelationship->isEnabled();
    const bool paramsDuringRun = mpWindow->form().actionConfigInteractionParam->isEnabled();
    mpWindow->form().actionStop->trigger();
    // The run ends while events are processed, not within the trigger, so the test waits for it.
    const bool stopped = processUntil([&] { return !mpWindow->simuRun()->isRunning(); });
    // The clock is a local of this test, so the run has to let go of it before the function ends.
    mpWindow->simuRun()->setClock(nullptr);
    kovatest::runSettings().simuTimeInterval = savedPeriod;
    ASSERT_TRUE(ran);
    ASSERT_TRUE(stopped);
    EXPECT_NE(tool()->dialog(), nullptr) << "the run start made the relation dialog";
    EXPECT_FALSE(relationDuringRun);
    EXPECT_FALSE(paramsDuringRun);
    EXPECT_TRUE(mpWindow->form().actionSetInteractionRelationship->isEnabled());
    EXPECT_TRUE(mpWindow->form().actionConfigInteractionParam->isEnabled());
}

TEST_F(InteractionEditorsTest, SavingOnAFileOfSeveralNetworksSaysTheRulesWereNotKept)
{
    openCopy(QStringLiteral("interaction-multi.kova"));
    const QString multi = kovatest::tempRoot() + QStringLiteral("/interaction-multi-db.kova");
    QFile::remove(multi);
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), multi, &error))
        << error.toStdString();
    // Only the global connection moves to the file of several networks; the window still shows the
    // crossroads copy. The save below therefore goes to a file that does not keep the rules.
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, multi, true));
    mDialogs.mlAsked.clear();
    whenModal([&] { paramDialog()->findChild<QPushButton*>(QStringLiteral("saveButton"))->click(); });
    mpWindow->form().actionConfigInteractionParam->trigger();
    ASSERT_EQ(mDialogs.mlAsked.size(), 1);
    EXPECT_TRUE(mDialogs.mlAsked.first().startsWith(QStringLiteral("警告|冲突参数未能保存到路网文件")));
    QSqlQuery query(gDB);
    // sqlite_master lists the tables of the file. A count of 0 shows that the refused save did not
    // even create an empty table.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'InteractionConfig'")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
    // Puts the global connection back on the copy that the window has open.
    reopen();
}
} // namespace

// ---- The pieces on their own ----

namespace {
// Uses the base fixture as it is, without opening a network or loading the models first. The tests
// build their own dialogs and table models and read the recorded messages from mDialogs.
class InteractionPiecesTest : public MainWindowTest
{};

TEST_F(InteractionPiecesTest, ValueShareDialogRefusesWhatWouldBreakItsTable)
{
    ValueRatioConfigerDialog dialog;
    dialog.setValueRatios(ValueRatioConfigerDialog::TimeHeadway, {{1.5, 3}, {2.0, 1}});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("安全时距设置"));
    QTableWidget* table = dialog.table();
    // The table rows follow the key order of the hash, which is neither sorted nor the order of
    // insertion. The row is therefore looked up again after each change; a value that is not there
    // gives -1.
    const auto rowOf = [&](double value) { return dialog.valueRatios().keys().indexOf(value); };

    // A value changed into another row's value is refused and shown again; into a new one it
    // keeps its share.
    table->item(rowOf(1.5), 0)->setText(QStringLiteral("2"));
    // "2" is compared as the number 2.0, which the other row already has. takeLast() also removes
    // the message, so a later check cannot pass on an old one.
    EXPECT_EQ(mDialogs.mlAsked.takeLast(), QStringLiteral("警告|有重复值！"));
    EXPECT_EQ(dialog.valueRatios(), (QHash<double, int>{{1.5, 3}, {2.0, 1}}));
    EXPECT_EQ(table->item(rowOf(1.5), 0)->text(), QStringLiteral("1.5"));
    table->item(rowOf(1.5), 0)->setText(QStringLiteral("2.5"));
    EXPECT_EQ(dialog.valueRatios(), (QHash<double, int>{{2.5, 3}, {2.0, 1}}));

    // Removing: nothing selected, then the last row.
    table->clearSelection();
    dialog.removeButtonClicked();
    EXPECT_EQ(mDialogs.mlAsked.takeLast(), QStringLiteral("警告|请先选中一行！"));
    dialog.setValueRatios(ValueRatioConfigerDialog::SafeGap, {{0.1234567, 1}});
    // The cell shows six significant digits, so 0.1234567 is rounded to 0.123457.
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("0.123457"));
    table->setCurrentCell(0, 0);
    dialog.removeButtonClicked();
    EXPECT_EQ(mDialogs.mlAsked.takeLast(), QStringLiteral("警告|请至少保留一行数据！"));
    EXPECT_EQ(dialog.valueRatios().size(), 1);

    // Add draws a free value of 1.00 .. 2.99 with share 1; with all 200 taken it adds nothing.
    dialog.setValueRatios(ValueRatioConfigerDialog::TimeHeadway, {});
    dialog.addButtonClicked();
    ASSERT_EQ(dialog.valueRatios().size(), 1);
    const double drawn = dialog.valueRatios().keys().first();
    EXPECT_GE(drawn, 1.0);
    EXPECT_LE(drawn, 2.99);
    // The new row becomes the current one, so it can be edited or removed straight away.
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 0);
    QHash<double, int> full;
    // 100 / 100.0 is 1.00 and 299 / 100.0 is 2.99, so the loop fills in every hundredth that Add
    // can draw.
    for (int i = 100; i < 300; ++i)
        full.insert(i / 100.0, 1);
    dialog.setValueRatios(ValueRatioConfigerDialog::TimeHeadway, full);
    mDialogs.mlAsked.clear();
    dialog.addButtonClicked(); // before, this drew for ever
    EXPECT_EQ(dialog.valueRatios(), full);
    ASSERT_EQ(mDialogs.mlAsked.size(), 1);
    EXPECT_TRUE(mDialogs.mlAsked.first().startsWith(QStringLiteral("警告|")));
}

TEST_F(InteractionPiecesTest, SolutionTablesNameNewRowsAndRefuseDuplicates)
{
    InteractionSolutionSummaryTableModel summary;
    summary.setSolutionNames({QStringLiteral("默认"), QStringLiteral("1")});
    // A new row is normally named after its position. Position 1 would give "1", which the row
    // already there has, so a name of ten characters is made up instead.
    ASSERT_TRUE(summary.insertRows(1, 1));
    const QString random = summary.solutionNames().at(1);
    EXPECT_EQ(random.size(), 10) << "position 1 is taken as a name";
    // The rows are now the default, the made-up name and "1", so the new one goes to the end at
    // position 3, where the name "3" is free.
    ASSERT_TRUE(summary.insertRows(3, 1));
    EXPECT_EQ(summary.solutionNames().at(3), QStringLiteral("3"));

    // Three vehicle types give nine pairs: the tenth row is refused; the first pairs the first
    // type with itself.
    QHash<long, VehicleType> saved;
    {
        // The lock is held only while the global table is exchanged and is released before the
        // detail model, which builds its pairs from the vehicle types, is used.
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        // The table of vehicle types is global, so it is kept here and put back at the end for the
        // tests that follow.
        saved = ghVehicleType;
        ghVehicleType.clear();
        for (long code : {1L, 2L, 3L}) {
            VehicleType type;
            type.vehicleTypeCode = code;
            type.vehicleTypeName = QStringLiteral("type%1").arg(code);
            ghVehicleType.insert(code, type);
        }
    }
    InteractionSolutionDetailTableModel details;
    ASSERT_TRUE(details.insertRows(0, 1));
    EXPECT_EQ(details.details().first().key.first, details.details().first().key.second);
    // Each entry is written as (value,share). A new row starts with a single value of share 1 in
    // both columns: 0 in column 3 and 2 in column 4.
    EXPECT_EQ(details.index(0, 3).data().toString(), QStringLiteral("[(0,1)]"));
    EXPECT_EQ(details.index(0, 4).data().toString(), QStringLiteral("[(2,1)]"));
    // One row plus these eight makes 3 x 3 = 9, so every pair is used and a further row would have
    // to repeat one.
    EXPECT_TRUE(details.insertRows(1, 8));
    EXPECT_FALSE(details.insertRows(9, 1));
    EXPECT_EQ(details.rowCount(), 9);
    QStringList refused;
    QObject::connect(&details, &InteractionSolutionDetailTableModel::verifyFailedInfo,
                     [&](const QString& msg) { refused << msg; });
    // Rows 0 and 1 share the ego type; giving row 0 the conflicting type of row 1 would repeat
    // its pair.
    const QString before = details.index(0, 2).data().toString();
    // A refused edit does three things, checked in turn: it returns false, gives the reason
    // through verifyFailedInfo and leaves the old type in the cell.
    EXPECT_FALSE(details.setData(details.index(0, 2), details.index(1, 2).data().toString(), Qt::EditRole));
    EXPECT_EQ(refused, QStringList{QStringLiteral("此冲突类型重复！")});
    EXPECT_EQ(details.index(0, 2).data().toString(), before);
    EXPECT_FALSE(details.setData(details.index(0, 2), QStringLiteral("no such type"), Qt::EditRole));
    {
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType = saved;
    }
}

TEST_F(InteractionPiecesTest, CrossPointRowsShowAndSetTheirPriority)
{
    auto provider = QSharedPointer<Provider>::create();
    CrossPointInteractionRelationshipTableModel model(provider);
    const CrossPointId key({1, 2}, {3, 4});
    Provider::InteractionParam param;
    // The flag overrides the stored priority: although FirstYields is set, the row shows the equal
    // right of way and a yellow background.
    param.dontCare = true;
    param.priorityType = Provider::FirstYields;
    model.setCrossPoints({{key, param}});
    const QModelIndex priority = model.index(0, 2);
    EXPECT_EQ(priority.data().toString(), Provider::getNameByPriorityType(Provider::EqualRightOfWay));
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("From:1 To:2"));
    int told = 0;
    QObject::connect(&model, &CrossPointInteractionRelationshipTableModel::priorityTypeChanged, [&] { ++told; });
    ASSERT_TRUE(model.setData(priority, Provider::getNameByPriorityType(Provider::FirstHasPriority)));
    ASSERT_TRUE(model.setData(priority, Provider::getNameByPriorityType(Provider::FirstHasPriority)));
    EXPECT_EQ(told, 2) << "the same choice again still tells";
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    // Choosing a priority also clears the flag; otherwise the row would go on showing the equal
    // right of way.
    EXPECT_FALSE(model.crossPoints().value(key).dontCare);

    // The header's solution box applies a provider's solution to every row, and stays hidden
    // when there is none to offer.
    QTableView view;
    auto* header = new CrossPointHeaderView(&view);
    view.setHorizontalHeader(header);
    view.setModel(&model);
    // A name that the provider does not know is refused, and the rows keep their empty solution
    // name.
    EXPECT_FALSE(model.setHeaderData(3, Qt::Horizontal, provider->defaultSolutionName(), Qt::EditRole));
    EXPECT_EQ(model.crossPoints().value(key).interactionSolutionName, QString()) << "no such solution yet";
    // A solution without any pairs is enough: only its name has to exist for the header to accept
    // it.
    provider->setInteractionSolutions({{provider->defaultSolutionName(), {}}});
    model.setHeaderData(3, Qt::Horizontal, provider->defaultSolutionName(), Qt::EditRole);
    EXPECT_EQ(model.crossPoints().value(key).interactionSolutionName, provider->defaultSolutionName());
    header->showSolutionComboBox(3);
    EXPECT_EQ(header->comboBox()->count(), 1);
    provider->setInteractionSolutions({});
    header->comboBox()->hide();
    header->showSolutionComboBox(3);
    EXPECT_FALSE(header->comboBox()->isVisible());
}

TEST_F(InteractionPiecesTest, TheMarkCoversTheLastStretchOfTheLink)
{
    mainwintest::showMainWindow(mpWindow);
    // With a scale of 1, metres and scene units are the same, so the distances can be compared
    // with the mark's rectangle directly.
    mainwintest::openCrossroadsNetwork(QStringLiteral("interaction-mark.kova")); // scale 1
    NetInterface* net = gpKovaInterface->netInterface();
    struct Case
    {
        QList<QPointF> points;
        double metres;
        double markedLength; // along the centre line
    };
    // In the second case the last segment gives 30 and the first adds the missing 20, so the mark
    // runs from x = 80 to x = 130. The repeated vertex in the third adds a segment of length 0 and
    // must not change that result.
    const Case cases[] = {
        {{{0, 0}, {200, 0}}, 50, 50},
        {{{0, 0}, {100, 0}, {130, 0}}, 50, 50},           // the last segment whole, 20 of the first
        {{{0, 0}, {100, 0}, {100, 0}, {130, 0}}, 50, 50}, // a repeated vertex is passed over
        {{{0, 0}, {80, 0}}, 500, 80},                     // longer than the link: all of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        GLink* link = GLink::iToGLink(net->createLink(c.points, 1));
        ASSERT_NE(link, nullptr);
        EffectiveDistMarkItem mark;
        EXPECT_TRUE(mark.boundingRect().isEmpty());
        // A null link is accepted and leaves the mark without a link, whatever distance is given.
        mark.setLink(nullptr, 10);
        EXPECT_EQ(mark.link(), nullptr);
        mark.setLink(link, c.metres);
        const QRectF marked = mark.boundingRect();
        const QPointF end = link->getPointList().last();
        // The links run along the x axis, so the right edge of the rectangle is the end of the
        // link and its width is the marked length. The distance is measured backwards from that
        // end.
        EXPECT_NEAR(marked.right(), end.x(), 0.5);
        EXPECT_NEAR(marked.width(), c.markedLength, 0.5);
        EXPECT_GT(marked.height(), 0);
    }
}
} // namespace
