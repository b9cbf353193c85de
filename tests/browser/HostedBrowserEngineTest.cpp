// The browser component over the real engine, set up as the main window
// carries it: the window's menu in place of the browser's, Ctrl+N kept
// from the page, Alt with the arrows stepping through the pages shown,
// focus and zoom from code and from the user, the host's
// style sheet, user agent and URL translation, script errors and messages.

#include "HostedBrowser.h"
#include "platform/web/EngineTestSupport.h"
#include "platform/web/LocalHttpServer.h"

#include "MessageBoxes.h"
#include "PageWriter.h"
#include "Registry.h"
#include "ScriptRunner.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QWheelEvent>

using namespace vocab;
using namespace vocab::test;

namespace {

// A window like the main one: a search box above the article view.
class ArticleWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        searchBox = new QLineEdit(&window);
        layout->addWidget(searchBox);
        menu = new QMenu(&window);
        menu->addAction(QStringLiteral("Копировать"));
        Emb = CreateArticleView(&window, menu);
        layout->addWidget(Emb, 1);
        window.resize(640, 480);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        searchBox->setFocus();
        loadBlank(*Emb);
    }

    void write(const QString &body, const QString &title = QStringLiteral("Статья"))
    {
        writePage(*Emb, QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body));
        // The engine makes the document window with the first page it shows.
        ASSERT_TRUE(waitUntil([&] { return Emb->HWND() != nullptr; }));
    }

    QWidget *documentWindow() const { return Emb->HWND(); }
    // Clicks the middle of an element of the page, once the page is drawn.
    void click(const QString &id)
    {
        const QRect box = Emb->Doc3()->getElementById(id)->getBoundingClientRect();
        ASSERT_TRUE(waitUntilDrawn(*Emb));
        QTest::mouseClick(documentWindow(), Qt::LeftButton, {}, box.center());
    }
    // Right-clicks the page's text, once the page is drawn.
    void rightClick()
    {
        ASSERT_TRUE(waitUntilDrawn(*Emb));
        QTest::mouseClick(documentWindow(), Qt::RightButton, {}, QPoint(30, 30));
    }
    QWebEngineView *view() const { return static_cast<QWebEngineView *>(Emb->Control()->ViewWindow()); }
    QString inputValue() const
    {
        const auto input = Emb->Doc3()->getElementById(QStringLiteral("box"));
        return input ? input->outerHTML() : QString();
    }

    HostedBrowserModuleScope module;
    QWidget window;
    QLineEdit *searchBox = nullptr;
    QMenu *menu = nullptr;
    THostedBrowser *Emb = nullptr;
};

// Stands in for the user's web browser, which opens the windows a page
// asks for when the host lets it.
class DesktopBrowser : public QObject {
    Q_OBJECT
public:
    DesktopBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DesktopBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    Q_INVOKABLE void open(const QUrl &url) { opened << url.fileName(); }
    QStringList opened;
};

} // namespace

TEST_F(ArticleWindow, IsSetUpAsTheMainWindowCarriesIt)
{
    EXPECT_EQ(Emb->objectName(), QStringLiteral("Emb"));
    EXPECT_EQ(Emb->PopupMenu(), menu);
    EXPECT_TRUE(Emb->DisabledPopupMenus().contains(rcmAll));
    EXPECT_EQ(Emb->DisableCtrlShortcuts(), QStringLiteral("N"));
    EXPECT_EQ(Emb->UserInterfaceValue(), 0x44000u);
    EXPECT_EQ(Emb->DownloadOptionValue(), 0x70u);
    write(QStringLiteral("<p>Текст</p>"));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("Статья"));
}

TEST_F(ArticleWindow, ARightClickShowsTheWindowsMenuAndNeverTheBrowsersOwn)
{
    write(QStringLiteral("<p style='font-size:40px'>Берёза</p>"));
    std::vector<std::uint32_t> kinds;
    Emb->OnShowContextMenu = [&](TCustomHostedBrowser *, std::uint32_t dwID, const QPoint *, IInterface *,
                                 const ContextMenuContext *, HRESULT &) { kinds.push_back(dwID); };
    rightClick();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(kinds, std::vector<std::uint32_t>{CONTEXT_MENU_DEFAULT});
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    menu->hide();
}

