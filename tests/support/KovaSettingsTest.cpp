// Per-user settings under the registry-style key paths, kept in an INI file below
// XDG_CONFIG_HOME, and the platform answers that stand in for Windows facilities.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cstdlib>

#include "KovaPlatform.h"
#include "KovaSettings.h"
#include "KovaTestSupport.h"

namespace {

// The constants and the two other spellings, one with forward slashes and one in lower case
// without the sub-key, must all give the same file. The sub-key does not show in the path, because
// it becomes a group inside the file.
TEST(KovaSettings, KeyPathsAndFileLocation)
{
    EXPECT_EQ(KovaSettings::mainKey(), QStringLiteral("HKEY_CURRENT_USER\\Software\\KOVARI"));
    EXPECT_EQ(KovaSettings::simulationKey(), QStringLiteral("HKEY_CURRENT_USER\\Software\\KOVARI\\SIMULATION"));
    // An unset variable gives a null pointer, which turns into an empty string. The assertion then
    // ends the test before "/KOVARI/KOVARI.ini" in the root could be taken for the expected path.
    const QString xdg = QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(xdg.isEmpty());
    const QString expected = xdg + QStringLiteral("/KOVARI/KOVARI.ini");
    const QString keys[] = {KovaSettings::mainKey(), KovaSettings::simulationKey(),
                            QStringLiteral("HKEY_CURRENT_USER/Software/KOVARI/SIMULATION"),
                            QStringLiteral("hkey_current_user\\software\\KOVARI")};
    for (const QString& key : keys)
        EXPECT_EQ(KovaSettings::iniFilePath(key), expected) << qPrintable(key);
    // A key path cannot lead out of the configuration folder.
    EXPECT_TRUE(KovaSettings::iniFilePath(QStringLiteral("HKEY_CURRENT_USER\\Software\\..\\x")).startsWith(xdg + "/"));
    // The prefix check alone would accept a path such as xdg + "/../x", so the dots themselves
    // must be gone too.
    EXPECT_FALSE(KovaSettings::iniFilePath(QStringLiteral("HKEY_CURRENT_USER\\Software\\..\\x")).contains(".."));
}

TEST(KovaSettings, ValuesOfEachKeyAreKeptApartAndPersist)
{
    // This holds only if the settings start without the value, so nothing that ran before may have
    // left it in the file.
    EXPECT_FALSE(KovaSettings::hasValue(KovaSettings::simulationKey(), QStringLiteral("mbVehiDistWithPossion")));
    // The stored value is false on purpose: hasValue must tell a stored false from a value that
    // was never written.
    KovaSettings::writeValue(KovaSettings::simulationKey(), QStringLiteral("mbVehiDistWithPossion"), false);
    KovaSettings::writeValue(KovaSettings::mainKey(), QStringLiteral("pluginDir"), QStringLiteral("/opt/插件"));

    EXPECT_TRUE(KovaSettings::hasValue(KovaSettings::simulationKey(), QStringLiteral("mbVehiDistWithPossion")));
    // Both keys share one file, so a lookup that ignored the sub-key would find each name under
    // the wrong key here.
    EXPECT_FALSE(KovaSettings::hasValue(KovaSettings::mainKey(), QStringLiteral("mbVehiDistWithPossion")));
    EXPECT_FALSE(KovaSettings::hasValue(KovaSettings::simulationKey(), QStringLiteral("pluginDir")));
    // An absent value would also convert to false, so this line counts only together with the
    // hasValue check above.
    EXPECT_EQ(KovaSettings::readValue(KovaSettings::simulationKey(), QStringLiteral("mbVehiDistWithPossion")).toBool(),
              false);
    EXPECT_TRUE(KovaSettings::readValue(KovaSettings::mainKey(), QStringLiteral("missing")).isNull());
    EXPECT_EQ(KovaSettings::readValue(KovaSettings::mainKey(), QStringLiteral("missing"), 3).toInt(), 3);

    // An object used the way QSettings is used for a registry key.
    {
        // The inner block destroys this object before the next one is made, so the value has to
        // outlive its writer.
        KovaSettings settings(KovaSettings::simulationKey());
        EXPECT_EQ(settings.keyPath(), KovaSettings::simulationKey());
        settings.setValue(QStringLiteral("mbPedestrianDistWithPossion"), true);
    }
    KovaSettings reread(KovaSettings::simulationKey());
    EXPECT_TRUE(reread.value(QStringLiteral("mbPedestrianDistWithPossion")).toBool());

    // On disk: UTF-8, the sub-key as a group of the vendor's file.
    QFile file(KovaSettings::iniFilePath());
    // The raw file is read without asking for a sync first: what was written above must already be
    // on disk.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[SIMULATION]")));
    EXPECT_TRUE(text.contains(QStringLiteral("/opt/插件")));
}

TEST(KovaPlatform, ComputerNameAndLibraryNames)
{
    EXPECT_EQ(KovaPlatform::computerName(), QSysInfo::machineHostName());
    // Two empty names would pass the comparison above, hence the separate check.
    EXPECT_FALSE(KovaPlatform::computerName().isEmpty());
    EXPECT_EQ(KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_WIN")), QStringLiteral("libKOVA_WIN.so"));
    EXPECT_EQ(KovaPlatform::sharedLibraryFilters(), QStringList{QStringLiteral("*.so")});
}

} // namespace
