// The evaluation settings window driven through its edits and the dialog service: range checks
// with their messages, the values written into the algorithm at once, stored at close, read back
// by the next load and shown again.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "JunctionCrossroadsFixture.h"
#include "JunctionEvaluationConfigEditor.h"
#include "KovaScriptedDialogs.h"

namespace junctiontest {
namespace {

// Types texts into the edits of the evaluation settings window and compares the warning raised,
// the algorithm member and the text left behind. Scripted dialogs are installed before the editor
// exists, so its warnings land in a list that type() empties before each edit. The edits hold
// seconds for the interval and the time thresholds, while the algorithm holds milliseconds. The
// tests also close and reopen the editor, reload the network, and make the store fail.
class JunctionEvaluationConfig : public JunctionCrossroadsFixture
{
protected:
    void SetUp() override
    {
        JunctionCrossroadsFixture::SetUp();
        KovaDialogService::setInstance(&mDialogs);
        mEditor = std::make_unique<JunctionEvaluationConfigEditor>();
        mEditor->showEditor();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the editor never outlives the dialogs
        // installed for it or the base fixture.
        mEditor.reset();
        KovaDialogService::setInstance(nullptr);
        JunctionCrossroadsFixture::TearDown();
    }

    // An unknown object name gives null, which callers dereference unchecked, so a renamed edit
    // crashes the test instead of failing it.
    QLineEdit* edit(const char* name) { return mEditor->findChild<QLineEdit*>(QLatin1String(name)); }

    // Types the text into the edit and finishes the editing; the message shown, if any.
    QString type(const char* name, const QString& text)
    {
        mDialogs.clear();
        QLineEdit* field = edit(name);
        field->setText(text);
        // setText() alone does not raise editingFinished, so the signal is emitted by hand, as
        // Return or a loss of focus would.
        emit field->editingFinished();
        const QList<KovaDialogRequest> asked = mDialogs.asked();
        if (asked.isEmpty())
            return QString();
        EXPECT_EQ(asked.first().title, QStringLiteral("警告"));
        return asked.first().text;
    }

