// The keyboard keeps its place when the article view goes from one kind of
// page to another: the start page (a local file), a short article, an
// article too long to go inline, the engine's page for a file that is not
// there. The engine starts such a page in another render process, with a
// new widget in the view. Keys and the mouse's side buttons come through the
// X server as a user's do: with no window manager, and under one.
#include "X11WindowFixture.h"

#include "ShellPaths.h"
#include "platform/web/EngineTestSupport.h"

#include <QWebEngineHistory>

#include <set>

using namespace vocab;
using namespace vocab::test;

namespace {

constexpr xcb_keysym_t AltL = 0xffe9, Left = 0xff51, Right = 0xff53, Return = 0xff0d;
constexpr std::uint8_t LeftButton = 1, BackButton = 8, ForwardButton = 9;

enum class Page { Start, Missing, Short, Long, Other };

const char *nameOf(Page page)
{
    switch (page) {
    case Page::Start: return "the start page";
    case Page::Missing: return "the engine's page for a missing file";
    case Page::Short: return "a short article";
    case Page::Long: return "a long article";
    case Page::Other: return "another page";
    }
    return "";
}

class HistoryFocusX11 : public X11DesktopFixture {
protected:
    void SetUp() override
    {
        X11DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ЕЖ has an article over the limit of a page given to the engine
        // inline (256 KiB), ДОМ and КОТ short ones.
        QString hedgehog = u"ЕЖ, -а. Зверёк с иглами."_qs;
        while (hedgehog.size() < 200 * 1024)
            hedgehog += u" Строка длинной статьи."_qs;
        dir.writeList("dic/rus/rus.uvs", {articleOf(u"ДОМ"_qs), hedgehog, articleOf(u"КОТ"_qs)});
        // The start page lies in the program's folder, here the test's own;
        // its link leads to a file that is not there.
        SetProgramDirForTests(work.path());
        writeBytes(path("ConfigFiles/references.htm"),
                   "<html><body id=start><p style='font-size:40px'>Справка</p>"
                   "<a id=link href='missing.htm'>Нет такой страницы</a></body></html>");
        ASSERT_NO_FATAL_FAILURE(start());
        // With no window manager the window takes the keyboard itself.
        if (GetParam() == Desktop::NoWindowManager)
            form->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == form.get() && formHasXFocus(); }, 20000))
            << "the window has the keyboard";
        ASSERT_TRUE(waitUntil([&] { return shows(Page::Start); }, 20000)) << state();
        // The search box takes the keyboard once, a moment after the start.
        ASSERT_TRUE(waitUntil([&] { return !form->Timer1->isActive(); }));
    }

    void TearDown() override
    {
        X11WindowFixture::TearDown();
        SetProgramDirForTests(QString());
    }

    // The page the article view shows.
    Page shown()
    {
        const QString where =
            evaluate("location.protocol + '|' + (document.body ? document.body.id : '') + '|'"
                     " + (document.querySelector('b') ? document.querySelector('b').textContent : '')")
                .toString();
        if (where.startsWith(u"file:|start|"_qs))
            return Page::Start;
        if (where.startsWith(u"chrome-error:"_qs))
            return Page::Missing;
        if (where.endsWith(u"|ДОМ"_qs))
            return Page::Short;
        if (where.endsWith(u"|ЕЖ"_qs))
            return Page::Long;
        return Page::Other;
    }

    // Whether the article view shows this page, loaded to its end.
    bool shows(Page page) { return !form->Emb->Busy() && shown() == page; }

    // An article the user looks up, the keyboard in the search box for the
    // typing; true once the page shows the headword.
    bool lookUp(const QString &typed, const QString &headword)
    {
        form->ComboBox1->setFocus();
        edit()->setText(typed);
        Q_EMIT form->ComboBox1->userTextChanged(typed);
        return waitUntil([&] {
            return !form->Emb->Busy()
                && evaluate("document.querySelector('b') ? document.querySelector('b').textContent : ''").toString() == headword;
        }, 20000);
    }

    // The start page, or an article looked up.
    void goTo(Page page)
    {
        if (page == Page::Start)
            form->Emb->Navigate(path("ConfigFiles/references.htm"));
        else
            ASSERT_TRUE(page == Page::Short ? lookUp(u"д"_qs, u"ДОМ"_qs) : lookUp(u"е"_qs, u"ЕЖ"_qs)) << state();
        ASSERT_TRUE(waitUntil([&] { return shows(page); }, 20000)) << nameOf(page) << "; " << state();
    }

    void pointAtTheArticle()
    {
        const QPoint at = documentWindow()->mapToGlobal(QPoint(60, 30));
        x.movePointer(at.x(), at.y());
        ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == at; })) << "the pointer is over the article";
    }

    // A left click into the article, and the page done with it: what the
    // page does next comes after the click.
    void clickIntoTheArticle()
    {
        ASSERT_NO_FATAL_FAILURE(pointAtTheArticle());
        evaluate("document.documentElement.dataset.clicked = '';"
                 "document.addEventListener('mouseup', function() { document.documentElement.dataset.clicked = '1'; },"
                 " {once: true});");
        x.click(LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return articleFocused() && evaluate("document.documentElement.dataset.clicked").toString() == u"1"_qs;
        })) << "the click gave the article the keyboard; " << state();
    }

    // The keyboard is the page's: the widget of the page shown now has the
    // focus, and the window the X server's.
    bool articleFocused() const
    {
        QWidget *document = documentWindow();
        return document && QApplication::focusWidget() == document && document->isVisible() && formHasXFocus();
    }

    QWebEngineHistory *pageHistory() const
    {
        return dynamic_cast<WebEngineControl *>(form->Emb->Control())->page()->history();
    }

    bool boxFocused() const
    {
        return (QApplication::focusWidget() == edit() || QApplication::focusWidget() == form->ComboBox1) && formHasXFocus();
    }

    void press(xcb_keysym_t key) { x.chord({x.keycode(key)}); }
    void altArrow(xcb_keysym_t arrow) { x.chord({x.keycode(AltL), x.keycode(arrow)}); }

    // Types the letters through the X server; true once the page shown has
    // seen them all.
    bool pageTakes(const char *letters)
    {
        evaluate("var root = document.documentElement; root.dataset.typed = '';"
                 "if (!root.dataset.listening) { root.dataset.listening = '1';"
                 " document.addEventListener('keydown', function(e) { root.dataset.typed += e.key; }, true); }");
        for (const char *c = letters; *c; ++c)
            press(xcb_keysym_t(*c));
        return waitUntil([&] { return evaluate("document.documentElement.dataset.typed").toString() == QLatin1String(letters); });
    }

    // What the window shows and where its keyboard is, for a failure's message.
    std::string state()
    {
        const QWidget *focused = QApplication::focusWidget();
        const QWidget *document = documentWindow();
        return QStringLiteral("page %1, %2; the keyboard on %3%4, the X server's on the window: %5")
            .arg(evaluate("location.href.slice(0, 40) + ' ' + (document.body ? document.body.id : '')").toString(),
                 form->Emb->Busy() ? u"loading"_qs : u"loaded"_qs,
                 focused ? QString::fromLatin1(focused->metaObject()->className()) : u"no widget"_qs,
                 !focused || focused != document ? QString()
                     : document->isVisible() ? u" (the page's)"_qs : u" (the page's, hidden)"_qs,
                 formHasXFocus() ? u"yes"_qs : u"no"_qs)
            .toStdString();
    }
};

} // namespace

