// The plug-in descriptor: path splitting of setLibrary, identity defaults, configuration
// handling, copies, the process-wide plug-in flag and the harmless virtual defaults.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <memory>

#include "KovaPlugin.h"

namespace {
// Feeds library paths and settings to KovaPlugin and checks what its accessors answer. Each
// LibraryCase row gives one path and the four strings setLibrary must derive from it; the other
// tests cover defaults, overrides, configuration, and copies made by constructor and by
// assignment. Objects are built anew in each test, but the plug-in flag is static: the test that
// clears it sets it again, so that later tests in the process find it true.
struct LibraryCase
{
    const char* path;
    const char* workspace;
    const char* fileName;
    const char* baseName;
    const char* suffix;
};

// The workspace runs up to and including the last slash, or is "./" without one. The base name
// ends at the first dot and the suffix starts after the last, so "a.b.c.so" gives "a" and "so",
// and "b.c" is in neither. A path ending in a slash leaves file name, base name and suffix empty.
const LibraryCase kLibraryCases[] = {
    {"C:/plugins/my.plugin.dll", "C:/plugins/", "my.plugin.dll", "my", "dll"},
    {"/opt/kova/kovaplugins/libdemo.so", "/opt/kova/kovaplugins/", "libdemo.so", "libdemo", "so"},
    {"/libroot.so", "/", "libroot.so", "libroot", "so"},
    {"noext", "./", "noext", "noext", ""},
    {"rel/dir/a.b.c.so", "rel/dir/", "a.b.c.so", "a", "so"},
    {"/opt/kova/kovaplugins/", "/opt/kova/kovaplugins/", "", "", ""},
};
} // namespace

