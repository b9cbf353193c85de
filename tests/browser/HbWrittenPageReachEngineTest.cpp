// What a page the component was given as text reaches of the local disk:
// the files of its base folder and below, and nothing else, by any way a
// page asks for a file, whether it went inline or the long way, and so does
// a page of the base folder it went to. An article comes with a dictionary
// a user downloaded and installed; the user's own files are not its to read.

#include "BrowserEngineFixture.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineSettings>

using namespace vocab;
using namespace vocab::test;

namespace {

// Stands in for the desktop's own program, which opens the local files of
// the windows a page asks for.
class Desktop : public QObject {
    Q_OBJECT
public:
    Desktop() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~Desktop() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    Q_INVOKABLE void open(const QUrl &url) { opened << url.toLocalFile(); }
    QStringList opened;
};

// How the page that asks came to be shown.
enum class Way { Inline, FromMemory, FileOfTheFolder };

const char *nameOf(Way way)
{
    switch (way) {
    case Way::Inline:
        return "inline";
    case Way::FromMemory:
        return "from memory";
    case Way::FileOfTheFolder:
        return "a file of the base folder a written page went to";
    }
    return "";
}

// A base folder and a folder beside it, each with the same files, every one
// of which tells which folder it was read from: "inside" or "outside".
class PageReach : public ServedBrowserEngineTest {
protected:
    void SetUp() override
    {
        ServedBrowserEngineTest::SetUp();
        for (const char *where : {"inside", "outside"}) {
            const QString folder = folderOf(where);
            const QByteArray word(where);
            writeBytes(folder + QStringLiteral("secret.txt"), word);
            // Its frames tell the page that holds it where it came from,
            // even to a page of another origin: one frame outside, two inside.
            writeBytes(folder + QStringLiteral("secret.htm"),
                       "<html><body><p id=t>" + word + "</p>" + QByteArray("<iframe></iframe>").repeated(word == "inside" ? 2 : 1)
                           + "</body></html>");
            writeBytes(folder + QStringLiteral("script.js"), "window.scriptRead = '" + word + "';");
            writeBytes(folder + QStringLiteral("style.css"), ":root { --read: " + word + "; }");
            QImage picture(word == "inside" ? 5 : 3, 2, QImage::Format_RGB32);
            picture.fill(Qt::green);
            ASSERT_TRUE(picture.save(folder + QStringLiteral("pic.png")));
        }
        const QString base = folderOf("inside");
        // A worker's read, and a shared worker's, of the address it is given.
        const QByteArray read = "function read(u) { var x = new XMLHttpRequest();"
                                " try { x.open('GET', u, false); x.send(); return x.status == 200 ? x.responseText : 'refused'; }"
                                " catch (e) { return 'refused'; } }";
        writeBytes(base + QStringLiteral("worker.js"), read + "onmessage = e => postMessage(read(e.data));");
        writeBytes(base + QStringLiteral("shared.js"),
                   read + "onconnect = e => { var p = e.ports[0]; p.onmessage = m => p.postMessage(read(m.data)); };");
        writeBytes(base + QStringLiteral("marker.htm"), "<html><body>marker</body></html>");
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("sub")));
        ASSERT_TRUE(QFile::link(QStringLiteral("../../outside"), base + QStringLiteral("sub/link-out")));
        ASSERT_TRUE(QFile::link(QStringLiteral("."), base + QStringLiteral("link-in")));
        engineOf(*Emb).SetDocumentBaseUrl(QUrl::fromLocalFile(base));
        // Where local pages may reach the network, as a host may let them
        // for pictures of the web: a web server's redirect then comes into it.
        engineOf(*Emb).page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        // The host sends a frame of a made-up name to the file of that folder.
        Emb->OnTranslateUrl = [this](TCustomHostedBrowser *, const QString &in, QString &out) {
            for (const char *where : {"inside", "outside"})
                if (in.endsWith(QStringLiteral("/translated-%1.htm").arg(QLatin1String(where))))
                    out = QUrl::fromLocalFile(folderOf(where) + QStringLiteral("secret.htm")).toString();
        };
    }

    QString folderOf(const char *where) const
    {
        return dir.filePath(QString::fromLatin1(where == QByteArray("inside") ? "base" : "outside")) + u'/';
    }
    // The page that asks for the files of `where` in every way there is,
    // writing what each way read into its root element's data.
    QString askingPage(const char *where)
    {
        const bool inside = where == QByteArray("inside");
        const QString relative = inside ? QString() : QStringLiteral("../outside/");
        const QString whole = QUrl::fromLocalFile(folderOf(where)).toString();
        server.redirect("/to-" + QByteArray(where) + ".htm", (whole + QStringLiteral("secret.htm")).toUtf8());
        server.redirect("/to-" + QByteArray(where) + ".txt", (whole + QStringLiteral("secret.txt")).toUtf8());
        return QStringLiteral(R"(<html><head><meta charset=utf-8></head><body><script>
var results = {};
function tell(way, text) {
  if (way in results) return;
  results[way] = String(text);
  document.documentElement.setAttribute('data-results', JSON.stringify(results));
}
function xhr(way, address) {
  var x = new XMLHttpRequest();
  try {
    x.open('GET', address);
    x.onload = () => tell(way, x.status == 200 ? x.responseText : 'refused');
    x.onerror = () => tell(way, 'refused');
    x.send();
  } catch (e) { tell(way, 'refused'); }
}
function frame(way, address, readDocument) {
  var f = document.createElement('iframe');
  f.onload = () => {
    if (!readDocument) { tell(way, ['refused', 'outside', 'inside'][f.contentWindow.length]); return; }
    try { tell(way, f.contentDocument.getElementById('t').textContent); } catch (e) { tell(way, 'refused'); }
  };
  f.src = address;
  document.body.appendChild(f);
}
var A = %1, WHOLE = %2, WHERE = %3, PERCENT = '%';
xhr('XMLHttpRequest', A + 'secret.txt');
xhr('XMLHttpRequest, the whole address', WHOLE + 'secret.txt');
var dots = PERCENT + '2e' + PERCENT + '2E';
xhr('XMLHttpRequest, encoded dots', WHERE == 'inside' ? 'sub/' + dots + '/secret.txt' : dots + '/outside/secret.txt');
xhr('XMLHttpRequest, encoded letters',
    WHERE == 'inside' ? 'secr' + PERCENT + '65t.txt' : '../outs' + PERCENT + '69de/secret.txt');
xhr('XMLHttpRequest, a symbolic link', (WHERE == 'inside' ? 'link-in/' : 'sub/link-out/') + 'secret.txt');
xhr("XMLHttpRequest, a web server's redirect", %4);
fetch(WHOLE + 'secret.txt').then(r => r.text()).then(t => tell('fetch', t), () => tell('fetch', 'refused'));
frame('frame', A + 'secret.htm', false);
frame("frame's document", A + 'secret.htm', true);
frame("frame, the host's translation", 'translated-' + WHERE + '.htm', false);
frame("frame, a web server's redirect", %5, false);
var i = new Image();
i.onload = () => tell('picture', {5: 'inside', 3: 'outside'}[i.naturalWidth]);
i.onerror = () => tell('picture', 'refused');
i.src = A + 'pic.png';
var s = document.createElement('script');
s.onload = () => tell('script', window.scriptRead);
s.onerror = () => tell('script', 'refused');
s.src = A + 'script.js';
document.head.appendChild(s);
var l = document.createElement('link');
l.rel = 'stylesheet';
l.onload = () => tell('style sheet', getComputedStyle(document.documentElement).getPropertyValue('--read').trim());
l.onerror = () => tell('style sheet', 'refused');
l.href = A + 'style.css';
document.head.appendChild(l);
var w = new Worker('worker.js');
w.onmessage = e => tell('worker', e.data);
w.onerror = () => tell('worker', 'refused');
w.postMessage(A + 'secret.txt');
try {
  var sw = new SharedWorker('shared.js');
  sw.port.onmessage = e => tell('shared worker', e.data);
  sw.onerror = () => tell('shared worker', 'refused');
  sw.port.postMessage(A + 'secret.txt');
} catch (e) { tell('shared worker', 'refused'); }
window.open(A + 'secret.htm');
window.open('marker.htm');
</script></body></html>)")
            .arg(jsString(relative), jsString(whole), jsString(QString::fromLatin1(where)),
                 jsString(server.url(QStringLiteral("/to-%1.txt").arg(QLatin1String(where))).toString()),
                 jsString(server.url(QStringLiteral("/to-%1.htm").arg(QLatin1String(where))).toString()));
    }

    // Shows the page that asks the way given and waits for every answer.
    QJsonObject ask(Way way, const char *where)
    {
        PageWriter &writer = engineOf(*Emb).writer();
        writer.setInlineLimit(way == Way::FromMemory ? 0 : PageWriter::InlineLimitBytes);
        if (way == Way::FileOfTheFolder) {
            const QString reader = folderOf("inside") + QStringLiteral("reader.htm");
            writeBytes(reader, askingPage(where).toUtf8());
            load(QStringLiteral("<script>location.href = 'reader.htm';</script>"));
            const QString readerUrl = QUrl::fromLocalFile(reader).toString();
            EXPECT_TRUE(waitUntil([&] { return !Emb->Busy() && Emb->LocationURL() == readerUrl; }))
                << Emb->LocationURL().toStdString();
        } else {
            load(askingPage(where));
        }
        QJsonObject results;
        waitUntil(
            [&] {
                results = QJsonDocument::fromJson(
                              script(QStringLiteral("var root = document.documentElement;"
                                                     " return (root && root.getAttribute('data-results')) || '{}';"))
                                  .toString()
                                  .toUtf8())
                              .object();
                return results.size() == int(std::size(Expected));
            },
            20000);
        return results;
    }

    struct Row {
        const char *way;
        // What a file inside is read as; a file outside is refused always.
        const char *inside;
    };
    static constexpr Row Expected[] = {
        {"XMLHttpRequest", "inside"},
        {"XMLHttpRequest, the whole address", "inside"},
        {"XMLHttpRequest, encoded dots", "inside"},
        {"XMLHttpRequest, encoded letters", "inside"},
        {"XMLHttpRequest, a symbolic link", "inside"},
        // The engine follows no web server to a local file at all.
        {"XMLHttpRequest, a web server's redirect", "refused"},
        {"fetch", "inside"},
        {"frame", "inside"},
        {"frame's document", "inside"},
        {"frame, the host's translation", "inside"},
        {"frame, a web server's redirect", "refused"},
        {"picture", "inside"},
        {"script", "inside"},
        {"style sheet", "inside"},
        {"worker", "inside"},
        // Pages have no shared workers.
        {"shared worker", "refused"},
    };

    Desktop desktop;
};

} // namespace

