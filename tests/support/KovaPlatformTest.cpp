// The toolkit platform a program without a window takes: offscreen when neither a display nor a
// platform is given, the given platform otherwise, and a display kept unless the program asks
// for offscreen even then (the benchmarks).
#include <gtest/gtest.h>

#include <QByteArray>

#include "KovaPlatform.h"
#include "KovaTestSupport.h"

namespace {

// Sets (or, for null, removes) an environment variable while it lives, then puts it back.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const char* value)
        : mName(name), mHad(qEnvironmentVariableIsSet(name)), mOld(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    const char* mName;
    bool mHad;
    QByteArray mOld;
};

struct PlatformCase
{
    const char* platform; // QT_QPA_PLATFORM before (null: unset)
    const char* display;  // DISPLAY before (null: unset)
    bool evenWithDisplay;
    bool chosen;       // the answer
    const char* after; // QT_QPA_PLATFORM afterwards (null: unset)
};

TEST(KovaPlatform, AProgramWithoutAWindowTakesOffscreenOnlyWhenNothingElseIsGiven)
{
    const PlatformCase cases[] = {
        {nullptr, nullptr, false, true, "offscreen"},
        {"", "", false, true, "offscreen"}, // set but empty counts as not given
        {nullptr, ":0", false, false, nullptr},
        {"xcb", nullptr, false, false, "xcb"},
        {"minimal", ":0", false, false, "minimal"},
        {nullptr, ":0", true, true, "offscreen"},
        {"xcb", ":0", true, false, "xcb"},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "QT_QPA_PLATFORM=" << (c.platform ? c.platform : "(unset)")
                                        << " DISPLAY=" << (c.display ? c.display : "(unset)")
                                        << " evenWithDisplay=" << c.evenWithDisplay);
        EnvironmentValue platform("QT_QPA_PLATFORM", c.platform);
        EnvironmentValue display("DISPLAY", c.display);
        EXPECT_EQ(KovaPlatform::chooseOffscreenPlatform(c.evenWithDisplay), c.chosen);
        if (c.after)
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.after));
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
}

} // namespace
