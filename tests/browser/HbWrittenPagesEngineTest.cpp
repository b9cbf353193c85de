// A page the component was given as text stands at the base address, whether
// it goes inline or the long way: it has no address of its own to show
// (wherever the program shows an address or a title, saves it or hands it to
// the host or to the desktop, it is the base address), and it reaches the
// files of the base folder as a page there would, as far as the host lets
// local content reach local files (and no others:
// HbWrittenPageReachEngineTest.cpp).

#include "BrowserEngineFixture.h"

#include "HostFlags.h"
#include "MessageBoxes.h"
#include "SimpleMapi.h"
#include "TempDesktop.h"
#include "platform/MailFixtures.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

using namespace vocab;
using namespace vocab::test;

namespace {

bool named(const QString &text)
{
    return text.contains(QLatin1String("vocab-page"));
}

// Each test the two ways a page goes: inline, and from memory as a long page.
class WrittenPages : public BrowserEngineTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        BrowserEngineTest::SetUp();
        if (GetParam())
            engineOf(*Emb).writer().setInlineLimit(0);
    }
};

std::string wayName(const ::testing::TestParamInfo<bool> &way)
{
    return way.param ? "FromMemory" : "Inline";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Ways, WrittenPages, ::testing::Bool(), wayName);

TEST_P(WrittenPages, AWrittenPagesOwnNameStaysInsideTheProgram)
{
    TempDesktop desktop;
    QStringList titles;
    Emb->OnTitleChange = [&](THB *, const QString &Text) { titles << Text; };
    QStringList hovered;
    Emb->OnStatusTextChange = [&](THB *, const QString &Text) { hovered << Text; };
    // No article page has a title; the engine titles such a page by its address.
    load(QStringLiteral("<p id=text>Без заголовка</p><a id=link href=\"#part\">часть</a>"));
    const QString base = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/').toString();

    ASSERT_TRUE(waitUntil([&] { return titles.contains(base); })) << titles.join(u'|').toStdString();
    EXPECT_EQ(Emb->LocationURL(), base);
    EXPECT_EQ(Emb->LocationName(), base);
    EXPECT_EQ(Emb->Document()->url(), base);
    EXPECT_EQ(script(QStringLiteral("return document.getElementById('link').href;")).toString(), base + QStringLiteral("#part"))
        << "an address read from the page";
    EXPECT_EQ(script(QStringLiteral("return location.protocol;")).toString(), QStringLiteral("file:"));
    EXPECT_EQ(script(QStringLiteral("return location.origin;")).toString(), QStringLiteral("file://"));

    // The link under the mouse, as the status text tells of it.
    ASSERT_TRUE(waitUntilDrawn(*Emb));
    const QRect link = Emb->Doc3()->getElementById(QStringLiteral("link"))->getBoundingClientRect();
    // From elsewhere first: the pointer may stand where the link is already.
    QTest::mouseMove(engineOf(*Emb).DocumentWindow(), link.bottomRight() + QPoint(40, 40));
    QTest::mouseMove(engineOf(*Emb).DocumentWindow(), link.center());
    ASSERT_TRUE(waitUntil([&] { return hovered.contains(base + QStringLiteral("#part")); })) << hovered.join(u'|').toStdString();

    const QHash<QString, QString> shown = showProperties();
    EXPECT_EQ(shown.value(QStringLiteral("address")), base);
    EXPECT_FALSE(named(shown.value(QStringLiteral("title")))) << shown.value(QStringLiteral("title")).toStdString();

    setSimpleMapiLoader({});
    const auto transport = std::make_shared<CapturingTransport>();
    TransportScope scope(transport);
    Emb->SendURLInMail();
    ASSERT_TRUE(waitUntil([&] { return !transport->sent().empty(); }));
    EXPECT_EQ(transport->sent()[0].mail.subject, base);
    EXPECT_EQ(transport->sent()[0].mail.body, base.toUtf8());

    Emb->CreateDesktopShortcut();
    const QDir folder(desktop.path("home") + QStringLiteral("/Desktop"));
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(named(files.first())) << files.first().toStdString();
    const QString entry = QString::fromUtf8(readBytes(folder.filePath(files.first())));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nURL=") + base + u'\n')) << entry.toStdString();
    EXPECT_FALSE(named(entry)) << entry.toStdString();

    for (const QString &title : titles)
        EXPECT_FALSE(named(title)) << title.toStdString();
    for (const QString &text : hovered)
        EXPECT_FALSE(named(text)) << text.toStdString();
}

