#include "PageWriter.h"

#include "EngineCallback.h"
#include "ScriptRunner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <thread>

namespace vocab {

namespace {

// The document is asked this often whether the page has come, for the
// case that the engine tells of no end of its load; a look costs the
// engine work of its own while it loads the page. Once the page is in its
// document, only its parsing is left to wait for, which takes moments.
constexpr int DocumentLookIntervalMs = 50;
constexpr int InDocumentLookIntervalMs = 10;
// A look the page has not answered in this long is made again.
constexpr int UnansweredLookMs = 500;

// With a host, every page of the scheme is of one origin, so that a page
// that follows another stays in the same render process.
constexpr char SchemeHost[] = "local";
const QString PageNamePrefix = QStringLiteral("vocab-page-");

// How the engine is given a page inline, and how it begins the address of
// such a page.
constexpr char InlineMimeType[] = "text/html;charset=UTF-8;base64";
constexpr char InlineAddressStart[] = "data:text/html;charset=UTF-8;base64,";

} // namespace

void registerPageScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(PageWriter::SchemeName.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local, as a file is: pages of the web cannot reach it, and its pages
    // load the pictures an article names by their file addresses.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

const QString PageWriter::SchemeName = QStringLiteral("vocab-page");

class PageWriter::Scheme : public QWebEngineUrlSchemeHandler {
public:
    explicit Scheme(PageWriter &writer) : m_writer(writer) {}
    void requestStarted(QWebEngineUrlRequestJob *job) override { m_writer.serve(job); }

private:
    PageWriter &m_writer;
};

PageWriter::PageWriter(QWebEnginePage *page) : QObject(page), m_page(page), m_scheme(std::make_unique<Scheme>(*this))
{
    page->profile()->installUrlSchemeHandler(SchemeName.toLatin1(), m_scheme.get());
    connect(page, &QWebEnginePage::loadingChanged, this, &PageWriter::handleLoadingChanged);
    connect(page, &QWebEnginePage::urlChanged, this, &PageWriter::handleUrlChanged);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &PageWriter::handleRenderProcessEnded);
    m_lookAgain.setInterval(DocumentLookIntervalMs);
    connect(&m_lookAgain, &QTimer::timeout, this, &PageWriter::lookAtDocument);
}

// The profile lets go of the scheme's handler as it goes.
PageWriter::~PageWriter() = default;

PageWriter *PageWriter::of(const QWebEnginePage *page)
{
    return page ? page->findChild<PageWriter *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

namespace {

// The folder of an address's path, with its trailing slash.
QString folderOf(const QUrl &url)
{
    QString folder = url.path(QUrl::FullyEncoded);
    folder.truncate(folder.lastIndexOf(u'/') + 1);
    return folder.startsWith(u'/') ? folder : u'/' + folder;
}

} // namespace

void PageWriter::setBaseUrl(const QUrl &url)
{
    m_baseUrl = url;
    m_bases.insert(folderOf(url), url);
}

const QUrl *PageWriter::baseOfFolder(const QUrl &url) const
{
    const auto it = m_bases.constFind(folderOf(url));
    if (it == m_bases.constEnd())
        return nullptr;
    if (!isOwnScheme(url) && (url.scheme() != it->scheme() || url.authority() != it->authority()))
        return nullptr;
    return &*it;
}

namespace {

// The local folder of a file address, with its trailing slash.
QString localFolderOf(const QUrl &url)
{
    const QString path = url.toLocalFile();
    return path.left(path.lastIndexOf(u'/') + 1);
}

// A path ends with its slash only where it names a folder as such.
QString asFolder(const QString &path)
{
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

// A path is in a folder (or is the folder itself).
bool isIn(const QString &path, const QString &folder)
{
    return !path.isEmpty() && !folder.isEmpty() && asFolder(path).startsWith(folder);
}

} // namespace

QString PageWriter::realPathOf(const QString &path) const
{
    if (const auto known = m_realPaths.constFind(path); known != m_realPaths.constEnd())
        return *known;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty())
        m_realPaths.insert(path, real);
    return real;
}

PageWriter::LocalPath PageWriter::localPathOf(const QString &path)
{
    const QString given = QDir::cleanPath(path);
    return {given, QFileInfo(given).canonicalFilePath()};
}

PageWriter::LocalPath PageWriter::folderOfBase(const QUrl &base) const
{
    if (!base.isLocalFile())
        return {};
    const QString given = asFolder(QDir::cleanPath(localFolderOf(base)));
    return {given, asFolder(realPathOf(given))};
}

// A file is in the folder where it really is. The folder's own entries
// (the dictionaries' folder, the configuration) may be links to where the
// user keeps them, on another disk; a link further in, which may have come
// with a dictionary, leads nowhere out of the entry it is in.
bool PageWriter::holds(const LocalPath &folder, const LocalPath &file) const
{
    if (folder.real.isEmpty() || file.real.isEmpty())
        return false;
    if (isIn(file.real, folder.real))
        return true;
    if (!isIn(file.given, folder.given) || asFolder(file.given) == folder.given)
        return false;
    const qsizetype entryEnd = file.given.indexOf(u'/', folder.given.size());
    const QString entry = realPathOf(entryEnd < 0 ? file.given : file.given.left(entryEnd));
    return isIn(file.real, asFolder(entry));
}

std::optional<PageWriter::LocalPath> PageWriter::folderReachedFrom(const QUrl &top) const
{
    if (isOwnScheme(top) || pageNamed(top)) {
        const QUrl *base = baseOfFolder(top);
        return folderOfBase(base ? *base : m_baseUrl);
    }
    if (!top.isLocalFile())
        return std::nullopt;
    // A file of a base folder, by its path as given or where it really is:
    // of the folders it is in, the outermost.
    const LocalPath page = localPathOf(top.toLocalFile());
    std::optional<LocalPath> reached;
    for (const QUrl &base : m_bases) {
        LocalPath folder = folderOfBase(base);
        if (folder.real.isEmpty() || !(isIn(page.given, folder.given) || holds(folder, page)))
            continue;
        if (!reached || folder.real.size() < reached->real.size())
            reached = std::move(folder);
    }
    return reached;
}

bool PageWriter::mayReach(const QUrl &top, const QUrl &target) const
{
    QUrl file = target;
    if (isOwnScheme(target)) {
        if (pageNamed(target))
            return true;
        file = shownUrl(target);
    }
    if (!file.isLocalFile())
        return true;
    const std::optional<LocalPath> folder = folderReachedFrom(top);
    return !folder || holds(*folder, localPathOf(file.toLocalFile()));
}

bool PageWriter::inABaseFolder(const LocalPath &file) const
{
    for (const QUrl &base : m_bases)
        if (holds(folderOfBase(base), file))
            return true;
    return false;
}

QUrl PageWriter::pageUrl(quint64 name, bool inScheme) const
{
    QUrl url;
    if (inScheme) {
        url.setScheme(SchemeName);
        url.setHost(QLatin1String(SchemeHost));
    } else {
        url = m_baseUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    }
    url.setPath(folderOf(m_baseUrl) + PageNamePrefix + QString::number(name), QUrl::StrictMode);
    return url;
}

bool PageWriter::isOwnScheme(const QUrl &url)
{
    return url.scheme() == SchemeName;
}

quint64 PageWriter::pageNamed(const QUrl &url) const
{
    const QString path = url.path();
    const QStringView last = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    if (!last.startsWith(PageNamePrefix))
        return 0;
    if ((isOwnScheme(url) && url.host() != QLatin1String(SchemeHost)) || !baseOfFolder(url))
        return 0;
    bool ok = false;
    const quint64 name = last.mid(PageNamePrefix.size()).toULongLong(&ok);
    return ok ? name : 0;
}

QUrl PageWriter::shownUrl(const QUrl &url) const
{
    if (url.scheme() == QLatin1String("data") && url.toString(QUrl::FullyEncoded).startsWith(QLatin1String(InlineAddressStart)))
        return m_baseUrl;
    if (pageNamed(url)) {
        // The base address itself, with whatever query and fragment the page
        // gave its address.
        QUrl shown = *baseOfFolder(url);
        if (url.hasQuery())
            shown.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
        shown.setFragment(url.hasFragment() ? url.fragment(QUrl::FullyEncoded) : QString(), QUrl::StrictMode);
        return shown;
    }
    if (!isOwnScheme(url))
        return url;
    // A reference of a page: the same path, query and fragment from the root
    // of the base address (or at another host, for a reference that named one).
    QUrl inside = url.adjusted(QUrl::RemoveScheme);
    if (url.host() == QLatin1String(SchemeHost))
        inside = inside.adjusted(QUrl::RemoveAuthority);
    const QUrl *base = baseOfFolder(url);
    return (base ? *base : m_baseUrl).resolved(inside);
}

bool PageWriter::standsElsewhere(const QUrl &url, const QUrl &current) const
{
    if (!pageNamed(url))
        return isOwnScheme(url);
    return !url.hasFragment() || url.adjusted(QUrl::RemoveFragment) != current.adjusted(QUrl::RemoveFragment);
}

// One address, the scheme's protocol or its origin, as shown; anything else
// as it is.
QString PageWriter::shownWord(const QString &word) const
{
    if (word == SchemeName + u':')
        return m_baseUrl.scheme() + u':';
    if (word == SchemeName + QLatin1String("://") + QLatin1String(SchemeHost)) {
        QString origin = m_baseUrl.scheme() + QLatin1String("://") + m_baseUrl.host(QUrl::FullyEncoded);
        if (m_baseUrl.port() != -1)
            origin += u':' + QString::number(m_baseUrl.port());
        return origin;
    }
    const QUrl url(word);
    return url.isValid() && (isOwnScheme(url) || pageNamed(url)) ? shownAddress(url) : word;
}

QString PageWriter::shownText(const QString &text) const
{
    // The scheme's name begins every page's name too.
    if (!text.contains(SchemeName))
        return text;
    const QString whole = shownWord(text);
    if (whole != text)
        return whole;
    // Addresses within the text, which ends them with a quote, a blank or a
    // bracket; a message may follow one with a stop, or a script's place in
    // it with its line and column.
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*:[^\\s\"'<>()\\[\\]{}`]+"));
    static const QRegularExpression tail(QStringLiteral("(?::\\d+)*[.,;:!?]*$"));
    QString out;
    qsizetype from = 0;
    for (auto matches = address.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch found = matches.next();
        const QString word = found.captured();
        out += QStringView(text).mid(from, found.capturedStart() - from);
        if (const QString shown = shownWord(word); shown != word) {
            out += shown;
        } else {
            const qsizetype end = word.size() - tail.match(word).capturedLength();
            out += shownWord(word.left(end));
            out += QStringView(word).mid(end);
        }
        from = found.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

void PageWriter::writePage(const QString &html)
{
    if (writing()) {
        m_queued = html;
        return;
    }
    // A navigation cannot begin inside the engine's decision about another:
    // the page begins as soon as that callback has returned.
    if (EngineCallbackScope::inside()) {
        m_stage = Stage::Deferred;
        m_queued = html;
        m_landed = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_stage != Stage::Deferred || !m_queued)
                    return;
                m_stage = Stage::Idle;
                start(*std::exchange(m_queued, std::nullopt));
            },
            Qt::QueuedConnection);
        return;
    }
    start(html);
}

