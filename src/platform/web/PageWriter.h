#pragma once

// Puts a page given as text into the browser, replacing the page shown whole.
//
// Every page comes by a navigation of its own, so that it starts in a window
// of its own: nothing of the page before (its variables, timers, listeners
// or title) can act in it, and it is an entry of the history of its own,
// which Back and Forward step through.
//
// Each page has a name of its own in the folder of the base address (the
// program's folder unless set), the last step of its address's path
// (pageUrl): the page's own script may change the fragment and the query of
// its address as it likes, and the writer still knows its page's load by it.
// The program shows the base address in place of the page's own (shownUrl),
// and the page's name never leaves it.
//
// A page of up to InlineLimitBytes of UTF-8 (an article, the page of a word
// from all dictionaries) is loaded inline, its text carried by its history
// entry, at its name beside the base address itself: it is a page of the
// base folder as any other, with no stop between the program and the engine.
// A longer page is served from memory through a scheme of the program's own
// (registerPageScheme), at its name in the scheme's one origin; the engine
// asks for it again when the user comes back to it, so the writer holds the
// text of every such page the history can still reach, within a bound in
// bytes (HeldPages). Any other address of the scheme is one such a page's
// relative references made: it stands for the same path at the base
// address. A file there is served as part of the page (its frames and its
// scripts reach it as from a page at the base folder, within what pages of
// the program may reach: mayReach); the page itself going there is sent to
// the place itself (WebPage). A page the engine refuses inline all the same
// goes the long way.
//
// A page counts as written once it is in its document, parsed whole: its
// document is asked as soon as the engine has committed its navigation, and
// now and then after, and the engine's end of its load settles it too.
// Pictures, frames and the page's other loads come when they come: a page
// written next replaces the page at once, their loads abandoned. The host
// hears of the page's load as before, when the engine ends it. A page that
// has not landed in time has failed: the wait for it ends, and it is not
// taken for written. So has one whose render process ended on the way.
//
// One page is on its way at a time: a page written while another is still
// loading waits for it, and of several such pages only the last is loaded.
// A page written while the engine waits on one of the program's callbacks
// begins once the callback has returned; nothing waits for it meanwhile.

#include "HeldPages.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>
#include <optional>

class QWebEngineLoadingInfo;
class QWebEngineUrlRequestJob;

namespace vocab {

// Registers the program's own scheme of written pages with the engine. It
// must come before the engine starts (prepareWebEngine calls it); repeated
// calls change nothing.
void registerPageScheme();

class PageWriter : public QObject {
    Q_OBJECT
public:
    // Serves its pages to `page`'s profile, which must be of this page alone.
    explicit PageWriter(QWebEnginePage *page);
    ~PageWriter() override;

    // The address written pages stand at from now; those written before
    // keep standing at theirs.
    void setBaseUrl(const QUrl &url);
    const QUrl &baseUrl() const { return m_baseUrl; }

    void writePage(const QString &html);

    // A page is being written and has neither landed nor failed yet.
    bool writing() const { return m_stage != Stage::Idle; }
    // The last page written, if any, has landed (false while one is on its
    // way, and after one that failed or was replaced by another navigation).
    bool landed() const { return m_landed; }
    // Whether a navigation the page is about to make is this writer's own.
    bool isOwnNavigation(const QUrl &url, QWebEnginePage::NavigationType type) const;
    // Another navigation replaced the page being written.
    void abandon();
    // Another navigation may have cancelled the page on its way: it goes
    // again, unless it is already in its document.
    void writeAgain();
    // Loading stops: a page in its document already counts as written, one
    // not yet there has failed; a page written meanwhile does not follow.
    void stop();

    // Waits until the page being written has landed or failed, at most
    // `timeoutMs`; whether it landed. Inside one of the engine's callbacks
    // it does not wait: the page cannot land before the callback returns.
    bool waitUntilWritten(int timeoutMs);
    // The same, for as long as the page on its way may take.
    bool waitUntilWritten() { return waitUntilWritten(m_landingLimitMs); }

    // The scheme long pages come by.
    static const QString SchemeName;
    // The longest page loaded inline. Tests lower it to send short pages the
    // long way.
    static constexpr qsizetype InlineLimitBytes = 256 * 1024;
    void setInlineLimit(qsizetype bytes) { m_inlineLimit = bytes; }

    // The address of the page named `name`: beside the base address, or in
    // the program's scheme for a long page.
    QUrl pageUrl(quint64 name, bool inScheme) const;
    // The page an address names, or 0.
    quint64 pageNamed(const QUrl &url) const;
    // Whether the address is of the program's own scheme.
    static bool isOwnScheme(const QUrl &url);
    // Whether a navigation to `url` from the page at `current` goes to
    // another place than its address says: an address made from a written
    // page's own (a relative link of a long page, a query or an empty link
    // of any) stands for that place at the base address. A move to a
    // fragment of the page shown stays.
    bool standsElsewhere(const QUrl &url, const QUrl &current) const;
    // The address as the program shows it and hands it on: a page's own is
    // the base address, with the query and fragment the page gave itself,
    // another of the program's scheme the same place at the base address,
    // an inline page's data address the base address; any other stays.
    QUrl shownUrl(const QUrl &url) const;
    QString shownAddress(const QUrl &url) const { return shownUrl(url).toString(); }
    // A text read from a page or given by the engine (a title, an address,
    // the location's protocol or origin, a script error's message), as the
    // program hands it on: every address in it that names a written page or
    // the program's scheme, as above, and the scheme's origin as the base
    // address's; the engine titles a page that has no title of its own by
    // its address, and quotes the page's address and origin in its messages.
    QString shownText(const QString &text) const;