// The copy of a selection holds the links of the page as the engine writes
// them out whole: they go on the clipboard as the places they stand for.
TEST_P(WrittenPages, ACopyOfAWrittenPageHoldsTheAddressesItsLinksStandFor)
{
    load(QStringLiteral("<p id=text><a href=\"#part\">часть</a> и <a href=\"other.htm\">другая</a></p>"));
    const QString base = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/').toString();
    QGuiApplication::clipboard()->clear();
    Emb->SetFocusToDoc();
    ASSERT_TRUE(Emb->SelectAll());
    ASSERT_TRUE(Emb->Copy());
    ASSERT_TRUE(waitUntil([] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->html().contains(QStringLiteral("другая"));
    }));
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_FALSE(named(html)) << html.toStdString();
    // The engine writes the links of a page from memory out whole.
    if (GetParam()) {
        EXPECT_TRUE(html.contains(base + QStringLiteral("other.htm"))) << html.toStdString();
    }
}

// The engine's message of a script error quotes the page's address and
// origin: the host's handler, and the control's own question whether the
// page's scripts go on, tell of the base address in their place.
TEST_P(WrittenPages, AScriptErrorTellsOfTheBaseAddressInPlaceOfThePagesOwn)
{
    const QString base = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u'/').toString();
    // A history entry of another origin: the engine's message names the
    // document's origin and address.
    const QString page = QStringLiteral("<script>\nhistory.pushState(null, '', 'http://elsewhere.invalid/');\n</script>");
    QStringList errors;
    Emb->OnScriptError = [&](QObject *, const QString &, const QString &, const QString &, const QString &message,
                             const QString &url, TScriptErrorAction &) { errors << message << url; };
    load(page);
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("URL '") + base + u'\'')) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("origin 'file://'"))) << errors[0].toStdString();
    EXPECT_EQ(errors[1], base);

    Emb->OnScriptError = nullptr;
    Emb->DisableErrors().ScriptErrorsSuppressed = false;
    Emb->SetScriptErrorAction(eaAskUser);
    QStringList boxes;
    const auto previous = setMessageBoxResponder([&](const MessageBoxRequest &r) {
        boxes << r.text;
        return IDYES;
    });
    const auto restore = qScopeGuard([&] { setMessageBoxResponder(previous); });
    load(page);
    ASSERT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("URL '") + base + u'\'')) << boxes[0].toStdString();
    for (const QString &text : errors + boxes)
        EXPECT_FALSE(named(text)) << text.toStdString();
}

namespace {

class WrittenPageFiles : public WrittenPages {
protected:
    void SetUp() override
    {
        WrittenPages::SetUp();
        writeBytes(dir.filePath(QStringLiteral("frame.htm")), QByteArray("<html><head><title>Frame</title></head><body></body></html>"));
        writeBytes(dir.filePath(QStringLiteral("data.txt")), QByteArray("local data"));
        QImage picture(7, 5, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("pic.png"))));
        engineOf(*Emb).SetDocumentBaseUrl(QUrl::fromLocalFile(dir.path() + u'/'));
        Emb->OnBeforeNavigate2 = [this](THB *, const QString &url, int, const QString &, const QByteArray &,
                                        const QString &, bool &) { asked << url; };
    }

    // A page of the folder's picture, its frame and a read of a file of the
    // folder and of one named by its whole address, each read telling in
    // the page's title when it is done.
    void loadPage()
    {
        load(QStringLiteral("<img id=pic src=pic.png><iframe id=frame src=frame.htm></iframe><script>"
                            "var done = 0, told = [];"
                            "function tell(i, text) { told[i] = text; if (++done == 2) document.title = told.join('|'); }"
                            "var x = new XMLHttpRequest(); x.open('GET', 'data.txt');"
                            "x.onload = () => tell(0, x.status == 200 ? x.responseText : 'refused'); x.onerror = () => tell(0, 'refused');"
                            "x.send();"
                            "fetch('%1').then(r => r.text()).then(t => tell(1, t), () => tell(1, 'refused'));"
                            "</script>")
                 .arg(QUrl::fromLocalFile(dir.filePath(QStringLiteral("data.txt"))).toString()));
    }
    QString frameTitle()
    {
        return script(QStringLiteral("try { return document.getElementById('frame').contentDocument.title; }"
                                     " catch (e) { return 'unreadable'; }"))
            .toString();
    }
    int pictureWidth() { return script(QStringLiteral("return document.getElementById('pic').naturalWidth;")).toInt(); }

    QStringList asked;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Ways, WrittenPageFiles, ::testing::Bool(), wayName);

