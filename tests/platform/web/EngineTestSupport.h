#pragma once

// Helpers for tests that run the real web engine.

#include "HtmlDocument.h"
#include "PageWriter.h"
#include "ScriptRunner.h"
#include "THB.h"
#include "WebEngineControl.h"
#include "WebPage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace vocab::test {

// Waits for `done`, at most `timeoutMs`; true when it came. Each of the
// engine's tasks is handed over as it comes: a wait that sleeps between its
// looks (as QTest::qWaitFor does) costs the engine a sleep for each step of
// a navigation, and a page from a local file then takes more than a second.
// A timer of its own wakes the wait for what no event of this thread tells
// of (another thread's or another process's doing). Objects deleted later
// are deleted on the way, as in the program's own loop.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Removes a folder that profiles kept their storage in. The engine goes on
// writing there for a moment after the profiles are gone, and a removal
// that meets such a write leaves the folder behind; so it is tried again
// until it succeeds, at most `timeoutMs`.
inline bool removeProfileFolder(const QString &path, int timeoutMs = 20000)
{
    return waitUntil([&] { return QDir(path).removeRecursively(); }, timeoutMs);
}

// Writes a whole page, as the program writes its article pages.
inline void writePage(THB &browser, const QString &html)
{
    IHTMLDocument2 *doc = browser.Document();
    ASSERT_NE(doc, nullptr);
    doc->write(html);
    doc->close();
}

// Navigates to about:blank and waits for the document it makes, as the
// program does before its first page.
inline void loadBlank(THB &browser)
{
    browser.Navigate(QStringLiteral("about:blank"));
    ASSERT_TRUE(browser.WaitForDocument());
}

inline WebEngineControl &engineOf(THB &browser)
{
    return *dynamic_cast<WebEngineControl *>(browser.Control());
}

// Waits until the page written last has landed and been drawn, its text on
// the screen: the engine drops a click that reaches a page before it is
// drawn.
inline bool waitUntilDrawn(THB &browser)
{
    WebEngineControl &engine = engineOf(browser);
    return waitUntil([&engine] {
        return !engine.writer().writing()
            && runScriptAndWait(engine.page(),
                                QStringLiteral("performance.getEntriesByName('first-contentful-paint').length > 0"), 5000)
                   .toBool();
    });
}

} // namespace vocab::test
