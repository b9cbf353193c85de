#include "ClipboardFilter.h"

#include "ErrorHandler.h"
#include "HostInterfaces.h"
#include "PageWriter.h"
#include "WebEngineControl.h"
#include "WebView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScopedValueRollback>

#include <memory>

namespace vocab {

namespace {

// The engine writes the clipboard a moment after the command, once the page
// has given it the selection; a busy machine may take its time.
constexpr int ExpectedWithinMs = 10000;

// What the page put there with every address of a written page given as the
// place it stands for (a copied link, or the links of copied text, which the
// engine writes out whole); null where it holds none.
std::unique_ptr<QMimeData> withShownAddresses(const QMimeData &given, const PageWriter &writer)
{
    // The scheme's name begins every page's name too.
    const QByteArray mark = PageWriter::SchemeName.toLatin1();
    auto shown = std::make_unique<QMimeData>();
    bool changed = false;
    for (const QString &format : given.formats()) {
        QByteArray data = given.data(format);
        if (format.startsWith(QLatin1String("text/")) && data.contains(mark)) {
            data = writer.shownText(QString::fromUtf8(data)).toUtf8();
            changed = true;
        }
        shown->setData(format, data);
    }
    return changed ? std::move(shown) : nullptr;
}

} // namespace

ClipboardFilter::ClipboardFilter(WebEngineControl &control) : QObject(nullptr), m_control(control)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardFilter::handleChange);
}

void ClipboardFilter::expectPageData()
{
    m_expected.setRemainingTime(ExpectedWithinMs);
}

bool ClipboardFilter::changeIsThePages() const
{
    if (!m_expected.hasExpired())
        return true;
    const QWidget *view = m_control.view();
    const QWidget *focus = QApplication::focusWidget();
    return view && focus && (focus == view || view->isAncestorOf(focus));
}

void ClipboardFilter::handleChange()
{
    if (m_replacing || m_control.closed() || !changeIsThePages())
        return;
    m_expected.setRemainingTime(0);
    guarded([&] {
        auto *ui = m_control.site().as<IDocHostUIHandler>();
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QMimeData *given = clipboard->mimeData();
        if (!given)
            return;
        std::unique_ptr<QMimeData> shown = withShownAddresses(*given, m_control.writer());
        if (shown)
            given = shown.get();
        const QMimeData *replacement = nullptr;
        if (!ui || ui->FilterDataObject(given, replacement) != S_OK || !replacement || replacement == given) {
            if (shown) {
                const QScopedValueRollback replacing(m_replacing, true);
                clipboard->setMimeData(shown.release());
            }
            return;
        }
        // The host keeps its object; the clipboard gets a copy of its own.
        auto *copy = new QMimeData;
        for (const QString &format : replacement->formats())
            copy->setData(format, replacement->data(format));
        const QScopedValueRollback replacing(m_replacing, true);
        clipboard->setMimeData(copy);
    });
}

} // namespace vocab