TEST_P(WrittenPageFiles, AWrittenPageReachesTheFilesOfItsFolderAsAPageThereWould)
{
    loadPage();
    ASSERT_TRUE(waitUntil([&] { return Emb->Document()->title().contains(u'|'); })) << Emb->Document()->title().toStdString();
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("local data|local data"));
    EXPECT_TRUE(waitUntil([&] { return frameTitle() == QLatin1String("Frame"); })) << frameTitle().toStdString();
    EXPECT_EQ(pictureWidth(), 7);
    // The host hears of the frame once, by the address of its file.
    EXPECT_EQ(asked, QStringList{QUrl::fromLocalFile(dir.filePath(QStringLiteral("frame.htm"))).toString()});

    // No page reads another written page: not one held for the history,
    // which the program's scheme would serve, by any way that reaches the
    // scheme. The page held has a frame of its own, which a frame of it
    // that came tells of, even across origins.
    engineOf(*Emb).writer().setInlineLimit(0);
    load(QStringLiteral("<p>тайна</p><iframe></iframe>"));
    const QString held = engineOf(*Emb).page()->url().toString();
    ASSERT_TRUE(held.startsWith(PageWriter::SchemeName)) << held.toStdString();
    engineOf(*Emb).writer().setInlineLimit(GetParam() ? 0 : PageWriter::InlineLimitBytes);
    load(QStringLiteral("<body><script>var done = 0, told = [];"
                        "function tell(i, text) { told[i] = text; if (++done == 3) document.title = told.join('|'); }"
                        "var x = new XMLHttpRequest();"
                        "try { x.open('GET', %1); x.onload = () => tell(0, x.status == 200 ? 'read' : 'refused');"
                        " x.onerror = () => tell(0, 'refused'); x.send(); } catch (e) { tell(0, 'refused'); }"
                        "var f = document.createElement('iframe'); f.onload = () => tell(1, f.contentWindow.length ? 'read' : 'refused');"
                        "f.src = %1; document.body.appendChild(f);"
                        "fetch(%1).then(r => r.text()).then(t => tell(2, 'read'), () => tell(2, 'refused'));</script>")
             .arg(jsString(held)));
    ASSERT_TRUE(waitUntil([&] { return Emb->Document()->title().contains(u'|'); })) << Emb->Document()->title().toStdString();
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("refused|refused|refused"));

    // A link of the page goes to the file itself, the host hearing of it once.
    asked.clear();
    load(QStringLiteral("<a id=link href=frame.htm>рамка</a>"));
    script(QStringLiteral("document.getElementById('link').click();"));
    const QString frameUrl = QUrl::fromLocalFile(dir.filePath(QStringLiteral("frame.htm"))).toString();
    ASSERT_TRUE(waitUntil([&] { return !Emb->Busy() && Emb->LocationURL() == frameUrl; })) << Emb->LocationURL().toStdString();
    EXPECT_EQ(asked, QStringList{frameUrl});
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("Frame"));
}

namespace {

// The engine's decision on a navigation, asked as the engine asks it.
struct NavigationDecision : QWebEnginePage {
    static bool ask(QWebEnginePage &page, const QUrl &url, NavigationType type)
    {
        return (page.*(&NavigationDecision::acceptNavigationRequest))(url, type, true);
    }
};

} // namespace

