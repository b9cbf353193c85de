#pragma once

// The view of the engine control. It asks the host before the control's own
// context menu shows, reports its resizes, and puts the input filter on the
// widget that holds the document (which the engine makes with the first page
// and may make again) and on the window it lives in.
//
// The engine makes that widget anew whenever a page starts in another render
// process (a step between pages of different origins, a written page too
// long to go inline, its own error page): it hides the widget of the page
// before and destroys it later, and the keyboard on it goes, as it happens,
// to the new widget, to the next control of the window, or nowhere. The view
// hands it on itself: the keyboard that was on the page before is on the new
// page's widget once the engine shows it, and never left on a widget that
// is gone.

#include "DocumentInputFilter.h"
#include "HostInterfaces.h"

#include <QPointer>
#include <QWebEngineView>

#include <cstdint>

namespace vocab {

class WebEngineControl;

class WebView : public QWebEngineView {
    Q_OBJECT
public:
    WebView(WebEngineControl &control, QWidget *parent);

    // Puts the input filter on the document window when the engine has made
    // a new one, and gives it the keyboard that was on the one before.
    void watchDocumentWindow();

    // Gives the page shown the keyboard: its document window, or, while the
    // engine makes the page a new one, that one once it is shown.
    void focusDocument(Qt::FocusReason reason);

    // Asks the host for the context menu of this kind at `pt` (on the
    // screen) and shows the control's own when the host leaves it.
    void showContextMenu(std::uint32_t kind, const ContextMenuContext &context, QPoint pt);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void handleContextMenu(QContextMenuEvent *event);
    void watchFrameWindow();
    void watchEngineWidget(QWidget *widget, QEvent *event);
    bool isEngineWidget(const QObject *object) const;
    bool replacingDocumentWindow() const;
    void expectKeyboardHandedOn();
    void handKeyboardOn();

    WebEngineControl &m_control;
    DocumentInputFilter m_filter;
    QPointer<QWidget> m_documentWindow;
    QPointer<QWidget> m_frameWindow;
    // The keyboard goes to the document window the engine shows next,
    // unless it has been put elsewhere in the window meanwhile: on the
    // widget it was on when the hand-on was asked for, or on none, it has not.
    bool m_keyboardToHandOn = false;
    QPointer<QWidget> m_keyboardWasOn;
};

} // namespace vocab