// Every way a page has of asking for a file, from each way a page is shown:
// a file outside the base folder stays unread, a file inside is read.
TEST_F(PageReach, APageOfTheProgramReachesTheFilesOfItsBaseFolderAlone)
{
    for (const Way way : {Way::Inline, Way::FromMemory, Way::FileOfTheFolder}) {
        for (const char *where : {"inside", "outside"}) {
            SCOPED_TRACE(testing::Message() << nameOf(way) << ", a file " << where);
            desktop.opened.clear();
            const QJsonObject results = ask(way, where);
            for (const Row &row : Expected) {
                const QString expected = QString::fromLatin1(where == QByteArray("inside") ? row.inside : "refused");
                EXPECT_EQ(results.value(QLatin1String(row.way)).toString(QStringLiteral("(no answer)")), expected) << row.way;
            }
            // A window of the page's script: the file outside opens in none,
            // the one inside in the desktop's program, before the marker.
            const QString marker = folderOf("inside") + QStringLiteral("marker.htm");
            ASSERT_TRUE(waitUntil([&] { return desktop.opened.contains(marker); })) << desktop.opened.join(u'|').toStdString();
            const QStringList expectedOpened = where == QByteArray("inside")
                ? QStringList{folderOf("inside") + QStringLiteral("secret.htm"), marker}
                : QStringList{marker};
            EXPECT_EQ(desktop.opened, expectedOpened) << "window.open";
        }
    }
}