// An address of the program's scheme stands for a local file: a redirect
// there, which the user did not ask for, leaves the control where it was,
// whether the host's translation of an address or a web server sends it
// there (the engine refuses both before they begin) or anything else.
TEST_P(WrittenPageFiles, ARedirectNeverTakesTheControlToALocalFile)
{
    load(QStringLiteral("<title>before</title><p>До</p>"));
    const QString frame = dir.filePath(QStringLiteral("frame.htm"));
    const QString inScheme = PageWriter::SchemeName + QStringLiteral("://local") + QUrl::fromLocalFile(frame).path();
    LocalHttpServer server;
    Emb->OnTranslateUrl = [&](TCustomHostedBrowser *, const QString &in, QString &out) {
        if (in.endsWith(QLatin1String("/away")))
            out = inScheme;
    };
    Emb->Navigate(server.url(QStringLiteral("/away")).toString());
    ASSERT_TRUE(Emb->Wait(10000));
    EXPECT_NE(Emb->Document()->title(), QStringLiteral("Frame"));

    load(QStringLiteral("<title>before</title><p>До</p>"));
    asked.clear();
    EXPECT_FALSE(NavigationDecision::ask(*engineOf(*Emb).page(), QUrl(inScheme), QWebEnginePage::NavigationTypeRedirect));
    ASSERT_TRUE(Emb->Wait(10000));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("before"));
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
}

// A file of no known kind in the base folder shows in a frame as the engine
// shows it from the folder itself, whichever way the page went: any text as
// text (a page's text among it), a picture as a picture, and only what the
// engine shows not is offered for download.
TEST_P(WrittenPageFiles, AFileOfNoKnownKindShowsAsFromTheFolderItself)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("picture")), "PNG"));
    writeBytes(dir.filePath(QStringLiteral("notes")), QStringLiteral("Заметки к статье").toUtf8());
    writeBytes(dir.filePath(QStringLiteral("page")), QByteArray("<html><body><p id=t>страница</p></body></html>"));
    writeBytes(dir.filePath(QStringLiteral("empty")), QByteArray());
    writeBytes(dir.filePath(QStringLiteral("data")), QByteArray("\x00\x01\x02\x7f\x00\xff", 6).repeated(20));
    QStringList downloaded;
    Emb->OnFileDownload = [&](TCustomHostedBrowser *, const QUrl &url, IInterface *, std::uint32_t, std::uint32_t,
                              IInterface *, const QString &, const QString &, std::uint32_t, HRESULT &Rezult) {
        downloaded << url.fileName();
        Rezult = S_OK;
    };
    load(QStringLiteral("<body><script>var shown = {};"
                        "for (const name of ['notes', 'page', 'empty', 'picture', 'data']) {"
                        " var f = document.createElement('iframe');"
                        " f.onload = e => { var d = e.target.contentDocument; if (!d || d.URL == 'about:blank') return;"
                        "  shown[name] = d.contentType + ' ' + d.body.innerText.trim();"
                        "  document.title = JSON.stringify(shown); };"
                        " f.src = name; document.body.appendChild(f); }</script>"));
    ASSERT_TRUE(waitUntil([&] { return Emb->Document()->title().count(u':') == 4 && !downloaded.isEmpty(); }))
        << Emb->Document()->title().toStdString() << ' ' << downloaded.join(u'|').toStdString();
    const QJsonObject shown = QJsonDocument::fromJson(Emb->Document()->title().toUtf8()).object();
    EXPECT_EQ(shown.value(QLatin1String("notes")).toString(), QStringLiteral("text/plain Заметки к статье"));
    EXPECT_EQ(shown.value(QLatin1String("page")).toString(),
              QStringLiteral("text/plain <html><body><p id=t>страница</p></body></html>"));
    EXPECT_EQ(shown.value(QLatin1String("empty")).toString(), QStringLiteral("text/plain "));
    EXPECT_EQ(shown.value(QLatin1String("picture")).toString(), QStringLiteral("image/png "));
    EXPECT_EQ(downloaded, QStringList{QStringLiteral("data")});
}

// With the host's check of access to the local machine, a written page
// reaches no local file, as no other local content does.
TEST_P(WrittenPageFiles, WithTheLocalMachineCheckAWrittenPageReachesNoLocalFile)
{
    Emb->OnGetHostInfo = [](TCustomHostedBrowser *, DOCHOSTUIINFO &info) {
        info.dwFlags |= DOCHOSTUIFLAG_LOCAL_MACHINE_ACCESS_CHECK;
    };
    loadPage();
    ASSERT_TRUE(waitUntil([&] { return Emb->Document()->title().contains(u'|'); })) << Emb->Document()->title().toStdString();
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("refused|refused"));
    EXPECT_EQ(pictureWidth(), 0);
    EXPECT_NE(frameTitle(), QStringLiteral("Frame"));
}