TEST(KovaPluginTest, SetLibrarySplitsThePath)
{
    for (const LibraryCase& c : kLibraryCases) {
        KovaPlugin plugin;
        plugin.setLibrary(QString::fromUtf8(c.path));
        EXPECT_EQ(plugin.library(), QString::fromUtf8(c.path));
        EXPECT_EQ(plugin.workspace(), QString::fromUtf8(c.workspace)) << c.path;
        EXPECT_EQ(plugin.pluginFileName(), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(plugin.pluginFileBaseName(), QString::fromUtf8(c.baseName)) << c.path;
        EXPECT_EQ(plugin.pluginFileSuffix(), QString::fromUtf8(c.suffix)) << c.path;
    }
}

TEST(KovaPluginTest, SetWorkspaceOverridesTheDerivedWorkspace)
{
    KovaPlugin plugin;
    plugin.setLibrary(QStringLiteral("/a/b/lib.so"));
    // Comes after setLibrary, which derives "/a/b/" from the path; replacing the workspace leaves
    // the library path alone.
    plugin.setWorkspace(QStringLiteral("/elsewhere/"));
    EXPECT_EQ(plugin.workspace(), QStringLiteral("/elsewhere/"));
    EXPECT_EQ(plugin.library(), QStringLiteral("/a/b/lib.so"));
}

TEST(KovaPluginTest, DefaultDescriptor)
{
    KovaPlugin plugin;
    EXPECT_EQ(plugin.name(), QStringLiteral("defaultPlugin"));
    EXPECT_EQ(plugin.projName(), QStringLiteral("defaultPlugin"));
    EXPECT_TRUE(plugin.description().isEmpty());
    EXPECT_TRUE(plugin.category().isEmpty());
    EXPECT_TRUE(plugin.version().isEmpty());
    EXPECT_TRUE(plugin.uuid().isEmpty());
    EXPECT_TRUE(plugin.kovariConfig().isEmpty());
    EXPECT_TRUE(plugin.kovariDir().isEmpty());
    EXPECT_TRUE(plugin.library().isEmpty());
    EXPECT_TRUE(plugin.workspace().isEmpty());
    // Harmless defaults: no callbacks, checked, nothing else happens.
    EXPECT_TRUE(plugin.isChecked());
    EXPECT_EQ(plugin.customerGui(), nullptr);
    EXPECT_EQ(plugin.customerNet(), nullptr);
    EXPECT_EQ(plugin.customerSimulator(), nullptr);
    // These calls have no result to compare; the test passes if they return, even for an unknown
    // method name with a null argument.
    plugin.init();
    plugin.unload();
    plugin.enableActions();
    plugin.unEnableActions();
    plugin.callMethod(QStringLiteral("anything"), {nullptr});
}

TEST(KovaPluginTest, IdentityFromConstructorAndMutableReferences)
{
    // Five different letters, so that mixing up two of the constructor's arguments fails.
    KovaPlugin plugin(QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("v"),
                      QStringLiteral("u"));
    EXPECT_EQ(plugin.name(), QStringLiteral("n"));
    EXPECT_EQ(plugin.description(), QStringLiteral("d"));
    EXPECT_EQ(plugin.category(), QStringLiteral("c"));
    EXPECT_EQ(plugin.version(), QStringLiteral("v"));
    EXPECT_EQ(plugin.uuid(), QStringLiteral("u"));
    // name() hands out a reference to the stored text, and projName() answers from the same text,
    // so the new name shows there.
    plugin.name() = QStringLiteral("renamed");
    EXPECT_EQ(plugin.projName(), QStringLiteral("renamed"));
}

TEST(KovaPluginTest, ConfigurationIsReplacedPerKeyAndHandedOutAsCopy)
{
    KovaPlugin plugin;
    plugin.setKovariConfig(QJsonObject{{"a", 1}, {"b", "x"}});
    plugin.setConfigProperty(QStringLiteral("a"), 2);
    plugin.setConfigProperty(QStringLiteral("c"), true);
    QJsonObject copy = plugin.kovariConfig();
    EXPECT_EQ(copy, (QJsonObject{{"a", 2}, {"b", "x"}, {"c", true}}));
    // Changes only the copy: the plug-in still answers 2, the value set by setConfigProperty, not
    // 99.
    copy.insert(QStringLiteral("a"), 99);
    EXPECT_EQ(plugin.kovariConfig().value(QStringLiteral("a")).toInt(), 2);
}

TEST(KovaPluginTest, CopiesCarryEveryField)
{
    KovaPlugin source(QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("v"),
                      QStringLiteral("u"));
    source.setKovariConfig(QJsonObject{{"k", 1}});
    source.setKovariDir(QStringLiteral("/app/"));
    source.setLibrary(QStringLiteral("/p/lib.x.so"));
    // Set after the library so that it differs from the derived "/p/"; a copy that split the path
    // again instead of taking over the field would fail.
    source.setWorkspace(QStringLiteral("/w/"));

    KovaPlugin copied(source);
    KovaPlugin assigned;
    // Assigning to an object that already exists runs operator=; writing this as an initialiser
    // would run the copy constructor a second time.
    assigned = source;
    for (const KovaPlugin* p : {&copied, &assigned}) {
        EXPECT_EQ(p->name(), source.name());
        EXPECT_EQ(p->description(), source.description());
        EXPECT_EQ(p->category(), source.category());
        EXPECT_EQ(p->version(), source.version());
        EXPECT_EQ(p->uuid(), source.uuid());
        EXPECT_EQ(p->kovariConfig(), source.kovariConfig());
        EXPECT_EQ(p->kovariDir(), QStringLiteral("/app/"));
        EXPECT_EQ(p->library(), QStringLiteral("/p/lib.x.so"));
        EXPECT_EQ(p->workspace(), QStringLiteral("/w/"));
        EXPECT_EQ(p->pluginFileBaseName(), QStringLiteral("lib"));
        EXPECT_EQ(p->pluginFileName(), QStringLiteral("lib.x.so"));
        EXPECT_EQ(p->pluginFileSuffix(), QStringLiteral("so"));
    }
}

TEST(KovaPluginTest, ProcessWidePluginFlag)
{
    EXPECT_TRUE(KovaPlugin::isPlugin());
    KovaPlugin::setIsPlugin(false);
    EXPECT_FALSE(KovaPlugin::isPlugin());
    EXPECT_FALSE(KovaPlugin::mbIsPlugin);
    KovaPlugin::setIsPlugin(true);
    EXPECT_TRUE(KovaPlugin::isPlugin());
}

namespace {
// A plug-in overriding only what it needs, as a plug-in library would.
class RefusingPlugin : public KovaPlugin
{
public:
    using KovaPlugin::KovaPlugin;
    bool isChecked() override { return false; }
};
} // namespace

TEST(KovaPluginTest, OverridesAreReachedThroughTheBase)
{
    // Deleting through the base pointer needs a virtual destructor in KovaPlugin. The base answers
    // true to isChecked, so the false below can only come from the override.
    std::unique_ptr<KovaPlugin> plugin(new RefusingPlugin(QStringLiteral("refuser")));
    EXPECT_FALSE(plugin->isChecked());
    EXPECT_EQ(plugin->projName(), QStringLiteral("refuser"));
}