    KovaScriptedDialogs mDialogs;
    std::unique_ptr<JunctionEvaluationConfigEditor> mEditor;
};

TEST_F(JunctionEvaluationConfig, RangesMessagesAndValues)
{
    struct Case
    {
        const char* edit;
        const char* text;
        const char* message; // empty: accepted
        int JunctionAlgorithm::*member;
        int expected;
        const char* textAfter;
    };
    // The rows share one editor and one algorithm, so their order matters: a refused row expects
    // the value of the last accepted one. After 45 is taken as 45000 ms, 29 and 301 both leave
    // 45000. The refused conflict time of -1 expects 1000, the value held before the first edit.
    // The text abc is accepted as 0.
    const Case cases[] = {
        {"TimeInterval", "300", "", &JunctionAlgorithm::evaluationInterval, 300000, "300"},
        {"TimeInterval", "30", "", &JunctionAlgorithm::evaluationInterval, 30000, "30"},
        {"TimeInterval", "45", "", &JunctionAlgorithm::evaluationInterval, 45000, "45"},
        {"TimeInterval", "29", "集计数据时间间隔应在[30,300] 秒范围内", &JunctionAlgorithm::evaluationInterval, 45000,
         "30"},
        {"TimeInterval", "301", "集计数据时间间隔应在[30,300] 秒范围内", &JunctionAlgorithm::evaluationInterval, 45000,
         "30"},
        {"SpeedLimit", "abc", "", &JunctionAlgorithm::stopSpeed, 0, "abc"},
        {"SpeedLimit", "-1", "速度阈值不可小于0", &JunctionAlgorithm::stopSpeed, 0, "-1"},
        {"SpeedLimit", "7", "", &JunctionAlgorithm::stopSpeed, 7, "7"},
        {"TimeLimit", "4", "", &JunctionAlgorithm::stopTime, 4000, "4"},
        {"TimeLimit", "-2", "时间间隔阈值不可小于0", &JunctionAlgorithm::stopTime, 4000, "-2"},
        {"ConflictTimeLimit", "-1", "通过冲突点的时间差阈值不可小于0", &JunctionAlgorithm::conflictTime, 1000, "-1"},
        {"ConflictTimeLimit", "2", "", &JunctionAlgorithm::conflictTime, 2000, "2"},
        {"PETLimit", "0", "", &JunctionAlgorithm::petLimit, 0, "0"},
        {"PETLimit", "301", "PET限制应在[0,300] 秒范围内", &JunctionAlgorithm::petLimit, 0, "301"},
        {"PETLimit", "-1", "PET限制应在[0,300] 秒范围内", &JunctionAlgorithm::petLimit, 0, "-1"},
        {"TTCLimit", "300", "", &JunctionAlgorithm::ttcLimit, 300, "300"},
        {"TTCLimit", "301", "TTC限制应在[0,300] 秒范围内", &JunctionAlgorithm::ttcLimit, 300, "301"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type(c.edit, QString::fromUtf8(c.text)), QString::fromUtf8(c.message)) << c.edit << " " << c.text;
        EXPECT_EQ((*gpJunctionAlgorithm).*(c.member), c.expected) << c.edit << " " << c.text;
        EXPECT_EQ(edit(c.edit)->text(), QString::fromUtf8(c.textAfter)) << c.edit << " " << c.text;
    }
}

TEST_F(JunctionEvaluationConfig, ClosingStoresAndReopeningShowsTheValuesInUse)
{
    type("TimeInterval", QStringLiteral("60"));
    type("SpeedLimit", QStringLiteral("8"));
    type("TimeLimit", QStringLiteral("5"));
    type("PETLimit", QStringLiteral("20"));
    EXPECT_FALSE(type("TTCLimit", QStringLiteral("400")).isEmpty());
    EXPECT_TRUE(mEditor->close());
    // type() cleared the list before the TTC edit, so one entry is that refusal; a message raised
    // by closing would make it two.
    EXPECT_TRUE(mDialogs.asked().isEmpty() || mDialogs.asked().size() == 1) << "only the refused TTC text";

    // Reopened: the refused TTC text is not shown again, the limit in use is.
    mEditor->showEditor();
    // 400 was refused, so the limit is still the 3 it started with.
    EXPECT_EQ(edit("TTCLimit")->text(), QStringLiteral("3"));
    EXPECT_EQ(edit("PETLimit")->text(), QStringLiteral("20"));
    EXPECT_EQ(edit("TimeInterval")->text(), QStringLiteral("60"));

    // The next load reads the four stored values; PET and TTC go back to their defaults.
    mNet->afterLoadNet();
    EXPECT_EQ(gpJunctionAlgorithm->evaluationInterval, 60000);
    EXPECT_EQ(gpJunctionAlgorithm->stopSpeed, 8);
    EXPECT_EQ(gpJunctionAlgorithm->stopTime, 5000);
    // Never edited here, so the starting 1000 ms has to survive the store and the load.
    EXPECT_EQ(gpJunctionAlgorithm->conflictTime, 1000);
    EXPECT_EQ(gpJunctionAlgorithm->petLimit, 10);
    mEditor->showEditor();
    EXPECT_EQ(edit("SpeedLimit")->text(), QStringLiteral("8"));
    EXPECT_EQ(edit("PETLimit")->text(), QStringLiteral("10"));
}

TEST_F(JunctionEvaluationConfig, FailedStoreIsReported)
{
    ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("drop table JunctionCommon")));
    // A view over constants takes no writes, so the name still exists but storing at close fails.
    ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("create view JunctionCommon as select 1 as KeyName, 2 as Value")));
    mDialogs.clear();
    mEditor->close();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Warning);
    // 30000 ms is the starting interval, as nothing was typed in this test.
    EXPECT_EQ(gpJunctionAlgorithm->evaluationInterval, 30000) << "the values stay in use";
}

} // namespace
} // namespace junctiontest
