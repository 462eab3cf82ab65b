// The network document counts an editor's confirm as an edit by itself: an editor laid out on the
// shared confirm and cancel box (or the toolkit's box made confirming, or with an 应用 beside it)
// that changes records and calls nothing is counted, by its 确定 and by the Return that confirms its
// window; a choice box is not; a confirm that made an undo step is that step's, so undoing the step
// leaves nothing to ask; a confirm the editor refuses is none, whichever of its slot and the box
// tells first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "KovaButtonBox.h"
#include "KovaTestSupport.h"
#include "NetworkChanges.h"
#include "OneOper.h"

namespace {

// How the editor written later lays out its confirm.
enum class Box {
    Editor,      // the shared box (kovaAcceptRejectBox), its slot on 确定's click
    Choice,      // a choice box (kovaChoiceBox)
    OnAccepted,  // the shared box, its slot on the box's accepted(): it runs before the box tells
    StandardBox, // the toolkit's Ok and Cancel, made a confirming box (kovaConfirmingBox)
    ApplyBeside, // 确定 of a choice box and an 应用 beside it that confirms (kovaConfirmButton)
};

// An editor written later, knowing nothing of the document: its 确定 changes a value, and Return on
// the window does what 确定 does.
class LaterEditor : public QWidget
{
public:
    explicit LaterEditor(Box box, std::function<void()> confirm) : mConfirm(std::move(confirm))
    {
        auto* row = new QHBoxLayout(this);
        if (box == Box::StandardBox) {
            auto* standard = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
            row->addWidget(kovaConfirmingBox(standard));
            connect(standard, &QDialogButtonBox::accepted, this, [this] { mConfirm(); });
            mpOk = standard->button(QDialogButtonBox::Ok);
            return;
        }
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        const bool choice = box == Box::Choice || box == Box::ApplyBeside;
        QDialogButtonBox* buttons = choice ? kovaChoiceBox(this, ok, cancel) : kovaAcceptRejectBox(this, ok, cancel);
        row->addWidget(buttons);
        mpOk = ok;
        if (box == Box::ApplyBeside) {
            auto* apply = new QPushButton(QStringLiteral("应用"), this);
            connect(apply, &QPushButton::clicked, this, [this] { mConfirm(); });
            kovaConfirmButton(apply);
            row->addWidget(apply);
            mpOk = apply;
        } else if (box == Box::OnAccepted) {
            connect(buttons, &QDialogButtonBox::accepted, this, [this] { mConfirm(); });
        } else {
            connect(ok, &QPushButton::clicked, this, [this] { mConfirm(); });
        }
    }
    QAbstractButton* mpOk = nullptr;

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
    Box box;
    bool byReturn;   // confirmed with Return instead of 确定
    bool makesAStep; // the confirm records an undo step (undone at once)
    bool counts;     // the network counts as changed afterwards
    bool refuses = false; // the editor refuses what it was given (confirmRefused), the window stays
};

class NetworkChangesConfirmTest : public kovatest::Test, public testing::WithParamInterface<ConfirmCase>
{};

TEST_P(NetworkChangesConfirmTest, AnEditorsConfirmCountsWithoutACallOfItsOwn)
{
    const ConfirmCase& c = GetParam();
    NetworkChanges& changes = NetworkChanges::ofOpenNetwork();
    int edits = 0;
    std::unique_ptr<OneOper> step;
    LaterEditor editor(c.box, [&] {
        ++edits;
        if (c.refuses)
            changes.confirmRefused();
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
    {"确定 of an editor", Box::Editor, false, false, true},
    {"Return on an editor", Box::Editor, true, false, true},
    {"确定 of a choice", Box::Choice, false, false, false},
    {"Return on a choice", Box::Choice, true, false, false},
    {"确定 that made an undo step, undone", Box::Editor, false, true, false},
    {"Return that made an undo step, undone", Box::Editor, true, true, false},
    {"确定 of an editor whose slot hangs on accepted()", Box::OnAccepted, false, false, true},
    {"Ok of the toolkit's box made confirming", Box::StandardBox, false, false, true},
    {"应用 beside the box", Box::ApplyBeside, false, false, true},
    {"确定 the editor refuses", Box::Editor, false, false, false, true},
    {"确定 refused by a slot that runs before the box tells", Box::OnAccepted, false, false, false, true},
    {"Ok of the toolkit's box, refused", Box::StandardBox, false, false, false, true},
    {"Return the editor refuses", Box::Editor, true, false, false, true},
};

std::string confirmCaseName(const testing::TestParamInfo<ConfirmCase>& info)
{
    const char* names[] = {"EditorOk",           "EditorReturn",        "ChoiceOk",
                           "ChoiceReturn",       "EditorOkWithStep",    "EditorReturnWithStep",
                           "OnAcceptedOk",       "StandardBoxOk",       "ApplyBeside",
                           "EditorOkRefused",    "OnAcceptedOkRefused", "StandardBoxOkRefused",
                           "EditorReturnRefused"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Confirms, NetworkChangesConfirmTest, testing::ValuesIn(kConfirmCases), confirmCaseName);

} // namespace