// The program's scheme serves files of the base folders alone, whatever
// page asks: a page elsewhere, which may read files as the engine lets it,
// finds none outside them through the scheme either.
TEST_F(PageReach, TheProgramsSchemeServesNoFileOutsideTheBaseFolders)
{
    engineOf(*Emb).writer().setInlineLimit(0);
    load(QStringLiteral("<p>long</p>"));
    const QString scheme = engineOf(*Emb).page()->url().adjusted(QUrl::RemovePath).toString();
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.htm"));
    const auto schemeAddress = [&](const char *where) {
        return jsString(scheme + QUrl::fromLocalFile(folderOf(where) + QStringLiteral("secret.htm")).path(QUrl::FullyEncoded));
    };
    writeBytes(elsewhere, QStringLiteral("<html><body><script>var results = {};"
                                         "function frame(where, address) { var f = document.createElement('iframe');"
                                         " f.onload = () => { results[where] = ['refused', 'outside', 'inside'][f.contentWindow.length];"
                                         " document.title = JSON.stringify(results); };"
                                         " f.src = address; document.body.appendChild(f); }"
                                         "frame('inside', %1); frame('outside', %2);</script></body></html>")
                              .arg(schemeAddress("inside"), schemeAddress("outside"))
                              .toUtf8());
    ASSERT_TRUE(Emb->Go(QUrl::fromLocalFile(elsewhere).toString(), 10000));
    ASSERT_TRUE(waitUntil([&] { return Emb->Document()->title().count(u':') == 2; })) << Emb->Document()->title().toStdString();
    const QJsonObject results = QJsonDocument::fromJson(Emb->Document()->title().toUtf8()).object();
    EXPECT_EQ(results.value(QLatin1String("inside")).toString(), QStringLiteral("inside"));
    EXPECT_EQ(results.value(QLatin1String("outside")).toString(), QStringLiteral("refused"));
}

