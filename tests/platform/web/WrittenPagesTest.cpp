// Pages written as text over the real engine, as the history comes back to
// them: whatever their own scripts do to their address, however long they
// are, and however often the user steps back and forth.

#include "EngineTestSupport.h"
#include "HeldHttpServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QBuffer>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vocab;
using namespace vocab::test;

namespace {

class WrittenPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser.resize(600, 400);
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
        browser.OnBeforeNavigate2 = [this](THB *, const QString &url, int, const QString &, const QByteArray &,
                                           const QString &, bool &) { events << QStringLiteral("before ") + url; };
        browser.OnNavigateComplete2 = [this](THB *, const QString &url) { events << QStringLiteral("navigated ") + url; };
        browser.OnDocumentComplete = [this](THB *, const QString &url) { events << QStringLiteral("complete ") + url; };
        loadBlank(browser);
    }

    PageWriter &writer() { return engineOf(browser).writer(); }
    QString base() { return writer().baseUrl().toString(); }

    // Writes a page and waits for it; how long it took to land.
    qint64 write(const QString &html)
    {
        QElapsedTimer timer;
        timer.start();
        writePage(browser, html);
        EXPECT_TRUE(writer().waitUntilWritten());
        return timer.elapsed();
    }

    // Steps back or forward and waits for the page the step comes to.
    bool step(void (THB::*go)())
    {
        events.clear();
        (browser.*go)();
        return waitUntil([&] { return !browser.Busy() && events.filter(QStringLiteral("complete ")).size() == 1; });
    }

    QString textOf(const QString &id)
    {
        const auto element = dynamic_cast<IHTMLDocument3 *>(browser.Document())->getElementById(id);
        return element ? element->innerText() : QStringLiteral("(none)");
    }

    THB browser;
    QStringList events;
};

QString page(const QString &name, const QString &body = {})
{
    return QStringLiteral("<html><head><meta charset=utf-8><title>%1</title></head><body><p id=name>%1</p>%2</body></html>")
        .arg(name, body);
}

// A page of about `bytes` of UTF-8 text, laid out as little as may be: laying
// out more only keeps a busy machine from answering in time.
QString longPage(const QString &name, qsizetype bytes)
{
    const QString line = QStringLiteral("<p>Строка длинной статьи, одна из многих</p>");
    return page(name, QStringLiteral("<div hidden>") + line.repeated(bytes / line.toUtf8().size()) + QStringLiteral("</div>"));
}

} // namespace

// A page whose own script gives its address a fragment, or replaces it in
// the history, lands as any other, whichever way it goes: the next read and
// the next page need not wait, and the host hears of the page once when
// the user comes back.
TEST_F(WrittenPages, APageWhoseScriptMovesItsAddressLandsAtOnce)
{
    struct Case {
        const char *what;
        const char *script;
        const char *fragment;
    };
    const Case cases[] = {
        {"a fragment set while the page runs", "<script>location.hash = 'top';</script>", "top"},
        {"a fragment set on load", "<script>addEventListener('load', () => { location.hash = 'top'; });</script>", "top"},
        {"the address replaced on load",
         "<script>addEventListener('load', () => history.replaceState(null, '', '#x'));</script>", "x"},
        {"the address replaced while the page runs", "<script>history.replaceState(null, '', '#y');</script>", "y"},
        {"the address replaced by its own path on load",
         "<script>addEventListener('load', () => history.replaceState(null, '', location.pathname + '#z'));</script>", "z"},
    };
    for (const bool fromMemory : {false, true}) {
        writer().setInlineLimit(fromMemory ? 0 : PageWriter::InlineLimitBytes);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (fromMemory ? ", from memory" : ", inline"));
            events.clear();
            const qint64 landedMs = write(page(QStringLiteral("Сценарий"), QString::fromUtf8(c.script)));
            EXPECT_LT(landedMs, PageWriter::LandingLimitMs / 2) << "the page did not count as landed";
            EXPECT_TRUE(writer().landed());
            QElapsedTimer read;
            read.start();
            EXPECT_EQ(browser.Document()->title(), QStringLiteral("Сценарий"));
            EXPECT_LT(read.elapsed(), PageWriter::LandingLimitMs / 2) << "the read waited";
            const QString shown = base() + u'#' + QLatin1String(c.fragment);
            EXPECT_TRUE(waitUntil([&] { return browser.LocationURL() == shown; })) << browser.LocationURL().toStdString();
            EXPECT_EQ(browser.Document()->url(), shown);
            EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();

            EXPECT_LT(write(page(QStringLiteral("Следующая"))), PageWriter::LandingLimitMs / 2);
            EXPECT_EQ(browser.Document()->title(), QStringLiteral("Следующая"));

            ASSERT_TRUE(step(&THB::GoBack)) << events.join(u'|').toStdString();
            EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Сценарий"));
            // The address the page had in the history, at the base address.
            const QStringList before = events.filter(QStringLiteral("before "));
            ASSERT_EQ(before.size(), 1) << events.join(u'|').toStdString();
            EXPECT_TRUE(before.first().startsWith(QStringLiteral("before ") + base())) << before.first().toStdString();
            EXPECT_FALSE(before.first().contains(QLatin1String("vocab-page"))) << before.first().toStdString();
            EXPECT_EQ(events.filter(QStringLiteral("complete ")).size(), 1) << events.join(u'|').toStdString();
            EXPECT_TRUE(waitUntil([&] { return browser.LocationURL() == shown; })) << browser.LocationURL().toStdString();
        }
    }
}