// A page of `characters` is on its way from now: its limit, and the looks
// at the document that also watch the limit.
void PageWriter::beginLanding(qsizetype characters)
{
    m_since.start();
    m_lookAgain.setInterval(DocumentLookIntervalMs);
    m_looking.invalidate();
    m_landingLimitMs = LandingLimitMs + int(qMin<qsizetype>(characters / (512 * 1024), 50)) * LandingLimitMs;
    m_lookAgain.start();
}

void PageWriter::start(const QString &html)
{
    if (!m_page) {
        m_stage = Stage::Idle;
        m_landed = false;
        return;
    }
    m_landed = false;
    beginLanding(html.size());
    m_html = html.toUtf8();
    load(m_html, m_html.size() > m_inlineLimit);
}

void PageWriter::load(QByteArray html, bool inScheme)
{
    ++m_name;
    m_stage = Stage::Loading;
    m_inline = !inScheme;
    m_inDocument = false;
    if (m_inline) {
        m_page->setContent(html.toBase64(), QLatin1String(InlineMimeType), pageUrl(m_name, false));
        return;
    }
    m_held.put(m_name, std::move(html));
    // Not yet held to its bound: the entries ahead in the history, which this
    // page will take the place of, are still there.
    forgetUnreachablePages(false);
    m_page->load(pageUrl(m_name, true));
}