TEST_F(ArticleWindow, TheBrowsersOwnMenuLosesTheItemsTheComponentTakesOut)
{
    Emb->SetDisabledPopupMenus({});
    Emb->SetDisabledPopupMenuItems({rcsBack, rcsForward, rcsRefresh, rcsViewSource});
    write(QStringLiteral("<p style='font-size:40px'>Берёза</p>"));
    rightClick();
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, menu);
    for (QAction *action : shown->actions())
        EXPECT_FALSE(action->data() == IDM_GOBACKWARD || action->data() == IDM_GOFORWARD
                     || action->data() == IDM_REFRESH || action->data() == IDM_VIEWSOURCE)
            << action->text().toStdString();
    shown->close();
}

TEST_F(ArticleWindow, CtrlNNeverReachesThePageUnderAnyLayoutWhileOtherKeysDo)
{
    // The page notes every character key it gets with Ctrl held.
    write(QStringLiteral("<input id=box data-ctrl='' onkeydown=\"if(event.ctrlKey&&event.key.length==1)"
                         "this.setAttribute('data-ctrl',this.getAttribute('data-ctrl')+event.key)\">"));
    Emb->Doc3()->getElementById(QStringLiteral("box"))->focus();
    Emb->SetFocusToDoc();
    ASSERT_TRUE(waitUntil([&] { return Emb->Doc4()->hasFocus(); }));
    QString masked;
    Emb->OnMaskedCtrlChar = [&](TCustomHostedBrowser *, QChar c) { masked += c; };

    QTest::keyClick(documentWindow(), Qt::Key_N, Qt::ControlModifier);
    // Ctrl with the key where N is, typed under a Russian layout.
    QKeyEvent press(QEvent::KeyPress, 0x0422, Qt::ControlModifier, 57, 0, 0, QStringLiteral("т"));
    QApplication::sendEvent(documentWindow(), &press);
    QTest::keyClick(documentWindow(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(masked, QStringLiteral("NN"));
    ASSERT_TRUE(waitUntil([&] { return inputValue().contains(QLatin1String("data-ctrl=\"b")); }));
    EXPECT_TRUE(inputValue().contains(QLatin1String("data-ctrl=\"b\""))) << inputValue().toStdString();
}

// Alt with an arrow and the keyboard's Back and Forward keys step through
// the pages shown while the document has the focus, one page a press, as in
// a desktop web browser; the host has its say on the key first and on the
// step after. A key that must do nothing is followed by one that steps: the
// first key's step, had there been one, would have come before it.
TEST_F(ArticleWindow, AltArrowsAndTheBackAndForwardKeysStepThroughThePages)
{
    QTemporaryDir folder;
    // The history: the blank page, then three files.
    QStringList urls{Emb->LocationURL()};
    for (const char *name : {"a", "b", "c"}) {
        const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".htm"));
        writeBytes(path, QStringLiteral("<html><head><title>%1</title></head><body><input id=field value=abc>"
                                        "<p>Страница %1</p></body></html>")
                             .arg(QString::fromLatin1(name))
                             .toUtf8());
        urls << QUrl::fromLocalFile(path).toString();
    }
    QStringList asked;
    QStringList completed;
    bool cancel = false;
    std::uint32_t taken = 0;
    Emb->OnBeforeNavigate2 = [&](THB *, const QString &url, int, const QString &, const QByteArray &, const QString &,
                                 bool &Cancel) {
        asked << url;
        Cancel = cancel;
    };
    Emb->OnDocumentComplete = [&](THB *, const QString &url) { completed << url; };
    Emb->OnTranslateAccelerator = [&](TCustomHostedBrowser *, const TMsg *msg, const QUuid *, std::uint32_t, bool &Done) {
        if (msg->wParam == taken && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN))
            Done = true;
    };
    // Waits for the page at `index` of the history, asked for already.
    const auto reached = [&](int index) {
        return waitUntil([&] { return !Emb->Busy() && completed.contains(urls[index]) && Emb->LocationURL() == urls[index]; });
    };
    for (int i = 1; i < urls.size(); ++i) {
        completed.clear();
        Emb->Navigate(QUrl(urls[i]).toLocalFile());
        ASSERT_TRUE(reached(i));
    }
    QWebEngineHistory *history = engineOf(*Emb).page()->history();
    ASSERT_EQ(history->count(), 4);
    QWebEnginePage *page = engineOf(*Emb).page();
    const auto caret = [&] {
        return runScriptAndWait(page, QStringLiteral("document.getElementById('field').selectionStart"), 5000).toInt();
    };

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key altLeft{Qt::Key_Left, Qt::AltModifier};
    const Key altRight{Qt::Key_Right, Qt::AltModifier};
    const Key backKey{Qt::Key_Back, Qt::NoModifier};
    const Key forwardKey{Qt::Key_Forward, Qt::NoModifier};
    const Key left{Qt::Key_Left, Qt::NoModifier};
    constexpr std::uint32_t LeftCode = 0x25;
    constexpr std::uint32_t BackCode = 0xA6;
    struct Case {
        const char *what;
        int from;
        std::vector<Key> keys;
        int asked; // the one page the host hears of
        int shown; // the page shown at the end
        std::uint32_t hostTakes = 0; // the key code the host's accelerator test takes
        bool hostCancels = false;
        bool inField = false; // the keys go to a text field of the page, its caret at the end
    };
    const Case cases[] = {
        {"Alt+Left", 3, {altLeft}, 2, 2},
        {"the Back key", 3, {backKey}, 2, 2},
        {"Alt+Right", 1, {altRight}, 2, 2},
        {"the Forward key", 1, {forwardKey}, 2, 2},
        {"Alt+Left on the first page, then Alt+Right", 0, {altLeft, altRight}, 1, 1},
        {"the Back key on the first page, then the Forward key", 0, {backKey, forwardKey}, 1, 1},
        {"Alt+Right on the last page, then Alt+Left", 3, {altRight, altLeft}, 2, 2},
        {"the Forward key on the last page, then the Back key", 3, {forwardKey, backKey}, 2, 2},
        {"Alt+Left, the step cancelled by the host", 3, {altLeft}, 2, 3, 0, true},
        {"Alt+Left taken by the host, then the Back key", 3, {altLeft, backKey}, 2, 2, LeftCode},
        {"the Back key taken by the host, then Alt+Left", 3, {backKey, altLeft}, 2, 2, BackCode},
        {"Left and then Alt+Left in a text field", 3, {left, altLeft}, 2, 2, 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        cancel = false;
        taken = 0;
        // The engine's own history takes the page to the case's first page,
        // as the mouse's side buttons would.
        if (history->currentItemIndex() != c.from) {
            completed.clear();
            history->goToItem(history->itemAt(c.from));
            ASSERT_TRUE(reached(c.from));
        }
        if (c.inField) {
            ASSERT_TRUE(waitUntilDrawn(*Emb));
            runScriptAndWait(page, QStringLiteral("var f = document.getElementById('field'); f.focus(); f.setSelectionRange(3, 3);"),
                             5000);
        }
        Emb->SetFocusToDoc();
        ASSERT_TRUE(waitUntil([&] { return Emb->Doc4()->hasFocus(); }));
        asked.clear();
        completed.clear();
        cancel = c.hostCancels;
        taken = c.hostTakes;
        for (const Key &key : c.keys) {
            QTest::keyClick(documentWindow(), key.key, key.modifiers);
            // Plain Left is the field's: it moves the caret.
            if (c.inField && key.key == Qt::Key_Left && key.modifiers == Qt::NoModifier) {
                ASSERT_TRUE(waitUntil([&] { return caret() == 2; })) << caret();
            }
        }
        ASSERT_TRUE(waitUntil([&] {
            return !Emb->Busy() && !asked.isEmpty() && (c.hostCancels || !completed.isEmpty());
        })) << asked.join(u'|').toStdString();
        EXPECT_EQ(asked, QStringList{urls[c.asked]});
        EXPECT_EQ(Emb->LocationURL(), urls[c.shown]);
        EXPECT_EQ(completed, c.hostCancels ? QStringList() : QStringList{urls[c.shown]});
        // The next step goes from the page shown. The engine gives up the
        // place of a step refused only a moment after the refusal.
        EXPECT_TRUE(waitUntil([&] { return history->currentItemIndex() == c.shown; })) << history->currentItemIndex();
    }
}