// A page whose picture does not come (a file on a share that hangs, here a
// pipe nobody writes to yet) is written as soon as it is in its document:
// it is read at once, the next page takes its place at once, and nothing
// counts as failed. The host hears of the page's load as ever, once, when
// the picture has come and the engine ends it.
TEST_F(WrittenPages, APageIsWrittenOnceInItsDocumentWhateverItsPicturesDo)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("slow.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    // The engine's reads of the pipe wait until something opens it to
    // write; they end, with nothing read, once that has closed it again. A
    // read begun after that waits again.
    const auto feed = [&picture] {
        const int fd = ::open(QFile::encodeName(picture).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    };
    const auto lastFeed = qScopeGuard(feed);
    const QString folderUrl = QUrl::fromLocalFile(folder.path() + u'/').toString();
    engineOf(browser).SetDocumentBaseUrl(QUrl(folderUrl));
    const QString slow = page(QStringLiteral("Медленная"), QStringLiteral("<img src=slow.png>"));

    for (const bool fromMemory : {false, true}) {
        SCOPED_TRACE(fromMemory ? "from memory" : "inline");
        writer().setInlineLimit(fromMemory ? 0 : PageWriter::InlineLimitBytes);
        events.clear();
        EXPECT_LT(write(slow), PageWriter::LandingLimitMs / 2);
        EXPECT_TRUE(writer().landed());
        QElapsedTimer read;
        read.start();
        EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Медленная"));
        EXPECT_LT(read.elapsed(), PageWriter::LandingLimitMs / 2) << "the read waited for the picture";
        EXPECT_LT(write(page(QStringLiteral("Следующая"))), PageWriter::LandingLimitMs / 2);
        EXPECT_TRUE(writer().landed());
        EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Следующая"));
        EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();

        // Back to the page: its picture is asked for again and holds its load.
        events.clear();
        browser.GoBack();
        ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("navigated ") + folderUrl); }))
            << events.join(u'|').toStdString();
        ASSERT_TRUE(waitUntil([&] { return textOf(QStringLiteral("name")) == QStringLiteral("Медленная"); }));
        EXPECT_TRUE(events.filter(QStringLiteral("complete ")).isEmpty()) << events.join(u'|').toStdString();
        EXPECT_TRUE(browser.Busy());
        ASSERT_TRUE(waitUntil([&] {
            feed();
            return !browser.Busy();
        })) << events.join(u'|').toStdString();
        EXPECT_EQ(events.filter(QStringLiteral("complete ")), QStringList{QStringLiteral("complete ") + folderUrl});
        // Nothing more of it comes with the next page.
        events.clear();
        write(page(QStringLiteral("Третья")));
        EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
    }
}

