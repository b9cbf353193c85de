// The browser dialogs over the real engine: the page saved where the user
// chooses, its properties, the find dialog and the source window, its
// pictures downloaded into a folder and its text saved, and a file opened.

#include "BrowserEngineFixture.h"

#include "EnginePageDialogs.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using namespace vocab;
using namespace vocab::test;

namespace {

// Each test gets the served browser, and every file dialog and message box the browser raises is
// answered by the test instead of a user, through the responders installed below.
class BrowserDialogsEngine : public ServedBrowserEngineTest {
protected:
    void SetUp() override
    {
        ServedBrowserEngineTest::SetUp();
        // The responder that was in force comes back from the call and is kept, so that TearDown
        // can put it back. Each request is recorded, and the dialog is given whatever `answer`
        // holds at that moment; the tests clear it to stand for a cancelled dialog.
        m_files = setFileDialogResponder([this](const FileDialogRequest &request) {
            requests.push_back(request);
            return answer;
        });
        // Each message box is recorded the same way and answered with `boxAnswer`, so a test can
        // switch between Yes, Cancel and All between calls.
        m_boxes = setMessageBoxResponder([this](const MessageBoxRequest &request) {
            boxes.push_back(request);
            return boxAnswer;
        });
    }
    // The previous responders are restored in this order so that later tests get the dialogs they
    // had before this fixture ran.
    void TearDown() override
    {
        setFileDialogResponder(m_files);
        setMessageBoxResponder(m_boxes);
    }

    // Sorted by name and counting folders too, so a test can compare a whole listing and also
    // catch a stray folder written beside the chosen one.
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::vector<FileDialogRequest> requests;
    QString answer;
    std::vector<MessageBoxRequest> boxes;
    // Yes by default, so a test that asks nothing of the message box goes on past it.
    int boxAnswer = IDYES;

private:
    // The responders that were in force before SetUp, kept only to be restored.
    FileDialogResponder m_files;
    MessageBoxResponder m_boxes;
};

// The find dialog's search, waited for: the matches and the one found.
std::pair<int, int> search(PageFindDialog &dialog)
{
    // The spy is set up before the click, so a `searched` signal sent during the click is not
    // lost.
    QSignalSpy searched(&dialog, &PageFindDialog::searched);
    dialog.findChild<QPushButton *>(QStringLiteral("findNext"))->click();
    // A search that never reports gives (-1, -1), a pair no test expects, so the failure shows in
    // the comparison rather than hanging.
    if (!searched.wait(10000))
        return {-1, -1};
    // The signal's first argument is the number of matches and its second is the match now
    // selected.
    return {searched.first().at(0).toInt(), searched.first().at(1).toInt()};
}

} // namespace

TEST_F(BrowserDialogsEngine, ThePageIsSavedWhereTheUserChoosesAndNowhereWhenCancelled)
{
    load(QStringLiteral("<html><head><title>Статья: один/два</title></head><body><p>Берёза</p></body></html>"));
    answer = dir.filePath(QStringLiteral("ex.htm"));
    // SaveDialogEx hands back the path the user chose; requests[0] is its dialog, and requests[1]
    // will be SaveDialog's.
    EXPECT_EQ(Emb->SaveDialogEx(QString(), QString()), answer);
    EXPECT_TRUE(QString::fromUtf8(readBytes(answer)).contains(QStringLiteral("<p>Берёза</p>")));

    // The browser's own Save As proposes the page's title as the name.
    answer = dir.filePath(QStringLiteral("own.htm"));
    EXPECT_TRUE(Emb->SaveDialog());
    EXPECT_TRUE(QString::fromUtf8(readBytes(answer)).contains(QStringLiteral("<p>Берёза</p>")));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].kind, FileDialogKind::Save);
    // The title "Статья: один/два" becomes "Статья: один два.htm": the slash turns into a space
    // and the suffix is added.
    EXPECT_EQ(requests[1].fileName, QStringLiteral("Статья: один два.htm")) << "no folder separator from the title";
    EXPECT_EQ(requests[1].defaultSuffix, QStringLiteral("htm"));

    answer.clear();
    // An empty answer cancels; SaveDialog then returns false, and SaveDialogEx returns an empty
    // path.
    EXPECT_FALSE(Emb->SaveDialog()) << "cancelled";
    EXPECT_EQ(Emb->SaveDialogEx(QString(), QString()), QString());
    // Only the two files from the answered dialogs exist, so neither cancelled save wrote
    // anything.
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("ex.htm"), QStringLiteral("own.htm")}));
}