TEST_F(ArticleWindow, SetFocusToDocTakesTheFocusFromTheSearchBox)
{
    write(QStringLiteral("<p>Текст</p>"));
    ASSERT_TRUE(searchBox->hasFocus());
    const bool couldGrab = Emb->CanGrabFocus();
    Emb->SetFocusToDoc();
    EXPECT_EQ(QApplication::focusWidget(), documentWindow());
    EXPECT_TRUE(waitUntil([&] { return Emb->Doc4()->hasFocus(); }));
    EXPECT_EQ(Emb->CanGrabFocus(), couldGrab);
}

// A page too long to go inline comes from another render process than a
// short one, and the engine makes the page's widget anew for it, hiding the
// one before and destroying it later. The keyboard keeps its place: on the
// page, it is on the new page's widget; in the search box, it stays there;
// asked for the page while the engine is between the two widgets, it goes
// to the new one.
TEST_F(ArticleWindow, TheKeyboardKeepsItsPlaceWhenTheEngineMakesThePageANewWidget)
{
    QString longArticle = QStringLiteral("<p>Длинная статья.</p>");
    while (longArticle.size() < 200 * 1024)
        longArticle += QStringLiteral("<p>Строка длинной статьи.</p>");
    enum class Keyboard { OnThePage, InTheSearchBox, AskedForThePageMeanwhile };
    const struct {
        const char *what;
        Keyboard keyboard;
    } cases[] = {
        {"on the page", Keyboard::OnThePage},
        {"in the search box", Keyboard::InTheSearchBox},
        {"asked for the page while the engine hides its widget", Keyboard::AskedForThePageMeanwhile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write(QStringLiteral("<p>Короткая статья.</p>"));
        ASSERT_TRUE(waitUntilDrawn(*Emb));
        if (c.keyboard == Keyboard::OnThePage) {
            Emb->SetFocusToDoc();
            ASSERT_TRUE(waitUntil([&] { return Emb->Doc4()->hasFocus(); }));
        } else {
            searchBox->setFocus();
        }
        const QPointer<QWidget> before = documentWindow();
        struct AskOnHide : QObject {
            THostedBrowser *browser = nullptr;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Hide)
                    browser->SetFocusToDoc();
                return false;
            }
        } askOnHide;
        askOnHide.browser = Emb;
        if (c.keyboard == Keyboard::AskedForThePageMeanwhile)
            before->installEventFilter(&askOnHide);

        write(longArticle);
        ASSERT_TRUE(waitUntil([&] { return !Emb->Busy() && before.isNull(); }, 20000)) << "the widget before went";
        QWidget *expected = c.keyboard == Keyboard::InTheSearchBox ? static_cast<QWidget *>(searchBox) : documentWindow();
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == expected; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
        if (expected == documentWindow()) {
            EXPECT_TRUE(waitUntil([&] { return Emb->Doc4()->hasFocus(); })) << "the page has the keyboard";
        }
    }
}

