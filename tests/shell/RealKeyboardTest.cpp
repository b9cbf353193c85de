// The real program on an X server, typed into with the keyboard as a user
// types: keys go to the focused window and from there to the search box.
#include "DictionaryFixtures.h"
#include "ProgramRunner.h"
#include "ShellTexts.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

using namespace vocab;
using namespace vocab::test;

namespace {

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute("xdotool", arguments) == 0;
}

// A program folder with its start page, the tree's root alone and a new
// dictionary "forest", which the start installs and the root searches.
class RealKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.base()).mkpath("ConfigFiles/dictionaries");
        writeBytes(dir.path("ConfigFiles/references.htm"), "<html></html>");
        dir.writeList("ConfigFiles/TreeView.trv", {texts::RootNodeCaption});
        dir.writeAbout("forest", u"Лесной словарь"_qs);
        program.setEnvironment("VOCABULINARUM_STARTUP_TIMES", times);
    }

    // Starts the program and waits until its search box has the keyboard.
    // No window manager runs here: the window is given the keyboard focus
    // directly, and the search box takes it on its timer.
    void startTyping()
    {
        program.start();
        ASSERT_TRUE(program.waitReady());
        ASSERT_TRUE(xdotool({"search", "--sync", "--name", "^ Vocabulinarum$", "windowfocus", "--sync"}));
        ASSERT_TRUE(program.waitUntil([&] { return noted(QStringLiteral("search-box-focused")); }));
    }

    // Whether the program has noted a moment that `pattern` matches: it
    // notes when the search box takes the focus, and each page written,
    // with its length.
    bool noted(const QString &pattern) const
    {
        QFile file(times);
        return file.open(QIODevice::ReadOnly) && QRegularExpression(pattern).match(QString::fromUtf8(file.readAll())).hasMatch();
    }
    bool waitForArticlePage()
    {
        return program.waitUntil([&] { return noted(QStringLiteral(R"(search-box-focused\n(.*\n)*\d+ page-written [1-9])")); });
    }

    FixtureFolder dir;
    QTemporaryDir shared;
    const QString times = shared.filePath("times.log");
    ProgramRunner program{dir.base(), shared.path()};
};

} // namespace

TEST_F(RealKeyboard, TypedWordArrowAndEnterReachTheAllDictionariesPage)
{
    dir.writePair("dic/forest/base/12", {u"ЛЕС"_qs, u"ЛИСТ"_qs});
    ASSERT_NO_FATAL_FAILURE(startTyping());
    ASSERT_TRUE(xdotool({"type", "--delay", "60", u"лес"_qs}));
    // Down moves the grid to the next headword, whose page Enter then builds.
    ASSERT_TRUE(xdotool({"key", "--delay", "100", "Down", "Return"}));
    // Enter on the root builds the page of the word from all dictionaries
    // and puts the word into the history, which is saved at the end.
    EXPECT_TRUE(waitForArticlePage()) << "no article page came";
    ASSERT_TRUE(program.terminate());
    EXPECT_EQ(ListFile::read(dir.path("ConfigFiles/history.trv")), QStringList{u"лист"_qs});
    EXPECT_TRUE(program.messages().empty());
}

// A picture of an article that never comes (a file on a share that hangs,
// here a pipe nobody writes to) keeps neither the page nor the program's
// end waiting: the engine's read of it waits for ever, and the program ends
// all the same, its files saved.
TEST_F(RealKeyboard, TheProgramEndsThoughAPictureOfItsArticleNeverComes)
{
    // Latin letters, which xdotool types whatever the load of the machine.
    dir.writeList("dic/forest/forest.ogl", {u"FOREST"_qs, u"LEAF"_qs});
    dir.writeList("dic/forest/forest.uvs", {u"FOREST n. Trees. <img src=\"##&slow.png\">"_qs, u"LEAF n. Green."_qs});
    ASSERT_TRUE(QDir(dir.base()).mkpath("dic/forest/img"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("dic/forest/img/slow.png")).constData(), 0600), 0);
    // The program's pictures are beside its file, as installed.
    const QString installed = dir.path("vocabulinarum");
    if (::link(VOCABULINARUM_EXE, QFile::encodeName(installed).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(VOCABULINARUM_EXE, installed));
    }
    program.setProgram(installed);
    ASSERT_NO_FATAL_FAILURE(startTyping());
    ASSERT_TRUE(xdotool({"type", "--delay", "60", u"forest"_qs}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitForArticlePage()) << "no article page came";
    // A thread of the program waits for the pipe to be opened to write.
    ASSERT_TRUE(program.waitUntil([&] { return program.threadsWaitingFor("wait_for_partner") > 0; }, 60000))
        << "the picture was never asked for";
    ASSERT_TRUE(program.terminate()) << "the program did not end";
    EXPECT_EQ(ListFile::read(dir.path("ConfigFiles/history.trv")), QStringList{u"forest"_qs});
}