TEST_F(BrowserDialogsEngine, ThePropertiesTellTheTitleAddressTypeSizeAndDate)
{
    const QByteArray page = "<html><head><title>Свойства</title></head><body>0123456789</body></html>";
    server.route("/p", page);
    go(QStringLiteral("/p"));
    const QHash<QString, QString> shown = showProperties();
    EXPECT_EQ(shown.value(QStringLiteral("caption")), QStringLiteral("Свойства"));
    EXPECT_EQ(shown.value(QStringLiteral("title")), QStringLiteral("Свойства"));
    EXPECT_EQ(shown.value(QStringLiteral("address")), server.url(QStringLiteral("/p")).toString());
    EXPECT_EQ(shown.value(QStringLiteral("type")), QStringLiteral("text/html"));
    // The number is formatted in the default locale, which the test runner sets to the program's
    // own, so digit grouping matches what the dialog shows.
    EXPECT_EQ(shown.value(QStringLiteral("size")), QStringLiteral("%1 байт").arg(QLocale().toString(page.size())))
        << "as the bytes came";
    EXPECT_FALSE(shown.value(QStringLiteral("modified")).isEmpty());
    // The date must be filled in with a value, not the text that stands for an unknown date.
    EXPECT_NE(shown.value(QStringLiteral("modified")), QStringLiteral("не известно"));
}

TEST_F(BrowserDialogsEngine, TheFindDialogSearchesThePageEitherWayAndStaysOne)
{
    load(QStringLiteral("<p>alpha beta Alpha gamma alpha</p>"));
    EXPECT_TRUE(Emb->ShowFindDialog());
    // Asking a second time must bring back the same dialog, as the count of children below checks.
    EXPECT_TRUE(Emb->ShowFindDialog());
    const QList<PageFindDialog *> dialogs = Emb->findChildren<PageFindDialog *>();
    ASSERT_EQ(dialogs.size(), 1) << "shown again, not twice";
    PageFindDialog &dialog = *dialogs.first();
    EXPECT_TRUE(dialog.isVisible());
    // Not modal, so the page stays usable while the dialog is open.
    EXPECT_FALSE(dialog.isModal());
    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("text"));
    auto *findNext = dialog.findChild<QPushButton *>(QStringLiteral("findNext"));
    EXPECT_FALSE(findNext->isEnabled()) << "nothing to find yet";

    text->setText(QStringLiteral("alpha"));
    // Ignoring case, "alpha beta Alpha gamma alpha" has 3 matches; the first search selects the
    // 1st and the next selects the 2nd.
    EXPECT_EQ(search(dialog), std::make_pair(3, 1));
    EXPECT_EQ(search(dialog), std::make_pair(3, 2));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("status"))->text(), QStringLiteral("Совпадение 2 из 3"));
    dialog.findChild<QRadioButton *>(QStringLiteral("up"))->setChecked(true);
    // Searching upward from the 2nd match goes back to the 1st.
    EXPECT_EQ(search(dialog), std::make_pair(3, 1));

    dialog.findChild<QCheckBox *>(QStringLiteral("matchCase"))->setChecked(true);
    text->setText(QStringLiteral("Alpha"));
    // With case matched, only the capitalised "Alpha" counts, so there is 1 match.
    EXPECT_EQ(search(dialog).first, 1);
    text->setText(QStringLiteral("омега"));
    // No match gives (0, 0), and the status names the text that was sought.
    EXPECT_EQ(search(dialog), std::make_pair(0, 0));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("status"))->text(), QStringLiteral("Не найдено: «омега»"));

    // The QPointer turns null once the dialog is deleted, so the wait checks that Cancel destroys
    // the dialog and does not merely hide it.
    const QPointer<PageFindDialog> gone(&dialog);
    dialog.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    EXPECT_TRUE(waitUntil([&] { return gone.isNull(); }));
}