bool PageWriter::isOwnNavigation(const QUrl &url, QWebEnginePage::NavigationType type) const
{
    if (m_stage != Stage::Loading || type != QWebEnginePage::NavigationTypeTyped)
        return false;
    return m_inline ? url.scheme() == QLatin1String("data") : pageNamed(url) == m_name;
}

void PageWriter::stop()
{
    m_queued.reset();
    if (m_stage == Stage::Loading && m_inDocument)
        settle(true);
    else
        abandon();
}

void PageWriter::abandon()
{
    if (!writing() && !m_queued)
        return;
    m_queued.reset();
    settle(false);
}

// A page the engine has committed is the one shown: going again would only
// show it anew, lose its place and add an entry to the history.
void PageWriter::writeAgain()
{
    if (m_stage != Stage::Loading || m_inDocument)
        return;
    beginLanding(m_html.size());
    load(m_html, !m_inline);
}

void PageWriter::handleLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // Each load that ends may have changed what the history can reach.
    forgetUnreachablePages(true);
    loaded(info.url(), info.status());
}

// The page's navigation is committed: its document is asked at once
// whether it holds the page whole, as pictures and frames still on their
// way keep the engine from ending the load for as long as they take.
void PageWriter::handleUrlChanged(const QUrl &url)
{
    if (m_stage != Stage::Loading || m_inDocument || pageNamed(url) != m_name)
        return;
    m_inDocument = true;
    m_lookAgain.start(InDocumentLookIntervalMs);
    // A look at the document before may go unanswered.
    m_looking.invalidate();
    lookAtDocument();
}