    // Whether a page shown at `top` (a request's first party) may have the
    // local file `target` names, a file address or an address of the
    // program's scheme that stands for one. A page of the program's own
    // reaches local files in its base folder and below alone: a written
    // page (whose text comes with a dictionary a user installed), an
    // address of the scheme, and a local file in a base folder, which a
    // written page may go to. Files are judged where they really are, so
    // that no "..", encoding or symbolic link leads out of the folder; only
    // the folder's own entries may be links to where the user keeps them
    // (holds). A file that is not there is not reached either. Any other
    // page, and any other address, is left to the engine's own rules.
    bool mayReach(const QUrl &top, const QUrl &target) const;

    // The writer of `page`, if it has one.
    static PageWriter *of(const QWebEnginePage *page);

    // What is held for the history. Tests lower its bound.
    HeldPages &heldPages() { return m_held; }

    // How long a page may take to land before it counts as failed: this,
    // and as much again for each 512 KiB characters of the page, which a
    // busy machine needs for a long one. Whatever waits for a page to land
    // waits as long (landingLimitMs()).
    static constexpr int LandingLimitMs = 10000;
    // The limit of the page on its way, or LandingLimitMs when none is.
    int landingLimitMs() const { return m_landingLimitMs; }

signals:
    // The page on its way has landed or failed, or was abandoned.
    void settled();

private:
    class Scheme;
    // Deferred: to begin once the engine's callback has returned.
    // Loading: the page's navigation is on its way.
    enum class Stage { Idle, Deferred, Loading };

    void start(const QString &html);
    void load(QByteArray html, bool inScheme);
    void handleLoadingChanged(const QWebEngineLoadingInfo &info);
    void handleUrlChanged(const QUrl &url);
    void handleRenderProcessEnded();
    void loaded(const QUrl &url, int status);
    void lookAtDocument();
    void settle(bool landed);
    void beginLanding(qsizetype characters);
    void serve(QWebEngineUrlRequestJob *job);
    void serveReference(QWebEngineUrlRequestJob *job, const QUrl &target);
    void forgetUnreachablePages(bool bounded);
    QString shownWord(const QString &word) const;
    const QUrl *baseOfFolder(const QUrl &url) const;
    // A local file or folder by its path as given (cleaned) and where it
    // really is; the real path is empty where nothing is there (or a base
    // is not local), and such a folder holds nothing. A folder's paths end
    // with its trailing slash.
    struct LocalPath {
        QString given;
        QString real;
    };
    static LocalPath localPathOf(const QString &path);
    LocalPath folderOfBase(const QUrl &base) const;
    // The folder pages at `top` reach local files in; none where `top` is
    // no page of the program's.
    std::optional<LocalPath> folderReachedFrom(const QUrl &top) const;
    bool holds(const LocalPath &folder, const LocalPath &file) const;
    bool inABaseFolder(const LocalPath &file) const;
    // The real path of a folder or file by its path as given, kept.
    QString realPathOf(const QString &path) const;

    QPointer<QWebEnginePage> m_page;
    std::unique_ptr<Scheme> m_scheme;
    QUrl m_baseUrl;
    // The base address of each folder pages were written in, by its path.
    QHash<QString, QUrl> m_bases;
    // The real paths of the local base folders and of their entries, by
    // their paths as given: every request for a local file of a page asks
    // for them.
    mutable QHash<QString, QString> m_realPaths;
    Stage m_stage = Stage::Idle;
    // The page on its way goes inline.
    bool m_inline = false;
    // The page on its way is in its document already: the engine has
    // committed its navigation.
    bool m_inDocument = false;
    // The text of the page on its way, for as long as it may go again.
    QByteArray m_html;
    std::optional<QString> m_queued;
    quint64 m_name = 0;
    bool m_landed = true;
    int m_landingLimitMs = LandingLimitMs;
    qsizetype m_inlineLimit = InlineLimitBytes;
    HeldPages m_held;
    // Asks the document now and then while a page is on its way, in case
    // the engine reports no end of its load.
    QTimer m_lookAgain;
    // Since the look on its way was made; invalid while none is.
    QElapsedTimer m_looking;
    QElapsedTimer m_since;
};

// A title or an address as the program shows it for what `page` shows or
// names (PageWriter::shownText); as it is where the page has no writer.
QString shownText(const QWebEnginePage *page, const QString &text);

} // namespace vocab