TEST_F(BrowserDialogsEngine, TheSourceOpensInAWindowOfItsOwnAndThereAreNoInternetOptions)
{
    load(QStringLiteral("<html><head><title>Код</title></head><body><p id=marker>Исходник &amp; текст</p></body></html>"));
    EXPECT_TRUE(Emb->ViewPageSourceHtml());
    auto *source = Emb->findChild<QPlainTextEdit *>(QStringLiteral("pageSource"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isWindow());
    EXPECT_TRUE(source->isReadOnly());
    // The source carries `id="marker"` with quotes, which the page text did not have, so what is
    // shown is the engine's own serialisation of the page.
    EXPECT_TRUE(source->toPlainText().contains(QStringLiteral("<p id=\"marker\">Исходник &amp; текст</p>")))
        << source->toPlainText().toStdString();
    source->close();
    // The options dialog is not offered, and the call reports false.
    EXPECT_FALSE(Emb->ShowInternetOptions());
}

TEST_F(BrowserDialogsEngine, ThePicturesGoIntoTheFolderChosenUnderNamesOfTheirOwn)
{
    server.route("/img/a/b/c.gif", "first gif", "image/gif");
    server.route("/img/other/c.gif", "second gif", "image/gif");
    server.route("/img/e.JPEG", "jpeg", "image/jpeg");
    // The encoded slash must not lead out of the folder; it becomes an underscore in
    // "Images.._evil.png".
    server.route("/img/..%2Fevil.png", "escaped", "image/png");
    server.route("/page", "<html><body><img src='/img/a/b/c.gif'><img src='/img/d.png?x=1'><img src='/img/e.JPEG'>"
                          "<img src='/img/other/c.gif'><img src='/img/..%2Fevil.png'><img src='/img/missing.bmp'>"
                          "</body></html>");
    go(QStringLiteral("/page"));
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    // The chosen folder comes with a trailing separator, yet the files must land directly inside
    // it.
    answer = pictures + u'/';
    Emb->SaveImagesDialog();

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, FileDialogKind::Folder);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags, unsigned(MB_YESCANCELALL)) << "Yes, Cancel and All; no icon";
    EXPECT_TRUE(boxes[0].text.contains(pictures)) << boxes[0].text.toStdString();
    // The /img/d.png?x=1 and /img/missing.bmp sources have no route, so the server answers 404 and
    // they are skipped. The listing is in name order: a space sorts before a dot, so "Imagesc
    // (2).gif" comes before "Imagesc.gif".
    EXPECT_EQ(filesIn(pictures), (QStringList{QStringLiteral("Images.._evil.png"), QStringLiteral("Imagesc (2).gif"),
                                              QStringLiteral("Imagesc.gif")}))
        << "a missing picture is passed over";
    EXPECT_EQ(readBytes(pictures + QStringLiteral("/Imagesc.gif")), QByteArray("first gif"));
    // The second picture with the same last segment gets " (2)" added to its name rather than
    // overwriting the first.
    EXPECT_EQ(readBytes(pictures + QStringLiteral("/Imagesc (2).gif")), QByteArray("second gif"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("pictures")}) << "nothing outside the folder";

    // Cancelled at the question, nothing is fetched; a page without pictures fetches nothing.
    const QString other = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    answer = other;
    boxAnswer = IDCANCEL;
    Emb->SaveImagesDialog();
    boxAnswer = IDALL;
    load(QStringLiteral("<p>без рисунков</p>"));
    Emb->SaveImagesDialog();
    // The cancelled call and the page without pictures each asked the question once, giving 3
    // boxes in all, and the answer All on an empty page fetched nothing.
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(filesIn(other).isEmpty());
    answer.clear();
    Emb->SaveImagesDialog();
    // With no folder chosen, SaveImagesDialog stops before asking anything.
    EXPECT_EQ(boxes.size(), 3u) << "no folder chosen, no question";
}

TEST_F(BrowserDialogsEngine, ThePagesTextIsSavedInUtf8WithALineBreakAfterIt)
{
    load(QStringLiteral("<p>Берёза</p><p>два 😀</p>"));
    const QString file = dir.filePath(QStringLiteral("text.txt"));
    answer = file;
    Emb->SavePageTextDialog();
    ASSERT_EQ(requests.size(), 1u);
    const FileDialogRequest &request = requests[0];
    EXPECT_EQ(request.kind, FileDialogKind::Save);
    EXPECT_EQ(request.title, QStringLiteral("Web Site Text"));
    EXPECT_EQ(request.fileName, QStringLiteral("WebSiteText.txt"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(request.nameFilters, (QStringList{QStringLiteral("Text file (*.txt)"), QStringLiteral("Word file (*.doc)")}));
    EXPECT_EQ(request.filterIndex, 0);
    // Paragraphs are separated by a blank line and the text ends with a line break; the emoji is
    // written as UTF-8.
    EXPECT_EQ(readBytes(file), QStringLiteral("Берёза\n\nдва 😀\n").toUtf8());

    answer.clear();
    // The file is removed first, so its absence afterwards shows that the cancelled save wrote
    // nothing.
    QFile::remove(file);
    Emb->SavePageTextDialog();
    EXPECT_FALSE(QFileInfo::exists(file)) << "cancelled";
}

TEST_F(BrowserDialogsEngine, AFileChosenToOpenIsShownInTheBrowser)
{
    const QString file = dir.filePath(QStringLiteral("open.htm"));
    writeBytes(file, "<html><head><title>Открыт</title></head><body></body></html>");
    answer = file;
    EXPECT_TRUE(Emb->OpenDialog());
    // OpenDialog returns before the navigation is over, so the address is waited for first, and
    // then the load.
    ASSERT_TRUE(waitUntil([&] { return Emb->LocationURL() == QUrl::fromLocalFile(file).toString(); }));
    ASSERT_TRUE(Emb->Wait(10000));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("Открыт"));
}
