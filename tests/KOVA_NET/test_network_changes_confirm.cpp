// The network document counts an editor's confirm as an edit by itself: an editor laid out on the
// shared confirm and cancel box that changes records and calls nothing is counted, by its 确定 and
// by the Return that confirms its window; a choice box is not; a confirm that made an undo step is
// that step's, so undoing the step leaves nothing to ask.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "KovaButtonBox.h"
#include "KovaTestSupport.h"
#include "NetworkChanges.h"
#include "OneOper.h"

namespace {

// An editor written later, knowing nothing of the document: its 确定 changes a value, and Return on
// the window does what 确定 does.
class LaterEditor : public QWidget
{
public:
    explicit LaterEditor(bool choice, std::function<void()> confirm) : mConfirm(std::move(confirm))
    {
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        auto* row = new QHBoxLayout(this);
        row->addWidget(choice ? kovaChoiceBox(this, ok, cancel) : kovaAcceptRejectBox(this, ok, cancel));
        connect(ok, &QPushButton::clicked, this, [this] { mConfirm(); });
        mpOk = ok;
    }
    QPushButton* mpOk = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return)
            mConfirm();
    }

private:
    std::function<void()> mConfirm;
};

struct ConfirmCase
{
    const char* what;
    bool choice;     // a choice box, not an editor's
    bool byReturn;   // confirmed with Return instead of 确定
    bool makesAStep; // the confirm records an undo step (undone at once)
    bool counts;     // the network counts as changed afterwards
};

class NetworkChangesConfirmTest : public kovatest::Test, public testing::WithParamInterface<ConfirmCase>
{};

TEST_P(NetworkChangesConfirmTest, AnEditorsConfirmCountsWithoutACallOfItsOwn)
{
    const ConfirmCase& c = GetParam();
    NetworkChanges& changes = NetworkChanges::ofOpenNetwork();
    int edits = 0;
    std::unique_ptr<OneOper> step;
    LaterEditor editor(c.choice, [&] {
        ++edits;
        if (c.makesAStep)
            step = std::make_unique<OneOper>(QStringLiteral("later edit")); // recorded, then undone
    });
    editor.show();
    changes.markUnchanged();
    ASSERT_FALSE(changes.changed());

    if (c.byReturn)
        QTest::keyClick(&editor, Qt::Key_Return);
    else
        editor.mpOk->click();
    ASSERT_EQ(edits, 1) << c.what;
    EXPECT_EQ(changes.changed(), c.counts) << c.what;
    // Still so once the event loop has turned and the confirm is settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.changed(), c.counts) << c.what;
    changes.markUnchanged();
    EXPECT_FALSE(changes.changed()) << c.what << ": a save or read is the new baseline";
}

const ConfirmCase kConfirmCases[] = {
    {"确定 of an editor", false, false, false, true},
    {"Return on an editor", false, true, false, true},
    {"确定 of a choice", true, false, false, false},
    {"Return on a choice", true, true, false, false},
    {"确定 that made an undo step, undone", false, false, true, false},
    {"Return that made an undo step, undone", false, true, true, false},
};

std::string confirmCaseName(const testing::TestParamInfo<ConfirmCase>& info)
{
    const char* names[] = {"EditorOk",     "EditorReturn",     "ChoiceOk",
                           "ChoiceReturn", "EditorOkWithStep", "EditorReturnWithStep"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Confirms, NetworkChangesConfirmTest, testing::ValuesIn(kConfirmCases), confirmCaseName);

} // namespace