TEST_P(HistoryFocusX11, AltArrowsKeepTheKeyboardInTheArticleAcrossPagesOfEveryKind)
{
    ASSERT_NO_FATAL_FAILURE(clickIntoTheArticle());
    // The history: the start page; the engine's page, by the start page's
    // link followed with Enter; the empty page of the dictionary opened, a
    // short article and a long one, looked up in the dictionary.
    QWebEngineHistory *history = pageHistory();
    const int first = history->currentItemIndex();
    ASSERT_TRUE(waitUntil([&] {
        return evaluate("document.getElementById('link').focus();"
                        "document.hasFocus() && document.activeElement.id == 'link'")
            .toBool();
    })) << "the link has the page's focus";
    press(Return);
    ASSERT_TRUE(waitUntil([&] { return shows(Page::Missing); }, 20000)) << "the link was followed; " << state();
    EXPECT_TRUE(waitUntil([&] { return articleFocused(); }) && pageTakes("q")) << nameOf(Page::Missing) << "; " << state();
    select(u"Русский"_qs);
    ASSERT_NO_FATAL_FAILURE(goTo(Page::Short));
    ASSERT_NO_FATAL_FAILURE(goTo(Page::Long));
    const int last = history->currentItemIndex();
    ASSERT_EQ(last - first, 4) << "one entry for each page";
    ASSERT_NO_FATAL_FAILURE(clickIntoTheArticle());

    // Back to the start page and forward to the long article, three times
    // over, checking each step.
    std::set<Page> seen;
    int at = last;
    for (int step = 0; step < 6 * (last - first); ++step) {
        const bool back = (step / (last - first)) % 2 == 0;
        at += back ? -1 : 1;
        SCOPED_TRACE(testing::Message() << "step " << step << (back ? " back to " : " forward to ") << at - first);
        altArrow(back ? Left : Right);
        ASSERT_TRUE(waitUntil([&] { return !form->Emb->Busy() && history->currentItemIndex() == at; }, 20000))
            << "the keys stepped; " << state();
        seen.insert(shown());
        ASSERT_TRUE(waitUntil([&] { return articleFocused(); })) << state();
        ASSERT_TRUE(pageTakes("q")) << "a key reached the page; " << state();
    }
    EXPECT_EQ(seen, (std::set<Page>{Page::Start, Page::Missing, Page::Short, Page::Long, Page::Other}));
}

