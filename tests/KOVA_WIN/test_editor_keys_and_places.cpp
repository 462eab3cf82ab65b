// The editors as the keyboard and the screen meet them, on a copy of the crossroads sample in the
// window: the vehicle type editor's fields always belong to the selected row, and Return in the
// name dialog of its 增加 commits the name only; Return that commits a cell of an editor's table
// commits only the cell, while Return on the window still confirms it; every window opens inside
// the screen's free area, title bar included, wherever it was placed and however large; the
// windows the network view opens for an item open centred over the main window.
#include <QScreen>

#include "GVehicleDrivInfoCollector.h"
#include "VehicleComposition.h"
#include "VehicleDrivInfoCollecterEditor.h"

#include "EditorUserPathFixture.h"

namespace editorkeys {

class EditorKeysTest : public editoruserpath::EditorUserPathFixture
{
protected:
    // The key as the display server hands it over: the press to the widget that has the keyboard,
    // the release to the one that has it afterwards (another window once the press closed one).
    static void press(QWidget* to, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }
    static void release(QWidget* to, int key)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }
};

TEST_F(EditorKeysTest, TheVehicleTypeFieldsShowTheSelectedRowAndReturnInTheNameDialogCommitsTheNameOnly)
{
    openCopy(QStringLiteral("types"));
    mWindow->form().actionVehicleType->trigger();
    VehicleTypeEditor* editor = mWindow->vehicleTypeEditor();
    ASSERT_TRUE(editor->isVisible());
    auto* list = field<QTableWidget>(editor, "twVehicleTypeList");
    auto* code = field<QLineEdit>(editor, "leCode");
    const auto shownIsSelected = [&] {
        const QList<QTableWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? code->text().isEmpty()
                                  : list->item(selected.first()->row(), 0)->text() == code->text();
    };
    // Opened: the first row is selected and shown, as often as the window opens (the table's
    // storage order decides nothing).
    for (int opening = 0; opening < 3; ++opening) {
        ASSERT_FALSE(list->selectedItems().isEmpty()) << opening;
        EXPECT_EQ(list->selectedItems().first()->row(), 0) << opening;
        EXPECT_TRUE(shownIsSelected()) << opening;
        press(editor, Qt::Key_Escape);
        release(editor, Qt::Key_Escape);
        mWindow->form().actionVehicleType->trigger();
    }
    list->selectRow(2);
    EXPECT_TRUE(shownIsSelected());

    // 增加, a name, Return in the name field: the press accepts the dialog, whose release reaches
    // the editor. The editor stays open, the new type is selected and shown, nothing is stored.
    const int rows = list->rowCount();
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        CustomInputDialog* dialog = CustomInputDialog::instance();
        if (!dialog->isVisible())
            return; // not up yet
        answer.stop();
        dialog->lineEdit()->setText(QStringLiteral("小巴"));
        press(dialog->lineEdit(), Qt::Key_Return);
        if (dialog->isVisible())
            dialog->accept(); // a dialog without a default button: as its OK does
    });
    answer.start();
    field<QPushButton>(editor, "btnAdd")->click();
    release(editor, Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible()) << "the name's Return closes the dialog only";
    ASSERT_EQ(list->rowCount(), rows + 1);
    EXPECT_EQ(list->selectedItems().value(0) ? list->selectedItems().first()->row() : -1, rows);
    EXPECT_TRUE(shownIsSelected());
    EXPECT_EQ(field<QLineEdit>(editor, "leName")->text(), QStringLiteral("小巴"));
    EXPECT_EQ(ghVehicleType.size(), rows) << "nothing stored before 确定";

    // Return on the editor itself confirms it.
    press(editor, Qt::Key_Return);
    release(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ghVehicleType.size(), rows + 1);
}

struct CellCase
{
    const char* what;
    std::function<QWidget*(EditorKeysTest&)> open; // the editor window, opened as the user does
    const char* table;
    int row;
    int column;
    QString typed;
    // After Return on the window: what the network holds of the typed value.
    std::function<QString()> stored;
};

TEST_F(EditorKeysTest, ReturnThatCommitsACellCommitsOnlyTheCellAndReturnOnTheWindowConfirms)
{
    using T = EditorKeysTest;
    const CellCase cases[] = {
        {"发车点 车辆数",
         [](T& t) -> QWidget* {
             t.editInView(gpScene->mlGDeparturePoint.first());
             return t.mWindow->departurePointEditor();
         },
         "tvDeparture", 0, 3, QStringLiteral("1300"),
         [] {
             return QString::number(gpScene->mlGDeparturePoint.first()->mpDeparturePoint->mlInterval.first().vehiCount);
         }},
        {"相位 时长",
         [](T& t) -> QWidget* {
             t.mWindow->form().action_signalControlScheme->trigger();
             SignalPhaseEditor* editor = t.mWindow->signalControlSchemeWindow()->phaseEditor();
             editor->openWindow(T::firstPhase());
             return editor;
         },
         "tvLampColor", 0, 1, QStringLiteral("20"),
         [] { return QString::number(T::firstPhase()->listColor().first().interval); }},
        {"车型组成 比例",
         [](T& t) -> QWidget* {
             t.mWindow->form().actionVehicleConstitutent->trigger();
             return t.mWindow->vehicleConsEditor();
         },
         "tvVcdList", 0, 2, QStringLiteral("7"),
         [] {
             // The composition shown first: the lowest code.
             const VehicleComposition composition = VehicleComposition::findVcByCode(
                 ghVehicleComposition, VehicleComposition::vcCodeList(ghVehicleComposition).value(0));
             return composition.mlDetail.isEmpty() ? QString()
                                                   : QString::number(composition.mlDetail.first().proportion);
         }},
    };
    int n = 0;
    for (const CellCase& c : cases) {
        openCopy(QStringLiteral("cells-%1").arg(n++));
        QWidget* window = c.open(*this);
        ASSERT_NE(window, nullptr) << c.what;
        ASSERT_TRUE(window->isVisible()) << c.what;
        auto* view = field<QTableView>(window, c.table);
        const QModelIndex index = view->model()->index(c.row, c.column);
        view->setCurrentIndex(index);
        view->edit(index);
        QWidget* cell = view->indexWidget(index); // the cell's editor, which has the keyboard
        ASSERT_NE(cell, nullptr) << c.what;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(cell)) {
            spin->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(spin, c.typed);
        } else if (auto* line = qobject_cast<QLineEdit*>(cell)) {
            line->selectAll();
            QTest::keyClicks(line, c.typed);
        }
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->isVisible()) << c.what << ": the window stays";
        EXPECT_EQ(index.data().toString(), c.typed) << c.what << ": the cell took the value";

        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_FALSE(window->isVisible()) << c.what << ": Return on the window confirms";
        EXPECT_EQ(c.stored(), c.typed) << c.what;
    }
}