TEST_F(ArticleWindow, ZoomsFromCodeAndFromTheUserTellingTheHost)
{
    write(QStringLiteral("<p>Текст</p>"));
    std::vector<std::uint32_t> changes;
    Emb->OnZoomPercentChange = [&](TCustomHostedBrowser *, std::uint32_t percent) {
        changes.push_back(percent);
        return S_OK;
    };
    Emb->SetZoomPercent(150);
    EXPECT_DOUBLE_EQ(view()->zoomFactor(), 1.5);
    Emb->SetZoomPercent(900);
    EXPECT_DOUBLE_EQ(view()->zoomFactor(), 5.0);
    Emb->SetZoomPercent(100);
    Emb->SetZoom(4);
    EXPECT_EQ(Emb->Zoom(), 4);
    EXPECT_DOUBLE_EQ(view()->zoomFactor(), 1.3);
    Emb->SetZoom(2);

    // Ctrl and the wheel: the engine would zoom by itself without a word.
    // Over the document that has the focus: elsewhere the turn only gives it the focus.
    documentWindow()->setFocus();
    const QPointF at(20, 20);
    QWheelEvent up(at, documentWindow()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(documentWindow(), &up);
    EXPECT_DOUBLE_EQ(view()->zoomFactor(), 1.1);
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{150, 500, 100, 110}));
    EXPECT_EQ(Emb->ZoomPercent(), 100) << "the value last written";
}

