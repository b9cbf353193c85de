#include "WebView.h"

#include "EngineCommands.h"
#include "ErrorHandler.h"
#include "PageWriter.h"
#include "WebEngineControl.h"
#include "WindowHelpers.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEngineContextMenuRequest>

namespace vocab {

namespace {

// The kind of menu for what lies under the pointer; the first that applies wins.
std::uint32_t contextMenuKind(const QWebEngineContextMenuRequest &request)
{
    if (request.isContentEditable())
        return CONTEXT_MENU_CONTROL;
    switch (request.mediaType()) {
    case QWebEngineContextMenuRequest::MediaTypeImage:
        return CONTEXT_MENU_IMAGE;
    case QWebEngineContextMenuRequest::MediaTypeVideo:
    case QWebEngineContextMenuRequest::MediaTypeAudio:
        return CONTEXT_MENU_IMGDYNSRC;
    default:
        break;
    }
    if (!request.linkUrl().isEmpty())
        return CONTEXT_MENU_ANCHOR;
    if (!request.selectedText().isEmpty())
        return CONTEXT_MENU_TEXTSELECT;
    return CONTEXT_MENU_DEFAULT;
}

} // namespace

WebView::WebView(WebEngineControl &control, QWidget *parent)
    : QWebEngineView(parent), m_control(control), m_filter(control, this)
{
    setWindowClassName(this, WindowClass::ShellDocObjectView);
    installEventFilter(&m_filter);
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    guarded([&] { handleContextMenu(event); });
}

void WebView::handleContextMenu(QContextMenuEvent *event)
{
    const QWebEngineContextMenuRequest *request = lastContextMenuRequest();
    if (m_control.closed() || !request || m_filter.takeEnginesMenuRequest())
        return;
    ContextMenuContext context;
    context.selectedText = request->selectedText();
    context.linkUrl = m_control.writer().shownUrl(request->linkUrl());
    context.mediaUrl = m_control.writer().shownUrl(request->mediaUrl());
    context.editable = request->isContentEditable();
    showContextMenu(contextMenuKind(*request), context, event->globalPos());
}

void WebView::showContextMenu(std::uint32_t kind, const ContextMenuContext &context, QPoint pt)
{
    if (auto *ui = m_control.site().as<IDocHostUIHandler>())
        if (ui->ShowContextMenu(kind, &pt, &m_control.commands(), &context) == S_OK)
            return;
    std::unique_ptr<QMenu> menu = m_control.CreateContextMenu(kind);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu.release()->popup(pt);
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWebEngineView::resizeEvent(event);
    guarded([&] {
        if (auto *ui = m_control.closed() ? nullptr : m_control.site().as<IDocHostUIHandler>()) {
            const QRect border = rect();
            ui->ResizeBorder(&border, nullptr, false);
        }
    });
}

bool WebView::event(QEvent *event)
{
    const bool handled = QWebEngineView::event(event);
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
        watchDocumentWindow();
        break;
    case QEvent::ChildPolished:
        watchDocumentWindow();
        break;
    case QEvent::Show:
    case QEvent::ParentChange:
        watchFrameWindow();
        break;
    default:
        break;
    }
    return handled;
}

void WebView::watchDocumentWindow()
{
    QWidget *document = focusProxy();
    if (document != m_documentWindow) {
        if (m_documentWindow)
            m_documentWindow->removeEventFilter(&m_filter);
        m_documentWindow = document;
        m_filter.setDocumentWindow(document);
        if (document) {
            setWindowClassName(document, WindowClass::InternetExplorerServer);
            document->installEventFilter(&m_filter);
        }
    }
    handKeyboardOn();
}

bool WebView::isEngineWidget(const QObject *object) const
{
    return object && object->parent() == this && object->isWidgetType()
        && !static_cast<const QWidget *>(object)->isWindow();
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (isEngineWidget(watched))
        guarded([&] { watchEngineWidget(static_cast<QWidget *>(watched), event); });
    return QWebEngineView::eventFilter(watched, event);
}

// The widgets the engine puts into the view, the document windows of the
// pages among them.
void WebView::watchEngineWidget(QWidget *widget, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        watchDocumentWindow();
        break;
    case QEvent::Hide:
        // Hidden by the engine itself, not with the window: the page it
        // holds is going, and the keyboard on it goes to the next.
        if (widget->isHidden() && window()->focusWidget() == widget)
            expectKeyboardHandedOn();
        break;
    case QEvent::FocusOut:
        // A document window destroyed with the keyboard on it leaves the
        // window without a focused widget (a window deactivated, or a pop-up
        // menu open, keeps its focused widget): the page's widget takes the
        // keyboard, once the destruction is over.
        if (!window()->focusWidget()) {
            expectKeyboardHandedOn();
            QMetaObject::invokeMethod(this, [this] { guarded([this] { handKeyboardOn(); }); }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
}

// Qt moves the keyboard off a widget being hidden to the next control of
// the window, by way of the view, and the engine passes it on the same way
// while it takes down the page before. Neither is the user leaving the
// page: the keyboard stays where it is, or goes from the widget of the page
// before to the new one.
bool WebView::focusNextPrevChild(bool next)
{
    QWidget *focused = window()->focusWidget();
    const bool onEngineWidget = isEngineWidget(focused);
    if ((onEngineWidget && focused->isHidden()) || replacingDocumentWindow()) {
        if (onEngineWidget) {
            expectKeyboardHandedOn();
            handKeyboardOn();
        }
        return true;
    }
    return QWebEngineView::focusNextPrevChild(next);
}

// The engine has shown, or is about to show, a new widget for the page and
// the widget of the page before is still there.
bool WebView::replacingDocumentWindow() const
{
    const QWidget *document = focusProxy();
    for (const QObject *child : children())
        if (child != document && isEngineWidget(child) && static_cast<const QWidget *>(child)->isHidden())
            return true;
    return false;
}

void WebView::focusDocument(Qt::FocusReason reason)
{
    QWidget *document = focusProxy();
    if (document && !document->isHidden()) {
        document->setFocus(reason);
        return;
    }
    // The engine is between the widget of one page and the next.
    expectKeyboardHandedOn();
}

void WebView::expectKeyboardHandedOn()
{
    if (m_keyboardToHandOn)
        return;
    m_keyboardToHandOn = true;
    m_keyboardWasOn = window()->focusWidget();
}

void WebView::handKeyboardOn()
{
    if (!m_keyboardToHandOn)
        return;
    QWidget *document = focusProxy();
    if (!document || document->isHidden())
        return; // until the engine shows it
    m_keyboardToHandOn = false;
    QWidget *focused = window()->focusWidget();
    if (focused == document)
        return;
    // The user has put the keyboard somewhere else meanwhile.
    if (focused && focused != m_keyboardWasOn && !isEngineWidget(focused))
        return;
    document->setFocus(Qt::OtherFocusReason);
}

void WebView::watchFrameWindow()
{
    QWidget *frame = window();
    if (frame == m_frameWindow || frame == this)
        return;
    if (m_frameWindow)
        m_frameWindow->removeEventFilter(&m_filter);
    m_frameWindow = frame;
    m_filter.setFrameWindow(frame);
    frame->installEventFilter(&m_filter);
}

} // namespace vocab
