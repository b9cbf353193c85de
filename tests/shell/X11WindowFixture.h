#pragma once

// The main window in the test's own process on a real X server, given mouse
// and keyboard input through the server (XTest), as a user's hand gives it.

#include "CombinedFixtures.h"
#include "DictionaryFixtures.h"
#include "HostedBrowser.h"
#include "ScriptRunner.h"
#include "ShellTexts.h"
#include "WebEngineControl.h"
#include "WebPage.h"
#include "WindowActivation.h"
#include "WindowFixture.h"
#include "XInput.h"

#include <QGuiApplication>
#include <QWindow>

namespace vocab::test {

class X11WindowFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(x.ok());
        WindowFixture::SetUp();
        dir.writeTree({texts::RootNodeCaption, u"Мои"_qs, u"\tРусский=rus"_qs});
        dir.writePair("dic/rus/rus", headwords);
        dir.writeList("ConfigFiles/dictionaries/dictionaries.ogl", headwords);
        LetterIndexTable::Build(headwords).WriteFile(path("ConfigFiles/dictionaries/dictionaries.dvc"));
    }

    static xcb_window_t xWindow(const QWidget *widget)
    {
        const QWindow *handle = widget ? widget->windowHandle() : nullptr;
        return handle ? static_cast<xcb_window_t>(handle->winId()) : XCB_NONE;
    }

    // Whether the X server gives the keyboard to the main window (or to the
    // child window Qt keeps for its focus).
    bool formHasXFocus() const
    {
        const xcb_window_t focus = x.focus();
        return focus != XCB_NONE && (focus == xWindow(form.get()) || isDescendant(focus, xWindow(form.get())));
    }

    bool isDescendant(xcb_window_t window, xcb_window_t ancestor) const
    {
        for (int depth = 0; window != XCB_NONE && depth < 16; ++depth) {
            XReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(x.connection(), xcb_query_tree(x.connection(), window), nullptr), &std::free);
            if (!tree)
                return false;
            if (tree->parent == ancestor)
                return true;
            window = tree->parent;
        }
        return false;
    }

    QVariant evaluate(const QString &script)
    {
        auto *control = dynamic_cast<WebEngineControl *>(form->Emb->Control());
        return control ? runScriptAndWait(control->page(), script, 10000) : QVariant();
    }

    QWidget *documentWindow() const { return form->Emb->Control()->DocumentWindow(); }

    const QStringList headwords{u"ДОМ"_qs, u"ЕЖ"_qs, u"КОТ"_qs};
    FixtureFolder dir{work.path()};
    XInput x;
};

// The desktops the window is tried on: a bare X server, which moves the
// keyboard itself, and one with a window manager, which is asked to.
enum class Desktop { NoWindowManager, Openbox };

inline std::string desktopName(const ::testing::TestParamInfo<Desktop> &desktop)
{
    return desktop.param == Desktop::Openbox ? "Openbox" : "NoWindowManager";
}

// The window on each desktop. Under the window manager the tests begin once
// it manages windows; they run in the test entry that starts one.
class X11DesktopFixture : public X11WindowFixture, public ::testing::WithParamInterface<Desktop> {
protected:
    // Where another program's window stands.
    static constexpr QRect OtherWindow{980, 760, 260, 220};

    void SetUp() override
    {
        X11WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == Desktop::Openbox) {
            ASSERT_NO_FATAL_FAILURE(waitForWindowManager(OtherWindow));
            if (IsSkipped())
                return;
        }
        ASSERT_FALSE(WindowManagerActivates() != (GetParam() == Desktop::Openbox));
    }

private:
    // The entry that runs tests under a window manager starts it with the X
    // server, before the test. Another program's window at `other` shows
    // when the manager has begun to manage windows.
    void waitForWindowManager(const QRect &other)
    {
        if (qEnvironmentVariableIsEmpty("VOCABULINARUM_TEST_WINDOW_MANAGER"))
            GTEST_SKIP() << "runs in the test entry whose X server has a window manager";
        ASSERT_TRUE(QTest::qWaitFor([] { return WindowManagerActivates(); }, 30000)) << "the window manager is up";
        // It announces itself before it manages windows: the other
        // program's window is framed once it does. Openbox can read the
        // request to map a window made just after the announcement and
        // leave it unhandled until some other event reaches it; on a desktop
        // one soon does, here nothing else would, so the root is touched
        // until the window is framed.
        const xcb_window_t window = x.otherWindow(other.x(), other.y(), other.width(), other.height());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (x.parent(window) != x.root())
                    return true;
                x.touchRoot();
                return false;
            },
            30000))
            << "the window manager manages";
    }
};

} // namespace vocab::test