TEST_F(ArticleWindow, TheHostStyleSheetShapesEveryPageAndCannotBreakOut)
{
    Emb->SetHostCSS(QStringLiteral("#box{width:123px;height:7px}</style><script>document.title='hacked'</script>"));
    write(QStringLiteral("<div id=box></div>"), QStringLiteral("short"));
    const auto box = Emb->Doc3()->getElementById(QStringLiteral("box"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(waitUntil([&] { return box->getBoundingClientRect().width() == 123; }));
    // A page longer than the engine takes as an inline address, and no
    // longer, its text not shown: laying out more only keeps a busy machine
    // from answering the reads in time.
    QString longPage;
    for (int i = 0; i < 32000; ++i)
        longPage += QStringLiteral("<p>Строка %1 длинной статьи</p>").arg(i);
    ASSERT_GT(longPage.toUtf8().toBase64().size(), 2 * 1024 * 1024);
    write(QStringLiteral("<div id=box></div><div hidden>") + longPage + QStringLiteral("</div>"), QStringLiteral("long"));
    const auto longBox = Emb->Doc3()->getElementById(QStringLiteral("box"));
    ASSERT_NE(longBox, nullptr);
    EXPECT_TRUE(waitUntil([&] { return longBox->getBoundingClientRect().width() == 123; }));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("long"));
}

TEST_F(ArticleWindow, TheUserAgentGoesOutAsOneHeaderAndTranslatedUrlsAreFollowed)
{
    LocalHttpServer server;
    Emb->SetUserAgent(QStringLiteral("Vocabulinarum/2\r\nX-Evil: 1"));
    Emb->SetUserAgentMode(uaInternal);
    Emb->OnTranslateUrl = [&](TCustomHostedBrowser *, const QString &in, QString &out) {
        if (in.endsWith(QLatin1String("/old")))
            out = server.url(QStringLiteral("/new")).toString();
    };
    Emb->Navigate(server.url(QStringLiteral("/old")).toString());
    ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));
    const QByteArray request = server.requests().first().head;
    EXPECT_TRUE(request.startsWith("GET /new ")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nUser-Agent: Vocabulinarum/2\r\n"));
    EXPECT_FALSE(request.contains("X-Evil"));

    // A NUL would stop the engine from starting any page at all.
    Emb->SetUserAgent(QStringLiteral("Vocabulinarum/3") + QChar(0) + QStringLiteral("X-Evil: 1"));
    Emb->Navigate(server.url(QStringLiteral("/nul")).toString());
    ASSERT_TRUE(Emb->Wait(10000));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("served"));
    const QList<LocalHttpServer::Request> sent = server.requestsOf("/nul");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().head.contains("\r\nUser-Agent: Vocabulinarum/3\r\n")) << sent.first().head.toStdString();
}

