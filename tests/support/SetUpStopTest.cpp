// The stop of the shared fixtures' set-up (kovatest::stopIfSetUpFailed): a failed step ends the
// process with exit code 1 and the name of the case, before a fixture built on it goes on; a set-up
// without a fatal failure goes on. The cases run in a child process started afresh ("threadsafe"),
// which has a private folder of its own for the stop to remove. And the tests' folder removal
// (kovatest::removeFolder), which never takes the working folder.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <ostream>

#include "KovaTestSupport.h"

namespace {

struct SetUpStopCase
{
    const char* name;
    bool fatal;   // the set-up step fails with ASSERT_* (a plain failure does not stop)
    bool failing; // the step records a failure at all
    int exitCode; // 1: stopped; 3: went on to the end of the statement
    const char* message;
    friend void PrintTo(const SetUpStopCase& c, std::ostream* os) { *os << c.name; }
};

class SetUpStopDeathTest : public ::testing::TestWithParam<SetUpStopCase>
{};

void setUpStep(const SetUpStopCase& c)
{
    if (c.fatal)
        FAIL() << "the network file was not made";
    if (c.failing)
        ADD_FAILURE() << "a row was not read";
}

TEST_P(SetUpStopDeathTest, EndsTheProcessOnlyAfterAFatalFailure)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const SetUpStopCase& c = GetParam();
    EXPECT_EXIT(
        {
            setUpStep(c);
            kovatest::stopIfSetUpFailed();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(c.exitCode), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SetUpStopDeathTest,
    ::testing::Values(SetUpStopCase{"fatal", true, true, 1,
                                    "EndsTheProcessOnlyAfterAFatalFailure/fatal: the fixture's set-up failed"},
                      SetUpStopCase{"nonFatal", false, true, 3, ""}, SetUpStopCase{"passed", false, false, 3, ""}),
    [](const ::testing::TestParamInfo<SetUpStopCase>& info) { return std::string(info.param.name); });

// A folder a test removes: an empty or relative path would name the working folder (or one in it)
// to QDir, so it is refused as a failure and nothing goes; an absolute one is removed whole.
TEST(RemoveFolderTest, OnlyAnAbsolutePathIsRemovedAndTheWorkingFolderNever)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("results/run"))));
    QFile file(work.filePath(QStringLiteral("results/run/kept.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));

    struct Case
    {
        QString path;
        bool removed;
    };
    const Case cases[] = {{QString(), false}, {QStringLiteral("results"), false},
                          {QStringLiteral("./results/run"), false}, {work.filePath(QStringLiteral("results/run")), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const bool there = QFile::exists(work.filePath(QStringLiteral("results/run/kept.csv")));
        bool answer = true;
        if (c.removed)
            answer = kovatest::removeFolder(c.path);
        else
            EXPECT_NONFATAL_FAILURE(answer = kovatest::removeFolder(c.path), "refused to remove the folder");
        EXPECT_EQ(answer, c.removed);
        EXPECT_EQ(QFile::exists(work.filePath(QStringLiteral("results/run/kept.csv"))), there && !c.removed);
        EXPECT_TRUE(QDir(work.filePath(QStringLiteral("results"))).exists());
    }
    QDir::setCurrent(before);
}

} // namespace

// A file the code under test writes by a relative path (below the working folder) lands in the
// test process's private folder, emptied between tests and removed at the end, never in the folder
// the tests were started from (a checkout's root).
TEST(WorkingFolderTest, RelativePathsLandInThePrivateFolder)
{
    const QString root = QDir(kovatest::tempRoot()).canonicalPath();
    for (const char* relative : {"WorkSpace/Data/osm_data", "written.txt"}) {
        SCOPED_TRACE(relative);
        const QString path = QFileInfo(QString::fromLatin1(relative)).absoluteFilePath();
        EXPECT_TRUE(QFileInfo(path).absoluteFilePath().startsWith(root + QLatin1Char('/')))
            << path.toStdString() << " is not below " << root.toStdString();
    }
}
