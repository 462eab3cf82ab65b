// The toll lane parameter window along the user's path: sets and per-type entries added on the
// window's copy, a distribution edited in its dialog, OK refused with one box while a set names a
// vehicle type twice, accepted into the store otherwise, and the save and a reopen keep it;
// cancelling leaves the store as it was.
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "KovaButtonBoxCheck.h"
#include "KovaCutTexts.h"
#include "ParkingTimeDisWin.h"
#include "TollEditingFixture.h"

namespace toll_distribution_window_test {
using namespace tolltest;

class TollDistributionWindow : public TollEditingFixture
{
protected:
    void click(const char* name) { mWin.findChild<QPushButton*>(QLatin1String(name))->click(); }
    ParkingTimeDisWin mWin{nullptr};
};

TEST_F(TollDistributionWindow, ASetAddedOnTheCopyReachesTheStoreAtOkAndTheFile)
{
    mWin.loadData();
    const auto before = tollParkingTimeDisStore().workingMap;
    ASSERT_EQ(mWin.itemModel()->rowCount(), before.size());
    EXPECT_EQ(mWin.currentId(), before.firstKey()) << "the first set is shown";

    click("btn_tv_param_add");
    ASSERT_EQ(mWin.itemModel()->rowCount(), before.size() + 1);
    const qint64 id = mWin.itemModel()->rows().last().id;
    EXPECT_EQ(mWin.itemModel()->rows().last().name, QString::number(id));
    EXPECT_FALSE(mWin.itemModel()->setData(mWin.itemModel()->index(before.size(), 1), QString(), Qt::EditRole))
        << "an empty name is refused";
    ASSERT_TRUE(
        mWin.itemModel()->setData(mWin.itemModel()->index(before.size(), 1), QStringLiteral("trucks"), Qt::EditRole));
    mWin.itemClicked(mWin.itemModel()->index(before.size(), 0));
    EXPECT_EQ(mWin.currentId(), id);
    click("btn_tv_param_detail_add");
    click("btn_tv_param_detail_add");
    ParkingTimeDisItemDetailModel* entries = mWin.detailModel();
    ASSERT_EQ(entries->rowCount(), 2);
    EXPECT_EQ(entries->index(0, 2).data().toString(), QStringLiteral("[(3,1)]"));
    EXPECT_EQ(entries->index(0, 3).data().toString(), QStringLiteral("[(10,1)]"));

    // The second row's service times edited in the distribution dialog: one pair more, accepted.
    QTimer::singleShot(0, [this] {
        ParkingTimeDisDetail* dialog = mWin.distributionDialog();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("时间分布详情"));
        dialog->addData();
        dialog->shownModel()->setData(dialog->shownModel()->index(1, 0), 12.5, Qt::EditRole);
        dialog->shownModel()->setData(dialog->shownModel()->index(1, 1), 2, Qt::EditRole);
        dialog->table()->setCurrentIndex(dialog->shownModel()->index(0, 0));
        dialog->delData(); // the first pair stays
        dialog->save();
    });
    mWin.doubleClicked(entries->index(1, 2));
    EXPECT_EQ(entries->index(1, 2).data().toString(), QStringLiteral("[(3,1)(12.5,2)]"));
    // A cancelled dialog changes nothing.
    QTimer::singleShot(0, [this] {
        mWin.distributionDialog()->addData();
        mWin.distributionDialog()->closeWindow();
    });
    mWin.doubleClicked(entries->index(1, 3));
    EXPECT_EQ(entries->index(1, 3).data().toString(), QStringLiteral("[(10,1)]"));

    // Both entries are of vehicle type 1: refused with one box naming the set.
    click("btn_ok");
    ASSERT_EQ(mBoxes.requests.size(), 1);
    EXPECT_EQ(mBoxes.requests.first().title, QStringLiteral("参数错误"));
    EXPECT_EQ(mBoxes.requests.first().text,
              QStringLiteral("编号为%1的车辆分布中存在重复车辆设置，请修改后重试！").arg(id));
    EXPECT_EQ(tollParkingTimeDisStore().workingMap.size(), before.size());
    mBoxes.requests.clear();

    ASSERT_TRUE(entries->setData(entries->index(1, 1), 2, Qt::EditRole));
    click("btn_ok");
    EXPECT_TRUE(mBoxes.requests.isEmpty());
    ASSERT_TRUE(tollParkingTimeDisStore().workingMap.contains(id));
    const TollParkingTimeDis set = tollParkingTimeDisStore().workingMap.value(id);
    EXPECT_EQ(set.name, QStringLiteral("trucks"));
    ASSERT_EQ(set.parkingTimeList.size(), 2);
    EXPECT_EQ(set.parkingTimeList.at(1).vehicleType, 2);
    ASSERT_EQ(set.parkingTimeList.at(1).timeDisList.size(), 2);
    EXPECT_DOUBLE_EQ(set.parkingTimeList.at(1).timeDisList.at(1).time, 12.5);