// The end of a load of the page on its way, known by its name whatever
// fragment or query its script gave it. A page stopped once in its document
// (by the user, or by its own script) is written, if not all its pictures
// may have come. A page the engine refuses inline (its address too long
// after all) goes again the long way.
void PageWriter::loaded(const QUrl &url, int status)
{
    if (m_stage != Stage::Loading || pageNamed(url) != m_name)
        return;
    if (status == QWebEngineLoadingInfo::LoadSucceededStatus
        || (status == QWebEngineLoadingInfo::LoadStoppedStatus && m_inDocument)) {
        settle(true);
        return;
    }
    if (status == QWebEngineLoadingInfo::LoadFailedStatus && m_inline && !m_inDocument) {
        load(m_html, true);
        return;
    }
    settle(false);
}

// The page went with its render process; the next one comes in a new one.
void PageWriter::handleRenderProcessEnded()
{
    if (m_stage == Stage::Loading)
        settle(false);
}

// The document's own address and state tell whether the page is in it,
// parsed whole: then it is written, whatever its pictures, frames and
// other loads do, and the end of the engine's load (which may never be
// reported) need not be waited for. The page's own world is asked, as that
// costs the engine no world of the program's to make for the page.
void PageWriter::lookAtDocument()
{
    if (!m_page || m_stage != Stage::Loading) {
        m_lookAgain.stop();
        return;
    }
    if (m_since.elapsed() >= m_landingLimitMs) {
        settle(false);
        return;
    }
    if (m_looking.isValid() && m_looking.elapsed() < UnansweredLookMs)
        return;
    m_looking.start();
    const quint64 name = m_name;
    m_page->runJavaScript(QStringLiteral("[document.URL,document.readyState]"), QWebEngineScript::MainWorld,
                          [guard = QPointer(this), name](const QVariant &answer) {
                              if (!guard)
                                  return;
                              guard->m_looking.invalidate();
                              const QVariantList values = answer.toList();
                              if (name != guard->m_name || values.size() != 2
                                  || values.at(1).toString() == QLatin1String("loading"))
                                  return;
                              guard->loaded(QUrl(values.at(0).toString()), QWebEngineLoadingInfo::LoadSucceededStatus);
                          });
}