TEST_F(EditorKeysTest, EveryWindowOpensInsideTheScreensFreeAreaTitleBarIncluded)
{
    openCopy(QStringLiteral("places"));
    const QRect available = mWindow->screen()->availableGeometry();
    // The main window pushed above and left of the screen: the departure point editor places
    // itself by the main window's top on its first opening.
    mWindow->move(available.left() - 300, available.top() - 200);
    using T = EditorKeysTest;
    struct Case
    {
        const char* what;
        std::function<QWidget*(T&)> open;
    };
    const Case cases[] = {
        {"发车点, placed by the main window's top",
         [](T& t) -> QWidget* {
             t.editInView(gpScene->mlGDeparturePoint.first());
             return t.mWindow->departurePointEditor();
         }},
        {"车辆类型, larger than the screen",
         [](T& t) -> QWidget* {
             t.mWindow->form().actionVehicleType->trigger(); // made at its first opening
             VehicleTypeEditor* editor = t.mWindow->vehicleTypeEditor();
             editor->close();
             editor->resize(5000, 4000);
             t.mWindow->form().actionVehicleType->trigger();
             return editor;
         }},
        {"仿真参数设置, moved below the screen",
         [](T& t) -> QWidget* {
             t.mWindow->form().actionSimuConfig->trigger();
             QWidget* editor = t.mWindow->runController().simulateConfigurationEditor();
             editor->close();
             editor->move(10000, 10000);
             t.mWindow->form().actionSimuConfig->trigger();
             return editor;
         }},
    };
    for (const Case& c : cases) {
        QWidget* window = c.open(*this);
        ASSERT_NE(window, nullptr) << c.what;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << c.what;
        const QRect frame = window->frameGeometry();
        const QString where = QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(available.width())
                                  .arg(available.height());
        // The title bar always; the whole frame whenever the window's layout lets it be that small
        // (the offscreen screen is 800 x 600).
        EXPECT_TRUE(available.contains(frame.topLeft()) && available.contains(frame.topRight()))
            << c.what << ": " << where.toStdString();
        const QSize decoration = frame.size() - window->size();
        if (available.width() >= window->minimumSizeHint().width() + decoration.width() &&
            available.height() >= window->minimumSizeHint().height() + decoration.height())
            EXPECT_TRUE(available.contains(frame)) << c.what << ": " << where.toStdString();
        window->close();
    }
}

// The departure point and collector windows open over the main window, centred, not in a corner
// over its title-bar buttons; closed and opened again after the main window moved, they follow it.
TEST_F(EditorKeysTest, TheItemWindowsOfTheViewOpenCentredOverTheMainWindow)
{
    openCopy(QStringLiteral("centred"));
    ASSERT_FALSE(gpScene->mlGDeparturePoint.isEmpty());
    ASSERT_FALSE(gpScene->mlGVehicleDrivInfoCollector.isEmpty());
    using T = EditorKeysTest;
    struct Case
    {
        const char* what;
        std::function<QWidget*(T&)> open;
    };
    const Case cases[] = {
        {"发车点",
         [](T& t) -> QWidget* {
             t.editInView(gpScene->mlGDeparturePoint.first());
             return t.mWindow->departurePointEditor();
         }},
        {"采集器",
         [](T& t) -> QWidget* {
             t.editInView(gpScene->mlGVehicleDrivInfoCollector.first());
             return t.mWindow->vehicleDrivInfoCollecterEditor();
         }},
    };
    const QRect available = mWindow->screen()->availableGeometry();
    const QPoint corners[] = {available.topLeft() + QPoint(20, 10), available.topLeft() + QPoint(60, 40)};
    for (const Case& c : cases) {
        for (const QPoint& corner : corners) {
            mWindow->setGeometry(QRect(corner, QSize(available.width() * 3 / 4, available.height() * 3 / 4)));
            QWidget* window = c.open(*this);
            ASSERT_NE(window, nullptr) << c.what;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << c.what;
            const QRect over = mWindow->frameGeometry();
            const QRect frame = window->frameGeometry();
            if (frame.width() <= over.width() && frame.height() <= over.height()) {
                // Whole pixels: each centre may lie half a pixel off its rectangle's middle.
                const QPoint off = frame.center() - over.center();
                EXPECT_TRUE(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
                    << c.what << ": centre " << frame.center().x() << "," << frame.center().y() << " over "
                    << over.center().x() << "," << over.center().y();
                EXPECT_TRUE(over.contains(frame)) << c.what;
            }
            EXPECT_TRUE(available.contains(frame.topLeft()) && available.contains(frame.topRight())) << c.what;
            window->close();
        }
    }
}

} // namespace editorkeys