    saveAndReopen();
    const TollParkingTimeDis back = tollParkingTimeDisStore().workingMap.value(id);
    EXPECT_EQ(back.name, QStringLiteral("trucks"));
    ASSERT_EQ(back.parkingTimeList.size(), 2);
    ASSERT_EQ(back.parkingTimeList.at(1).timeDisList.size(), 2);
    EXPECT_DOUBLE_EQ(back.parkingTimeList.at(1).timeDisList.at(1).prop, 2);
}

TEST_F(TollDistributionWindow, CancelAndDeletionsStayOnTheCopy)
{
    mWin.loadData();
    const auto before = tollParkingTimeDisStore().workingMap;
    ASSERT_GE(mWin.itemModel()->rowCount(), 2);
    // Deleting a set that is not shown leaves the shown one.
    const qint64 shown = mWin.currentId();
    mWin.findChild<QTableView*>(QStringLiteral("tv_item"))->setCurrentIndex(mWin.itemModel()->index(1, 0));
    click("btn_tv_param_del");
    EXPECT_EQ(mWin.currentId(), shown);
    EXPECT_EQ(mWin.workingCopy().size(), before.size() - 1);
    click("btn_cancle");
    EXPECT_EQ(tollParkingTimeDisStore().workingMap.size(), before.size());
    // Reopened, the window shows the store again.
    mWin.loadData();
    EXPECT_EQ(mWin.itemModel()->rowCount(), before.size());
}

// The window's and its distribution dialog's confirm and cancel buttons, as the user meets them:
// in a button box each, the dialog's OK keeping the pair it added and its Cancel dropping one,
// the window's Cancel closing it with the store as it was.
TEST_F(TollDistributionWindow, ConfirmAndCancelSitInAButtonBoxAndKeepTheirEffect)
{
    const auto button = [](QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); };
    mWin.loadData();
    mWin.show();
    kovatest::expectConfirmCancelBox(&mWin, button(&mWin, "btn_ok"), button(&mWin, "btn_cancle"),
                                     QStringLiteral("确定"), QStringLiteral("取消"));
    const auto before = tollParkingTimeDisStore().workingMap;
    click("btn_tv_param_add");
    mWin.itemClicked(mWin.itemModel()->index(mWin.itemModel()->rowCount() - 1, 0));
    click("btn_tv_param_detail_add");
    ParkingTimeDisItemDetailModel* entries = mWin.detailModel();
    ASSERT_EQ(entries->rowCount(), 1);
    auto* view = mWin.findChild<QTableView*>(QStringLiteral("tv_item_detail"));
    ASSERT_TRUE(view);

    // Double clicking the service times opens the dialog; each pass ends with one of its buttons.
    const auto editTimes = [&](const char* buttonName) {
        QTimer::singleShot(0, [&, buttonName] {
            ParkingTimeDisDetail* dialog = mWin.distributionDialog();
            kovatest::expectConfirmCancelBox(dialog, button(dialog, "btnOk"), button(dialog, "btnCancle"),
                                             QStringLiteral("确定"), QStringLiteral("取消"));
            dialog->addData();
            dialog->shownModel()->setData(dialog->shownModel()->index(1, 0), 12.5, Qt::EditRole);
            dialog->shownModel()->setData(dialog->shownModel()->index(1, 1), 2, Qt::EditRole);
            button(dialog, buttonName)->click();
            EXPECT_FALSE(dialog->isVisible()) << buttonName << " closes the dialog";
        });
        emit view->doubleClicked(entries->index(0, 2));
    };
    editTimes("btnOk");
    EXPECT_EQ(entries->index(0, 2).data().toString(), QStringLiteral("[(3,1)(12.5,2)]"));
    editTimes("btnCancle");
    EXPECT_EQ(entries->index(0, 2).data().toString(), QStringLiteral("[(3,1)(12.5,2)]")) << "cancel drops its pair";

    click("btn_cancle");
    EXPECT_FALSE(mWin.isVisible());
    EXPECT_EQ(tollParkingTimeDisStore().workingMap.keys(), before.keys()) << "the store as it was";
}