// In the registry mode the engine's own agent goes out with the user's
// additions, the component's among them, until the component takes its back.
TEST_F(ArticleWindow, TheRegistryModeAddsItsTokenToTheEnginesOwnAgent)
{
    QTemporaryDir dir;
    qputenv("VOCABULINARUM_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("registry.json"))));
    const auto restore = qScopeGuard([] { qunsetenv("VOCABULINARUM_REGISTRY"); });
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"
                                                    "\\User Agent\\Post Platform"),
                                     true));
        registry.WriteString(QStringLiteral("Other.Tool/1"), QString());
    }
    LocalHttpServer server;
    const auto agentOf = [&](const char *path) -> QByteArray {
        Emb->Navigate(server.url(QString::fromLatin1(path)).toString());
        if (!waitUntil([&] { return !server.requestsOf(path).isEmpty(); }))
            return {};
        const QByteArray head = server.requestsOf(path).first().head;
        const qsizetype at = head.indexOf("\r\nUser-Agent: ");
        return at < 0 ? QByteArray() : head.mid(at + 14, head.indexOf("\r\n", at + 2) - at - 14);
    };
    Emb->SetUserAgent(QStringLiteral("Vocab/2"));
    Emb->SetUserAgentMode(uaRegistry);
    const QByteArray withToken = agentOf("/registry");
    EXPECT_TRUE(withToken.startsWith("Mozilla/5.0 (")) << withToken.toStdString();
    EXPECT_TRUE(withToken.contains("; Other.Tool/1; Vocab/2) ")) << withToken.toStdString();
    EXPECT_TRUE(withToken.contains("Chrome/")) << "the engine's own agent: " << withToken.toStdString();

    Emb->SetUserAgentMode(uaDefault);
    const QByteArray taken = agentOf("/default");
    EXPECT_TRUE(taken.contains("; Other.Tool/1) ")) << taken.toStdString();
    EXPECT_FALSE(taken.contains("Vocab/2")) << taken.toStdString();
}

