// The pedestrian travel-time detector dialog over its record, run modally and answered by a
// single-shot timer: valid times are written, a start not before the end is refused with the
// dialog left open, cancel writes nothing, and a detector without its second end shows nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

#include "KovaDialogService.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianTravelDetectorEditor.h"

namespace {

class PedestrianTravelDetectorDialogTest : public kovatest::Test
{
protected:
    void SetUp() override { KovaDialogService::setInstance(&mDialogs); }
    void TearDown() override { KovaDialogService::setInstance(nullptr); }

    // Runs the dialog on the record; while it runs, `steps` act on it, then it is cancelled if still
    // open. True when the dialog was shown.
    bool runDialog(PedestrianTravelDetector* record, bool bothEnds, const std::function<void()>& steps)
    {
        bool shown = false;
        QTimer::singleShot(0, &mDialog, [&] {
            shown = mDialog.isVisible();
            if (shown)
                steps();
            if (mDialog.isVisible())
                mDialog.findChild<QPushButton*>(QStringLiteral("cancelPushButton"))->click();
        });
        mDialog.openRecord(record, bothEnds);
        if (!shown)
            QCoreApplication::processEvents(); // the timer of a dialog that did not show
        return shown;
    }
    QSpinBox* spin(const char* name) { return mDialog.findChild<QSpinBox*>(QLatin1String(name)); }
    void ok() { mDialog.findChild<QPushButton*>(QStringLiteral("okPushButton"))->click(); }

    KovaScriptedDialogs mDialogs;
    PedestrianTravelDetectorEditor mDialog{nullptr};
};

TEST_F(PedestrianTravelDetectorDialogTest, TimesAreCheckedBeforeTheRecordChanges)
{
    struct Case
    {
        int start;
        int end;
        bool accepted;
    };
    for (const Case& c : {Case{0, 1, true}, Case{3600, 3600, false}, Case{10, 5, false}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.start).arg(c.end).toStdString());
        PedestrianTravelDetector record;
        record.pedestrianTravelDetectorId = 4;
        bool stillOpenAfterOk = false;
        ASSERT_TRUE(runDialog(&record, true, [&] {
            mDialog.findChild<QLineEdit*>(QStringLiteral("nameLineEdit"))->setText(QStringLiteral(" gate "));
            spin("startTimeSpinBox")->setValue(c.start);
            spin("endTimeSpinBox")->setValue(c.end);
            spin("collectionTimeIntervalSpinBox")->setValue(60);
            ok();
            stillOpenAfterOk = mDialog.isVisible();
        }));
        EXPECT_EQ(stillOpenAfterOk, !c.accepted);
        EXPECT_EQ(record.startRecordTime, c.accepted ? c.start : 1);
        EXPECT_EQ(record.endRecordTime, c.accepted ? c.end : 3600);
        EXPECT_EQ(record.name, c.accepted ? QStringLiteral(" gate ") : QString());
        EXPECT_EQ(record.dataInterval, c.accepted ? 60 : 300);
    }
    ASSERT_EQ(mDialogs.asked().size(), 2);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("时间信息设置有误！"));
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("警告"));
}

TEST_F(PedestrianTravelDetectorDialogTest, ClampedValuesShowAndAreStoredAndHalfPlacedDetectorsShowNothing)
{
    PedestrianTravelDetector record;
    record.startRecordTime = -5;
    record.endRecordTime = 20;
    ASSERT_TRUE(runDialog(&record, true, [&] {
        EXPECT_EQ(spin("startTimeSpinBox")->value(), 0);
        ok();
    }));
    EXPECT_EQ(record.startRecordTime, 0);
    EXPECT_FALSE(runDialog(&record, false, [] {}));
    EXPECT_FALSE(runDialog(nullptr, true, [] {}));
}

} // namespace