TEST_F(TollDistributionWindow, SetAndPairTablesAnswerEachRoleAndColumn)
{
    mWin.loadData();
    ASSERT_GE(mWin.itemModel()->rowCount(), 1);
    const TollParkingTimeDis first = mWin.itemModel()->rows().first();
    ParkingTimeDisDetailModel pairs(QStringLiteral("时间(s)"));
    pairs.setRows({{3, 1}, {12.5, 2}});
    const QVariant left = int(Qt::AlignLeft | Qt::AlignVCenter);
    struct Cell
    {
        const char* what;
        const QAbstractItemModel* model;
        int row, column, role;
        QVariant expected;
    };
    const Cell cells[] = {
        {"set id", mWin.itemModel(), 0, 0, Qt::DisplayRole, first.id},
        {"set id not edited", mWin.itemModel(), 0, 0, Qt::EditRole, QVariant()},
        {"set name", mWin.itemModel(), 0, 1, Qt::DisplayRole, first.name},
        {"set name edited", mWin.itemModel(), 0, 1, Qt::EditRole, first.name},
        {"set user role", mWin.itemModel(), 0, 1, Qt::UserRole, QVariant()},
        {"set alignment", mWin.itemModel(), 0, 0, Qt::TextAlignmentRole, left},
        {"set colour", mWin.itemModel(), 0, 1, Qt::ForegroundRole, QColor(Qt::black)},
        {"pair value", &pairs, 1, 0, Qt::DisplayRole, 12.5},
        {"pair value by user role", &pairs, 1, 0, Qt::UserRole, 12.5},
        {"pair share edited", &pairs, 1, 1, Qt::EditRole, 2.0},
        {"pair alignment", &pairs, 0, 1, Qt::TextAlignmentRole, left},
        {"pair outside", &pairs, 2, 0, Qt::DisplayRole, QVariant()},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(c.model->index(c.row, c.column).data(c.role), c.expected) << c.what;
    EXPECT_FALSE(mWin.itemModel()->flags(mWin.itemModel()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(mWin.itemModel()->flags(mWin.itemModel()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(pairs.flags(pairs.index(0, 0)) & Qt::ItemIsEditable);

    // A rename is told with the set's id; a pair's value keeps its fraction.
    QStringList renamed;
    QObject context;
    QObject::connect(mWin.itemModel(), &ParkingTimeDisItemModel::nameChange, &context,
                     [&renamed](qlonglong id, const QString& name) { renamed << QString::number(id) + ':' + name; });
    ASSERT_TRUE(mWin.itemModel()->setData(mWin.itemModel()->index(0, 1), QStringLiteral("cars"), Qt::EditRole));
    EXPECT_EQ(renamed, QStringList{QString::number(first.id) + QStringLiteral(":cars")});
    EXPECT_EQ(mWin.workingCopy().value(first.id).name, QStringLiteral("cars"));
    EXPECT_FALSE(mWin.itemModel()->setData(mWin.itemModel()->index(0, 0), QStringLiteral("x"), Qt::EditRole));
    ASSERT_TRUE(pairs.setData(pairs.index(0, 0), 7.25, Qt::EditRole));
    EXPECT_DOUBLE_EQ(pairs.rows().first().value, 7.25);
    EXPECT_FALSE(pairs.setData(pairs.index(0, 1), QVariant(), Qt::EditRole));
}

// At the size it opens with, the window shows its tables' headings whole (the MTC and ETC
// distribution columns among them).
TEST_F(TollDistributionWindow, TheHeadingsShowWholeAtTheWindowsSize)
{
    mWin.loadData();
    mWin.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(kovatest::cutTableTexts(&mWin, {QStringLiteral("tv_item_detail:2"), QStringLiteral("tv_item_detail:3")})
                  .toStdString(),
              "");
}

// The distribution dialog opens over the window, centred, at every opening: also after the user
// moved it away and after the window itself moved.
TEST_F(TollDistributionWindow, TheDistributionDialogOpensCentredOverTheWindowEachTime)
{
    mWin.loadData();
    click("btn_tv_param_detail_add");
    ASSERT_GT(mWin.detailModel()->rowCount(), 0);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint places[] = {screen.topLeft() + QPoint(10, 10), screen.topLeft() + QPoint(120, 60)};
    for (const QPoint& place : places) {
        mWin.move(place);
        mWin.show();
        QRect shown;
        QTimer::singleShot(0, [this, &shown] {
            ParkingTimeDisDetail* dialog = mWin.distributionDialog();
            shown = dialog->frameGeometry();
            dialog->move(dialog->pos() + QPoint(200, 150)); // the user puts it elsewhere
            dialog->closeWindow();
        });
        mWin.doubleClicked(mWin.detailModel()->index(0, 2));
        const QPoint off = shown.center() - mWin.frameGeometry().center();
        EXPECT_TRUE(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
            << "at " << shown.x() << "," << shown.y() << " off " << off.x() << "," << off.y();
    }
}

} // namespace toll_distribution_window_test