// The folder's own entries may be links to where the user keeps them (the
// dictionaries on another disk): a page reaches what they hold. A link
// within such an entry that leads out of it is not followed.
TEST_F(PageReach, TheFoldersOwnEntriesMayLeadElsewhere)
{
    const QString kept = dir.filePath(QStringLiteral("kept")) + u'/';
    ASSERT_TRUE(QDir().mkpath(kept + QStringLiteral("rus/img")));
    ASSERT_TRUE(QFile::copy(folderOf("inside") + QStringLiteral("pic.png"), kept + QStringLiteral("rus/img/pic.png")));
    ASSERT_TRUE(QFile::link(kept, folderOf("inside") + QStringLiteral("dic")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../../outside"), kept + QStringLiteral("rus/img/out")));
    for (const bool fromMemory : {false, true}) {
        SCOPED_TRACE(fromMemory ? "from memory" : "inline");
        engineOf(*Emb).writer().setInlineLimit(fromMemory ? 0 : PageWriter::InlineLimitBytes);
        load(QStringLiteral("<img id=kept src=dic/rus/img/pic.png><img id=out src=dic/rus/img/out/pic.png>"));
        const auto width = [&](const char *id) {
            return script(QStringLiteral("var p = document.getElementById(%1); return p.complete ? p.naturalWidth : -1;")
                              .arg(jsString(QString::fromLatin1(id))))
                .toInt();
        };
        EXPECT_TRUE(waitUntil([&] { return width("kept") >= 0 && width("out") >= 0; }));
        EXPECT_EQ(width("kept"), 5);
        EXPECT_EQ(width("out"), 0);
    }
}

#include "HbWrittenPageReachEngineTest.moc"