void PageWriter::serve(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    if (const quint64 name = pageNamed(url)) {
        const QByteArray *html = m_held.find(name);
        if (!html) {
            // Let go of for the bound: the engine shows the load as failed.
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *body = new QBuffer(job);
        body->setData(*html);
        body->open(QIODevice::ReadOnly);
        job->reply("text/html;charset=utf-8", body);
        return;
    }
    serveReference(job, shownUrl(url));
}

namespace {

// The type a local file is served as. Its extension tells, where the type
// is known; a file of no known extension is shown as the engine shows it
// from a page at the base folder itself, by its content: any text (a page's
// text among it, and an empty file) as plain text, a picture or a document
// as what it is, and only what the engine shows not is offered for download.
QByteArray typeOfFile(const QString &path, QIODevice &content)
{
    static const QMimeDatabase types;
    const QMimeType named = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!named.isDefault())
        return named.name().toLatin1();
    const QMimeType read = types.mimeTypeForData(&content);
    if (read.inherits(QStringLiteral("text/plain")) || read.name() == QLatin1String("application/x-zerosize"))
        return "text/plain";
    return read.name().toLatin1();
}

// Where the answers of the reads of local files come back to: an object of
// the program's thread for as long as the program runs. Made there first.
QObject &answerDesk()
{
    static QObject *const desk = new QObject;
    return *desk;
}

// A local file is opened and looked at, and anything but a plain file (a
// pipe, a device: it may never end) read whole, on a thread of its own:
// a file that answers late (a picture on a share that hangs) holds neither
// the program nor the page it is part of. The engine reads a plain file on
// a thread of its own. A thread waiting for a file that never comes goes
// with the program; nothing waits for it.
void serveFile(QWebEngineUrlRequestJob *job, const QString &path)
{
    QObject *desk = &answerDesk();
    std::thread([desk, path, job = QPointer(job)] {
        auto file = std::make_unique<QFile>(path);
        std::unique_ptr<QIODevice> body;
        QByteArray type;
        if (file->open(QIODevice::ReadOnly)) {
            if (QFileInfo(path).isFile()) {
                type = typeOfFile(path, *file);
                body = std::move(file);
            } else {
                auto whole = std::make_unique<QBuffer>();
                whole->setData(file->readAll());
                whole->open(QIODevice::ReadOnly);
                type = typeOfFile(path, *whole);
                body = std::move(whole);
            }
            body->moveToThread(desk->thread());
        }
        QMetaObject::invokeMethod(
            desk,
            [job, body = body.release(), type] {
                std::unique_ptr<QIODevice> owned(body);
                if (!job)
                    return;
                if (!owned) {
                    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                    return;
                }
                owned->setParent(job);
                job->reply(type, owned.release());
            },
            Qt::QueuedConnection);
    }).detach();
}

} // namespace

// A picture, a style sheet, a frame or a file a page's script asks for by a
// relative address. A file is served as part of the page, as it would be
// to a page at the base folder itself: its frames and scripts reach it, and
// only where local content may read local files. Elsewhere the engine is
// sent on to the place the address stands for.
void PageWriter::serveReference(QWebEngineUrlRequestJob *job, const QUrl &target)
{
    if (!target.isLocalFile()) {
        job->redirect(target);
        return;
    }
    if (!m_page || !m_page->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Whatever page asks, the scheme gives no file outside the base folders;
    // the control's filter of requests keeps each page to its own. The file
    // read is the one looked at, by its real path.
    const LocalPath file = localPathOf(target.toLocalFile());
    if (file.real.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (!inABaseFolder(file)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (QFileInfo(file.real).isDir()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    serveFile(job, file.real);
}

// Only the pages the history can still come back to are held, and the one
// shown and the one on its way; with `bounded`, within the bound.
void PageWriter::forgetUnreachablePages(bool bounded)
{
    if (!m_page || m_held.count() == 0)
        return;
    QSet<quint64> reachable;
    for (const QWebEngineHistoryItem &item : m_page->history()->items())
        if (const quint64 name = pageNamed(item.url()))
            reachable.insert(name);
    QSet<quint64> pinned;
    if (const quint64 shown = pageNamed(m_page->url()))
        pinned.insert(shown);
    if (m_stage != Stage::Idle)
        pinned.insert(m_name);
    m_held.keepOnly(reachable, pinned);
    if (bounded)
        m_held.keepWithinLimit(pinned);
}

void PageWriter::settle(bool landed)
{
    m_stage = Stage::Idle;
    m_inDocument = false;
    m_html.clear();
    m_landingLimitMs = LandingLimitMs;
    m_lookAgain.stop();
    m_landed = landed;
    if (m_queued) {
        start(*std::exchange(m_queued, std::nullopt));
        return;
    }
    forgetUnreachablePages(true);
    emit settled();
}

bool PageWriter::waitUntilWritten(int timeoutMs)
{
    if (!writing())
        return m_landed;
    if (EngineCallbackScope::inside())
        return false;
    LocalWait wait(timeoutMs);
    const auto done = connect(this, &PageWriter::settled, this, [&wait] { wait.finish(); });
    wait.wait();
    disconnect(done);
    return !writing() && m_landed;
}

QString shownText(const QWebEnginePage *page, const QString &text)
{
    const PageWriter *writer = PageWriter::of(page);
    return writer ? writer->shownText(text) : text;
}

} // namespace vocab