// The side buttons step the page under the pointer. Pressed over the
// article, as any button is, they give it the keyboard, wherever it was; the
// letters typed after the step reach the page reached.
TEST_P(HistoryFocusX11, TheMouseSideButtonsGiveTheKeyboardToThePageTheyReach)
{
    struct Case {
        const char *what;
        Page from;
        bool inArticle;
    };
    const Case cases[] = {
        {"from a short article, the keyboard in it", Page::Short, true},
        {"from a long article, the keyboard in it", Page::Long, true},
        {"from a short article, the keyboard in the search box", Page::Short, false},
        {"from a long article, the keyboard in the search box", Page::Long, false},
    };
    select(u"Русский"_qs);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Another article first: the lookup of the article shown already
        // would not show it again.
        ASSERT_TRUE(lookUp(u"к"_qs, u"КОТ"_qs)) << state();
        ASSERT_NO_FATAL_FAILURE(goTo(Page::Start));
        ASSERT_NO_FATAL_FAILURE(goTo(c.from));
        if (c.inArticle) {
            ASSERT_NO_FATAL_FAILURE(clickIntoTheArticle());
        } else {
            // The pointer resting over the article would hand it the keyboard.
            form->TimerFocusWB->stop();
            ASSERT_NO_FATAL_FAILURE(pointAtTheArticle());
            form->ComboBox1->setFocus();
            ASSERT_TRUE(waitUntil([&] { return boxFocused(); })) << state();
        }

        x.click(BackButton);
        ASSERT_TRUE(waitUntil([&] { return shows(Page::Start); }, 20000)) << "the back button stepped; " << state();
        EXPECT_TRUE(waitUntil([&] { return articleFocused(); })) << state();
        EXPECT_TRUE(pageTakes("abc")) << state();

        x.click(ForwardButton);
        ASSERT_TRUE(waitUntil([&] { return shows(c.from); }, 20000)) << "the forward button stepped; " << state();
        EXPECT_TRUE(waitUntil([&] { return articleFocused(); })) << state();
        EXPECT_TRUE(pageTakes("def")) << state();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, HistoryFocusX11, ::testing::Values(Desktop::NoWindowManager, Desktop::Openbox),
                         desktopName);