// The user goes back and forth between a long article and a short one many
// times, then from the long one to another long one, and back: each step
// shows its own page with the host's usual events.
TEST_F(WrittenPages, BackAndForwardShowEveryPageTheyReach)
{
    constexpr qsizetype Long = 2 * 1024 * 1024;
    write(longPage(QStringLiteral("Длинная"), Long));
    write(page(QStringLiteral("Короткая")));
    for (int trip = 0; trip < 56; ++trip) {
        SCOPED_TRACE(trip);
        ASSERT_TRUE(step(&THB::GoBack)) << events.join(u'|').toStdString();
        ASSERT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Длинная"));
        ASSERT_TRUE(step(&THB::GoForward)) << events.join(u'|').toStdString();
        ASSERT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Короткая"));
    }
    ASSERT_TRUE(step(&THB::GoBack));
    write(longPage(QStringLiteral("Другая длинная"), Long));
    EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Другая длинная"));

    ASSERT_TRUE(step(&THB::GoBack)) << events.join(u'|').toStdString();
    EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Длинная"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("before ") + base(), QStringLiteral("navigated ") + base(),
                                   QStringLiteral("complete ") + base()}));
    // The short page went from the history with the other long one, and
    // only the two long ones are held.
    EXPECT_EQ(engineOf(browser).page()->history()->count(), 3);
    EXPECT_EQ(writer().heldPages().count(), 2);
}

// What is held for the history stays within its bound: the oldest pages go
// first, and a step back to one of them fails as a load fails, with the
// engine's page that says so, never an empty page passed off as the page
// the user came back to.
TEST_F(WrittenPages, PagesPastTheBoundAreLetGoOfOldestFirst)
{
    constexpr qsizetype Long = 1024 * 1024;
    writer().heldPages().setLimit(Long * 5 / 2);
    const QStringList names{QStringLiteral("Д1"), QStringLiteral("К1"), QStringLiteral("Д2"), QStringLiteral("К2"),
                            QStringLiteral("Д3")};
    for (const QString &name : names) {
        write(name.startsWith(u'Д') ? longPage(name, Long) : page(name));
        EXPECT_LE(writer().heldPages().bytes(), writer().heldPages().limit());
    }

    struct Step {
        void (THB::*go)();
        const char *name; // shown, or null: let go of
    };
    const Step steps[] = {
        {&THB::GoBack, "К2"}, {&THB::GoBack, "Д2"}, {&THB::GoBack, "К1"}, {&THB::GoBack, nullptr},
        {&THB::GoForward, "К1"}, {&THB::GoForward, "Д2"}, {&THB::GoForward, "К2"}, {&THB::GoForward, "Д3"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name ? s.name : "let go of");
        ASSERT_TRUE(step(s.go)) << events.join(u'|').toStdString();
        if (s.name) {
            EXPECT_EQ(textOf(QStringLiteral("name")), QString::fromUtf8(s.name));
            EXPECT_EQ(events.filter(QStringLiteral("complete ")), QStringList{QStringLiteral("complete ") + base()});
        } else {
            EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("(none)"));
            EXPECT_FALSE(browser.Document()->body()->innerText().trimmed().isEmpty()) << "an empty page";
        }
        EXPECT_LE(writer().heldPages().bytes(), writer().heldPages().limit());
    }
}

// A page written where the user had stepped back takes the place of the
// pages ahead in the history: only then does the bound let go of pages, so
// those the history still reaches behind stay while they fit.
TEST_F(WrittenPages, ThePagesAheadThatANewPageReplacesAreLetGoOfBeforeThoseBehind)
{
    constexpr qsizetype Long = 400 * 1024;
    writer().heldPages().setLimit(1000 * 1024);
    write(longPage(QStringLiteral("Д1"), Long));
    write(page(QStringLiteral("К")));
    write(longPage(QStringLiteral("Д2"), Long));
    ASSERT_TRUE(step(&THB::GoBack));
    write(longPage(QStringLiteral("Д3"), Long));
    ASSERT_TRUE(step(&THB::GoBack));
    EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("К"));
    ASSERT_TRUE(step(&THB::GoBack)) << events.join(u'|').toStdString();
    EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Д1"));
    EXPECT_LE(writer().heldPages().bytes(), writer().heldPages().limit());
}

