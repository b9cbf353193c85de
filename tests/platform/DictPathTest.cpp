/*
 * Tests for DictPath, which resolves a relative path under a root folder whatever the case of each
 * component, inside a temporary folder per test. find answers the full path on disk or an empty
 * string, and fileExists answers only for files. A replaceable clock decides when a folder's
 * cached names are trusted, and the test that sets it resets it. isSafeName is checked against a
 * table of names.
 */
#include "DictPath.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace vocab;
using vocab::test::writeBytes;

namespace {

class DictPathTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString root() const { return dir.path(); }
    // Makes the file with one byte; writeBytes is relied on to create the folders on the way.
    void touch(const QString &relative) { writeBytes(root() + u'/' + relative, "x"); }

    QTemporaryDir dir;
};

TEST_F(DictPathTest, FindsEachComponentWithoutRegardToCase)
{
    touch(QStringLiteral("dic/Словарь Один/Base/101.OGL"));
    EXPECT_EQ(DictPath::find(root(), QStringLiteral("dic/словарь один/base/101.ogl")),
              root() + QStringLiteral("/dic/Словарь Один/Base/101.OGL"));
    EXPECT_TRUE(DictPath::fileExists(root(), QStringLiteral("DIC/СЛОВАРЬ ОДИН/BASE/101.ogl")));
}

TEST_F(DictPathTest, PrefersTheExactName)
{
    // 'S' is 0x53 and 's' is 0x73, so Sort.trv comes first by code when neither spelling matches
    // exactly.
    touch(QStringLiteral("d/Sort.trv"));
    touch(QStringLiteral("d/sort.trv"));
    EXPECT_EQ(DictPath::find(root(), QStringLiteral("d/sort.trv")), root() + QStringLiteral("/d/sort.trv"));
    EXPECT_EQ(DictPath::find(root(), QStringLiteral("d/Sort.trv")), root() + QStringLiteral("/d/Sort.trv"));
    // Neither exact: the first name in the order of its letters' codes.
    EXPECT_EQ(DictPath::find(root(), QStringLiteral("d/SORT.TRV")), root() + QStringLiteral("/d/Sort.trv"));
}

TEST_F(DictPathTest, MissingComponentsAndFoldersAreNotFiles)
{
    touch(QStringLiteral("d/base/1.ogl"));
    EXPECT_TRUE(DictPath::find(root(), QStringLiteral("d/base/2.ogl")).isEmpty());
    EXPECT_TRUE(DictPath::find(root(), QStringLiteral("x/base/1.ogl")).isEmpty());
    // The folder exists, but fileExists answers only for files.
    EXPECT_FALSE(DictPath::fileExists(root(), QStringLiteral("d/base")));
    EXPECT_FALSE(DictPath::fileExists(root(), QStringLiteral("d/base/2.ogl")));
}

TEST_F(DictPathTest, AFolderChangedSinceItsNamesWereReadIsReadAgain)
{
    // The clock a minute on: the folders made here count as long settled,
    // and their names are kept once read.
    DictPath::SetClock([] { return std::time(nullptr) + 60; });
    const auto found = [this] { return DictPath::find(root(), QStringLiteral("d/base.ogl")); };
    touch(QStringLiteral("d/Base.OGL"));
    touch(QStringLiteral("d/other"));
    EXPECT_EQ(found(), root() + QStringLiteral("/d/Base.OGL"));
    ASSERT_TRUE(QFile::rename(root() + QStringLiteral("/d/Base.OGL"), root() + QStringLiteral("/d/BASE.ogl")));
    EXPECT_EQ(found(), root() + QStringLiteral("/d/BASE.ogl"));
    ASSERT_TRUE(QFile::remove(root() + QStringLiteral("/d/BASE.ogl")));
    EXPECT_TRUE(found().isEmpty());
    touch(QStringLiteral("d/bASE.ogl"));
    EXPECT_EQ(found(), root() + QStringLiteral("/d/bASE.ogl"));
    // A folder put in place of another under its name.
    ASSERT_TRUE(QDir(root() + QStringLiteral("/d")).removeRecursively());
    touch(QStringLiteral("d/BaSe.ogl"));
    EXPECT_EQ(found(), root() + QStringLiteral("/d/BaSe.ogl"));
    // Restores the default clock so later tests do not see the shifted time.
    DictPath::SetClock(nullptr);
}

TEST_F(DictPathTest, RefusesComponentsThatLeaveTheFolder)
{
    touch(QStringLiteral("secret.ogl"));
    touch(QStringLiteral("dic/d/a.ogl"));
    const QString dic = root() + QStringLiteral("/dic");
    // Parent steps, a dot step, an empty component, a leading slash and the empty path must all
    // fail, even where the target file exists.
    for (const char *relative : {"../secret.ogl", "d/../../secret.ogl", "./d/a.ogl", "d//a.ogl", "/d/a.ogl", ""})
        EXPECT_TRUE(DictPath::find(dic, QString::fromUtf8(relative)).isEmpty()) << relative;
}

TEST(DictPathNames, SafeNames)
{
    struct Case {
        const char *name;
        bool safe;
    };
    // Dots inside or around a name are allowed; only the exact names "." and "..", the empty name
    // and names with either slash are refused.
    const Case cases[] = {
        {"engrus", true},       {"Толковый словарь", true}, {" lead blank", true}, {"a.b", true},
        {"a..b", true},         {"Dict..v2", true},         {"...", true},         {"..x", true},
        {"", false},            {".", false},               {"..", false},         {"../x", false},
        {"a/b", false},         {"a\\b", false},            {"/abs", false},         {"..\\x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DictPath::isSafeName(QString::fromUtf8(c.name)), c.safe) << c.name;
    EXPECT_FALSE(DictPath::isSafeName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

} // namespace