// The document window's activation follows its focus, and what the page
// copies goes past the host's data filter, which may put its own in place;
// a clipboard changed by another part of the program is left alone.
TEST_F(ArticleWindow, TheDocumentsActivationAndTheDataItCopiesReachTheHost)
{
    std::vector<bool> activations;
    Emb->OnOnDocWindowActivate = [&](TCustomHostedBrowser *, bool fActivate) { activations.push_back(fActivate); };
    QStringList filtered;
    QMimeData replacement;
    replacement.setText(QStringLiteral("заменено хозяином"));
    Emb->OnFilterDataObject = [&](TCustomHostedBrowser *, const QMimeData *pDO, const QMimeData *&ppDORet) {
        filtered << pDO->text();
        ppDORet = &replacement;
    };
    write(QStringLiteral("<p id=text>исходный текст</p>"));
    QWebEnginePage *page = view()->page();
    ASSERT_NE(Emb->Doc3()->getElementById(QStringLiteral("text")), nullptr); // the page has landed
    runScriptAndWait(page, QStringLiteral("document.addEventListener('mouseup', function() { window.clicked = true; }, true)"), 5000);
    click(QStringLiteral("text"));
    // The page has the whole click before its text is selected below: a click
    // that reached it later would put its caret in place of the selection.
    ASSERT_TRUE(waitUntil([&] { return runScriptAndWait(page, QStringLiteral("window.clicked === true"), 5000).toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return !activations.empty(); }));
    EXPECT_EQ(activations, std::vector<bool>{true});
    searchBox->setFocus();
    ASSERT_TRUE(waitUntil([&] { return activations.size() == 2; }));
    EXPECT_EQ(activations, (std::vector<bool>{true, false}));

    // Copied by command while the search box has the focus.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("до копирования"));
    ASSERT_EQ(Emb->InvokeCommand(nullptr, OLECMDID_SELECTALL), S_OK);
    ASSERT_EQ(Emb->InvokeCommand(nullptr, OLECMDID_COPY), S_OK);
    ASSERT_TRUE(waitUntil([&] { return clipboard->text() == QStringLiteral("заменено хозяином"); }))
        << clipboard->text().toStdString();
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_TRUE(filtered.first().contains(QStringLiteral("исходный текст"))) << filtered.first().toStdString();

    clipboard->setText(QStringLiteral("из поля поиска"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("из поля поиска"));
    EXPECT_EQ(filtered.size(), 1) << "not the page's data";

    // Without a replacement the page's data stays as it is.
    Emb->OnFilterDataObject = [&](TCustomHostedBrowser *, const QMimeData *pDO, const QMimeData *&) {
        filtered << pDO->text();
    };
    ASSERT_EQ(Emb->InvokeCommand(nullptr, OLECMDID_COPY), S_OK);
    ASSERT_TRUE(waitUntil([&] { return filtered.size() == 2; }));
    EXPECT_TRUE(clipboard->text().contains(QStringLiteral("исходный текст"))) << clipboard->text().toStdString();
}

TEST_F(ArticleWindow, ScriptErrorsAreReportedAndMessagesGoThroughTheHost)
{
    QStringList errors;
    Emb->OnScriptError = [&](QObject *, const QString &line, const QString &, const QString &, const QString &message,
                             const QString &, TScriptErrorAction &) { errors << line + u' ' + message; };
    QStringList messages;
    Emb->OnShowMessage = [&](QObject *, QWidget *, const QString &text, const QString &, std::uint32_t dwType,
                             const QString &, std::uint32_t, int &plResult) {
        messages << QStringLiteral("%1 %2").arg(text).arg(dwType, 0, 16);
        plResult = IDOK;
        return S_OK;
    };
    write(QStringLiteral("<script>\nalert('внимание');\ndocument.title=confirm('да?')?'yes':'no';\nnoSuchFunction();\n</script>"));
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(errors.first().startsWith(QLatin1String("4 Uncaught ReferenceError"))) << errors.first().toStdString();
    EXPECT_EQ(messages, QStringList({QStringLiteral("внимание 30"), QStringLiteral("да? 21")}));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("yes"));

    // Without a handler the control shows its own box.
    Emb->OnShowMessage = nullptr;
    QStringList boxes;
    const auto previous = setMessageBoxResponder([&](const MessageBoxRequest &r) {
        boxes << r.text;
        return IDCANCEL;
    });
    write(QStringLiteral("<script>document.title=confirm('ещё?')?'yes':'no';</script>"));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("no"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ещё?")});
    setMessageBoxResponder(previous);
}

TEST_F(ArticleWindow, MovingTheComponentToAnotherWindowKeepsItsPage)
{
    write(QStringLiteral("<p id=kept>Текст</p>"), QStringLiteral("kept"));
    ASSERT_EQ(Emb->Document()->title(), QStringLiteral("kept"));
    int loads = 0;
    Emb->OnDownloadBegin = [&](THB *) { ++loads; };
    QWidget other;
    auto *layout = new QVBoxLayout(&other);
    layout->addWidget(Emb);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    EXPECT_EQ(Emb->Document()->title(), QStringLiteral("kept"));
    EXPECT_NE(Emb->Doc3()->getElementById(QStringLiteral("kept")), nullptr);
    EXPECT_EQ(loads, 0);
    window.layout()->addWidget(Emb);
}

TEST_F(ArticleWindow, NewWindowsOpenOnlyWhereTheHostLetsThem)
{
    DesktopBrowser desktop;
    QStringList evaluated;
    Emb->OnEvaluateNewWindow = [&](TCustomHostedBrowser *, const QString &url, const QString &, const QString &,
                                   const QString &, bool, std::uint32_t dwFlags, std::uint32_t, HRESULT &Rezult) {
        evaluated << QUrl(url).fileName() + (dwFlags & NWMF_USERINITIATED ? u'!' : u'?');
        Rezult = url.endsWith(QLatin1String("blocked.htm")) ? S_FALSE : E_FAIL;
    };
    write(QStringLiteral("<a id=blocked href='file:///nowhere/blocked.htm' target=_blank style='font-size:40px'>первая</a><br>"
                         "<a id=allowed href='file:///nowhere/allowed.htm' target=_blank style='font-size:40px'>вторая</a>"));
    click(QStringLiteral("blocked"));
    click(QStringLiteral("allowed"));
    ASSERT_TRUE(waitUntil([&] { return !desktop.opened.isEmpty(); }));
    EXPECT_EQ(evaluated, QStringList({QStringLiteral("blocked.htm!"), QStringLiteral("allowed.htm!")}));
    EXPECT_EQ(desktop.opened, QStringList{QStringLiteral("allowed.htm")});
}

TEST_F(ArticleWindow, ADownloadTheHostTakesIsLeftToIt)
{
    QStringList taken;
    Emb->OnFileDownload = [&](TCustomHostedBrowser *, const QUrl &pmk, IInterface *, std::uint32_t, std::uint32_t,
                              IInterface *, const QString &, const QString &, std::uint32_t, HRESULT &Rezult) {
        taken << pmk.toString();
        Rezult = S_OK;
    };
    write(QStringLiteral("<a id=file href='data:text/plain,word' download='word.txt' style='font-size:40px'>скачать</a>"));
    click(QStringLiteral("file"));
    ASSERT_TRUE(waitUntil([&] { return !taken.isEmpty(); }));
    EXPECT_EQ(taken, QStringList{QStringLiteral("data:text/plain,word")});
}

TEST_F(ArticleWindow, DropsGoToTheHostWhenItHandlesThemAndNowhereWhenRefused)
{
    write(QStringLiteral("<p>Текст</p>"));
    QMimeData data;
    data.setText(QStringLiteral("слово"));
    const QPointF at(20, 20);
    const auto dragEnter = [&] {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(documentWindow(), &enter);
        return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
    };

    Emb->SetDropHandlingType(ddtNo);
    EXPECT_EQ(dragEnter(), Qt::IgnoreAction);

    QStringList heard;
    Emb->OnDragEnter = [&](QObject *, const QMimeData *dataObj, int grfKeyState, QPoint, int &dwEffect, HRESULT &) {
        heard << dataObj->text();
        TCustomHostedBrowser::DropEffect(grfKeyState, dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE);
    };
    Emb->OnDropEvent = [&](QObject *, const QMimeData *dataObj, int, QPoint, int &dwEffect, HRESULT &) {
        heard << QStringLiteral("dropped ") + dataObj->text();
        dwEffect = DROPEFFECT_COPY;
    };
    Emb->SetDropHandlingType(ddtMy);
    EXPECT_EQ(dragEnter(), Qt::MoveAction) << "Shift held: move";
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(documentWindow(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(heard, QStringList({QStringLiteral("слово"), QStringLiteral("dropped слово")}));
}

#include "HostedBrowserEngineTest.moc"

// A page written reaches the host through the calls a page navigated to
// does, in the same order: the host's information as the page begins, then
// the focus rule, the drop target and the update of the interface once it
// is there. Each page makes them once.
TEST_F(ArticleWindow, AWrittenPageGetsTheHostsCallsOfANavigatedOne)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.htm"));
    writeBytes(file, QByteArrayLiteral("<html><head><title>Файл</title></head><body><p>Файл</p></body></html>"));
    Emb->SetDropHandlingType(ddtCustom);
    QStringList calls;
    Emb->OnGetHostInfo = [&](TCustomHostedBrowser *, DOCHOSTUIINFO &) { calls << QStringLiteral("host info"); };
    Emb->OnAllowFocusChange = [&](QObject *, bool &) { calls << QStringLiteral("focus"); };
    Emb->OnGetDropTarget = [&](TCustomHostedBrowser *, IDropTarget *&) { calls << QStringLiteral("drop target"); };
    Emb->OnUpdateUI = [&](QObject *, HRESULT &) {
        if (calls.isEmpty() || calls.constLast() != QLatin1String("update"))
            calls << QStringLiteral("update");
    };
    const auto callsOf = [&](const std::function<void()> &show) {
        calls.clear();
        show();
        EXPECT_TRUE(waitUntil([&] { return !Emb->Busy() && calls.contains(QStringLiteral("update")); }));
        return calls;
    };
    const QStringList navigated = callsOf([&] { Emb->Navigate(file); });
    EXPECT_EQ(navigated, (QStringList{QStringLiteral("host info"), QStringLiteral("focus"), QStringLiteral("drop target"),
                                      QStringLiteral("update")}));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(callsOf([&] { write(QStringLiteral("<p>Страница</p>"), QStringLiteral("Страница %1").arg(page)); }), navigated);
    }
}