// A link clicked in a page that is shown but still loading a picture is
// followed at once, and once: the page, written already, is not started
// again.
TEST_F(WrittenPages, ALinkClickedWhileThePictureLoadsIsFollowedOnceAndThePageStays)
{
    HeldHttpServer server;
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target.htm"));
    writeBytes(target, page(QStringLiteral("Цель")).toUtf8());
    const QString targetUrl = QUrl::fromLocalFile(target).toString();
    QWebEnginePage *engine = engineOf(browser).page();
    // A page of the program's is local content, which reaches the network
    // only where allowed; the picture comes from the test's own server.
    engine->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    const int entriesBefore = engine->history()->count();
    // The page tells of the click it takes in by its title.
    const QString clicked = QStringLiteral("Нажата");
    writePage(browser, page(QStringLiteral("Ссылка"),
                            QStringLiteral("<a id=link href=\"%1\" style=\"display:block;height:300px\">Ссылка</a>"
                                           "<img src=\"%2\"><script>addEventListener('click', () => {"
                                           " document.title = '%3'; }, true);</script>")
                                .arg(targetUrl, server.url(QStringLiteral("/picture.png")).toString(), clicked)));
    ASSERT_TRUE(waitUntil([&] { return server.asked("/picture.png"); }));
    ASSERT_TRUE(writer().waitUntilWritten()) << "the page waited for its picture";
    // Drawn: the engine drops a click that reaches a page before that.
    ASSERT_TRUE(waitUntil([&] {
        return runScriptAndWait(engine, QStringLiteral("performance.getEntriesByName('first-contentful-paint').length > 0"), 5000)
            .toBool();
    }));
    events.clear();
    QStringList titles;
    QObject::connect(engine, &QWebEnginePage::titleChanged, &browser, [&](const QString &title) { titles << title; });
    QTest::mouseClick(engineOf(browser).DocumentWindow(), Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(waitUntil([&] { return !browser.Busy() && events.contains(QStringLiteral("complete ") + targetUrl); }))
        << events.join(u'|').toStdString();
    EXPECT_TRUE(titles.contains(clicked)) << titles.join(u'|').toStdString();
    EXPECT_EQ(events.filter(QStringLiteral("before ")), QStringList{QStringLiteral("before ") + targetUrl});

    // The picture the page gave up comes late, to nobody.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    picture.save(&buffer, "PNG");
    server.release("/picture.png", png, "image/png");
    EXPECT_FALSE(server.asked("/picture.png")) << "the page was started again";
    EXPECT_EQ(engine->history()->count(), entriesBefore + 2) << "the page and the link's target, once each";
    EXPECT_EQ(browser.Document()->title(), QStringLiteral("Цель"));
}

// Loading stopped once a page is in its document, by the user or by the
// page's own script, leaves the page written, with its one history entry.
TEST_F(WrittenPages, AStopLeavesAPageInItsDocumentWritten)
{
    HeldHttpServer server;
    QWebEnginePage *engine = engineOf(browser).page();
    engine->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    const int entriesBefore = engine->history()->count();
    writePage(browser, page(QStringLiteral("Остановлена"),
                            QStringLiteral("<img src=\"%1\">").arg(server.url(QStringLiteral("/picture.png")).toString())));
    ASSERT_TRUE(waitUntil([&] { return server.asked("/picture.png"); }));
    ASSERT_TRUE(waitUntil([&] {
        return runScriptAndWait(engine, QStringLiteral("document.getElementById('name') != null"), 5000).toBool();
    }));
    QElapsedTimer stopped;
    stopped.start();
    browser.Stop();
    ASSERT_TRUE(waitUntil([&] { return !browser.Busy(); }));
    EXPECT_LT(stopped.elapsed(), PageWriter::LandingLimitMs / 2);
    EXPECT_TRUE(writer().landed());
    EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Остановлена"));
    EXPECT_EQ(engine->history()->count(), entriesBefore + 1);

    EXPECT_LT(write(page(QStringLiteral("Сама"), QStringLiteral("<script>window.stop();</script><p>после</p>"))),
              PageWriter::LandingLimitMs / 2);
    EXPECT_TRUE(writer().landed());
    EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Сама"));
}

// A link made from a written page's own address (a query of its own, an
// empty link) goes where it would from the base address, the host hearing
// of that place alone, whichever way the page went; a fragment of the page
// stays in it.
TEST_F(WrittenPages, LinksMadeFromThePagesAddressGoWhereTheBaseAddressSays)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath(QStringLiteral("index.htm")), page(QStringLiteral("Основа")).toUtf8());
    const QUrl base = QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.htm")));
    engineOf(browser).SetDocumentBaseUrl(base);
    QStringList titles;
    browser.OnTitleChange = [&](THB *, const QString &text) { titles << text; };
    struct Case {
        const char *href;
        QString reached;
    };
    const Case cases[] = {
        {"?x=1", base.toString() + QStringLiteral("?x=1")},
        {"", base.toString()},
    };
    for (const bool fromMemory : {false, true}) {
        writer().setInlineLimit(fromMemory ? 0 : PageWriter::InlineLimitBytes);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << '"' << c.href << '"' << (fromMemory ? ", from memory" : ", inline"));
            write(page(QStringLiteral("Ссылки"), QStringLiteral("<a id=part href=\"#part\">часть</a><a id=link href=\"%1\">ссылка</a>"
                                                               "<p id=part>часть</p>")
                                                    .arg(QString::fromUtf8(c.href))));
            events.clear();
            runScriptAndWait(engineOf(browser).page(), QStringLiteral("document.getElementById('part').click(); true"), 5000);
            ASSERT_TRUE(waitUntil([&] { return browser.LocationURL() == base.toString() + QStringLiteral("#part"); }))
                << browser.LocationURL().toStdString();
            EXPECT_EQ(textOf(QStringLiteral("link")), QStringLiteral("ссылка")) << "the page stays";
            events.clear();
            runScriptAndWait(engineOf(browser).page(), QStringLiteral("document.getElementById('link').click(); true"), 5000);
            ASSERT_TRUE(waitUntil([&] { return !browser.Busy() && events.contains(QStringLiteral("complete ") + c.reached); }))
                << events.join(u'|').toStdString();
            EXPECT_EQ(events.filter(QStringLiteral("before ")), QStringList{QStringLiteral("before ") + c.reached});
            EXPECT_EQ(browser.Document()->title(), QStringLiteral("Основа"));
        }
    }
    for (const QString &title : titles)
        EXPECT_FALSE(title.contains(QLatin1String("vocab-page"))) << title.toStdString();
}

