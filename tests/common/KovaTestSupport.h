// Helpers shared by every test executable: the private folders the test main prepared.
#pragma once
#include <QString>

namespace kovatest {
// Private temporary folder of this test process (removed at exit).
QString tempRoot();
// Folder used as the application base folder of this test process ("<tempRoot>/base/").
QString baseDir();
// Folder of the checked-in test fixtures.
QString fixturesDir();
}  // namespace kovatest