// A page written before the base address changed stands at its own base
// still when the user comes back to it.
TEST_F(WrittenPages, APageStaysAtTheBaseItWasWrittenAt)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QString firstBase = QUrl::fromLocalFile(first.path() + u'/').toString();
    engineOf(browser).SetDocumentBaseUrl(QUrl(firstBase));
    write(page(QStringLiteral("Первая")));
    engineOf(browser).SetDocumentBaseUrl(QUrl::fromLocalFile(second.path() + u'/'));
    write(page(QStringLiteral("Вторая")));
    ASSERT_TRUE(step(&THB::GoBack)) << events.join(u'|').toStdString();
    EXPECT_EQ(textOf(QStringLiteral("name")), QStringLiteral("Первая"));
    // The step to a page that went inline tells of its text alone, which
    // names no base: the host hears of it before at the base of now.
    ASSERT_EQ(events.size(), 3) << events.join(u'|').toStdString();
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("before file:///"))) << events[0].toStdString();
    EXPECT_FALSE(events[0].contains(QLatin1String("vocab-page"))) << events[0].toStdString();
    EXPECT_EQ(events.mid(1), (QStringList{QStringLiteral("navigated ") + firstBase, QStringLiteral("complete ") + firstBase}));
    EXPECT_EQ(browser.LocationURL(), firstBase);
}
