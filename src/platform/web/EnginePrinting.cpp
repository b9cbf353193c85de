/*
 * Prints and previews the page by having the engine lay it out as a PDF with the printer's page
 * size and fitted margins. Each PDF page is then drawn onto the printer as a picture, with the
 * header and the footer painted into the margin bands. For a PDF file with no header or footer,
 * the engine's bytes are written as they are. The printer is picked by a replaceable chooser, or
 * by a dialog or the default printer. Waits for the engine and the PDF run nested event loops that
 * hold back user input and stop after LayoutTimeoutMs.
 */
#include "EnginePrinting.h"

#include "AppError.h"
#include "ListFile.h"
#include "OleCommands.h"
#include "PageSetupDialog.h"
#include "PageSetupStore.h"
#include "PageWriter.h"
#include "WindowHelpers.h"

#include <QBuffer>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <memory>
#include <optional>

namespace vocab {

namespace {

// How long the engine may take to lay out a page for printing.
constexpr int LayoutTimeoutMs = 60000;
// These cap the resolution of the page pictures, through the minimum taken in printOnto.
constexpr int PrintDpi = 300;
constexpr int PreviewDpi = 150;
// The margins never take more of the page than this share.
constexpr double MarginShareMax = 0.8;
constexpr double HeaderFooterPointSize = 9;

HRESULT chooseWithDialogOrDefault(QPrinter &printer, bool prompt, QWidget *parent)
{
    // Without a prompt, the default printer is used, and E_FAIL is returned when there is none.
    if (!prompt) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return E_FAIL;
        printer.setPrinterName(info.printerName());
        return S_OK;
    }
    // The browser's print dialog is a standard dialog to the dialog watch.
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    setWindowClassName(dialog, WindowClass::StandardDialog);
    const int answer = dialog->exec();
    delete dialog; // null already when its parent went while it was open
    // Any answer other than Accepted, a closed dialog included, counts as cancelled.
    return answer == QDialog::Accepted ? S_OK : OLECMDERR_E_CANCELED;
}

PrinterChooser &chooser()
{
    // The chooser is empty until setPrinterChooser fills it, and print falls back to
    // chooseWithDialogOrDefault while it is empty.
    static PrinterChooser c;
    return c;
}

// The margins, made smaller where they would leave too little of the page.
QMarginsF fitted(QMarginsF m, const QSizeF &pageInches)
{
    // Worked case: a page 8.5 inches wide allows 6.8 inches; margins of 4 and 4 add up to 8, so f
    // = 0.85 and each becomes 3.4. Each pair is scaled separately, keeping its ratio.
    const double across = m.left() + m.right();
    if (across > pageInches.width() * MarginShareMax) {
        const double f = pageInches.width() * MarginShareMax / across;
        m.setLeft(m.left() * f);
        m.setRight(m.right() * f);
    }
    const double down = m.top() + m.bottom();
    if (down > pageInches.height() * MarginShareMax) {
        const double f = pageInches.height() * MarginShareMax / down;
        m.setTop(m.top() * f);
        m.setBottom(m.bottom() * f);
    }
    return m;
}

// The engine's PDF of the page, waited for with the user's input held back;
// empty when the engine gives none in time or the page goes.
QByteArray layoutAsPdf(QWebEnginePage *page, const QPageLayout &layout)
{
    // The result is shared and the loop is tracked by QPointer, so a callback that arrives after
    // the return neither writes to freed storage nor quits a destroyed loop.
    auto result = std::make_shared<std::optional<QByteArray>>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    page->printToPdf(
        [result, waiting](const QByteArray &bytes) {
            *result = bytes;
            if (waiting)
                waiting->quit();
        },
        layout);
    // If the callback has already run synchronously, there is nothing to wait for. Otherwise the
    // timeout or the page's destruction ends the wait and leaves the result empty.
    if (!result->has_value()) {
        QTimer::singleShot(LayoutTimeoutMs, &loop, &QEventLoop::quit);
        QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return result->value_or(QByteArray());
}

bool loaded(QPdfDocument &pdf, QIODevice &bytes)
{
    pdf.load(&bytes);
    // The wait lasts only while the status is Loading and ends on any change or on timeout;
    // success needs Ready and at least one page.
    if (pdf.status() == QPdfDocument::Status::Loading) {
        QEventLoop loop;
        QObject::connect(&pdf, &QPdfDocument::statusChanged, &loop, [&] {
            if (pdf.status() != QPdfDocument::Status::Loading)
                loop.quit();
        });
        QTimer::singleShot(LayoutTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return pdf.status() == QPdfDocument::Status::Ready && pdf.pageCount() > 0;
}

// One line of header or footer in its band: the right and centre parts as
// they are, the left one shortened to the room they leave.
void drawParts(QPainter &painter, const QRectF &band, const HeaderFooterParts &parts)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    constexpr int Flags = Qt::AlignVCenter | Qt::TextSingleLine;
    const double gap = metrics.averageCharWidth() * 2;
    const double rightWidth = metrics.horizontalAdvance(parts[2]);
    const double centreWidth = metrics.horizontalAdvance(parts[1]);
    // Worked case: in a band 1000 wide with a right part of 200 and a gap of 20, the left part
    // gets 780. A centre part 300 wide then limits it to (1000-300)/2-20 = 330, and the room is
    // never below 0.
    double leftRoom = band.width() - (parts[2].isEmpty() ? 0 : rightWidth + gap);
    if (!parts[1].isEmpty())
        leftRoom = std::min(leftRoom, (band.width() - centreWidth) / 2 - gap);
    painter.drawText(band, Flags | Qt::AlignLeft, metrics.elidedText(parts[0], Qt::ElideRight, std::max(0.0, leftRoom)));
    painter.drawText(band, Flags | Qt::AlignHCenter, parts[1]);
    painter.drawText(band, Flags | Qt::AlignRight, parts[2]);
}

// A page as a picture. The engine leaves the margins of its pages
// transparent; they are made white, so that no edge shows where they meet
// the page's own white.
QImage pagePicture(QPdfDocument &pdf, int page, double dpi)
{
    // Points are 1/72 inch, so a page 612 points wide at 150 dpi becomes 1275 pixels.
    const QSize pixels = (pdf.pagePointSize(page) * dpi / 72.0).toSize();
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, pdf.render(page, pixels));
    return picture;
}

// Keeps the preview open while it paints: the printer it paints on is the
// preview's own, and the engine is waited for with events still running.
class PaintingGuard : public QObject {
public:
    using QObject::QObject;
    int painting = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Close is swallowed while a paint is under way; the counter lets nested paints each hold
        // it.
        if (painting > 0 && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

PrinterChooser setPrinterChooser(PrinterChooser c)
{
    // Installs the new chooser and returns the old one, so a caller can put it back.
    std::swap(chooser(), c);
    return c;
}

EnginePrinting::EnginePrinting(QWebEnginePage *page) : PageDialogOwner(page) {}

HRESULT EnginePrinting::print(std::uint32_t option, const QVariant &in)
{
    if (!m_page)
        return E_UNEXPECTED;
    const PageSetupValues setup = ReadPageSetupValues();
    PrintTexts texts{setup.header, setup.footer};
    // A list argument with at least two items replaces the stored header and footer, first item
    // first.
    if (const QVariantList given = in.toList(); given.size() >= 2)
        texts = {given.at(0).toString(), given.at(1).toString()};
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(shownText(m_page, m_page->title()));
    const bool prompt = option != OLECMDEXECOPT_DONTPROMPTUSER;
    HRESULT chosen;
    {
        const ModalSpan modal(*this);
        chosen = chooser() ? chooser()(printer, prompt, dialogParent()) : chooseWithDialogOrDefault(printer, prompt, dialogParent());
    }
    if (chosen != S_OK)
        return chosen;
    // The page can go while the printer is being chosen, so it is checked again.
    if (!m_page)
        return E_UNEXPECTED;
    return printOnto(m_page, printer, texts, setup.marginsInches, PrintDpi);
}

HRESULT EnginePrinting::preview(const QVariant &in)
{
    // A non-empty string argument is refused as not supported.
    if (in.typeId() == QMetaType::QString && !in.toString().isEmpty())
        return OLECMDERR_E_NOTSUPPORTED;
    if (!m_page)
        return E_UNEXPECTED;
    const PageSetupValues setup = ReadPageSetupValues();
    auto *dialog = new QPrintPreviewDialog(dialogParent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    setWindowClassName(dialog, WindowClass::EngineDialog);
    dialog->setWindowTitle(QStringLiteral("Предварительный просмотр"));
    dialog->printer()->setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    dialog->printer()->setDocName(shownText(m_page, m_page->title()));
    // The guard is a child of the dialog and goes with it.
    auto *guard = new PaintingGuard(dialog);
    dialog->installEventFilter(guard);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [page = m_page, guard, texts = PrintTexts{setup.header, setup.footer},
                      margins = setup.marginsInches](QPrinter *printer) {
                         // When the page reads null the preview is left unpainted.
                         if (!page)
                             return;
                         ++guard->painting;
                         printOnto(page, *printer, texts, margins, PreviewDpi);
                         --guard->painting;
                     });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return S_OK;
}

HRESULT EnginePrinting::pageSetup(std::uint32_t option)
{
    // Without a prompt nothing changes, and success is returned.
    if (option == OLECMDEXECOPT_DONTPROMPTUSER)
        return S_OK;
    QPointer<PageSetupDialog> dialog = new PageSetupDialog(ReadPageSetupValues(), dialogParent());
    int answer;
    {
        const ModalSpan modal(*this);
        answer = dialog->exec();
    }
    // A dialog destroyed while open counts as cancelled; its values are read before it is deleted,
    // and only an accepted dialog stores them.
    if (!dialog)
        return OLECMDERR_E_CANCELED;
    const PageSetupValues values = dialog->values();
    delete dialog;
    if (answer != QDialog::Accepted)
        return OLECMDERR_E_CANCELED;
    WritePageSetupValues(values);
    return S_OK;
}

HRESULT EnginePrinting::printOnto(QWebEnginePage *page, QPrinter &printer, const PrintTexts &texts,
                                  const QMarginsF &marginsInches, int maxDpi)
{
    const QPageLayout printerLayout = printer.pageLayout();
    const QMarginsF margins = fitted(marginsInches, printerLayout.fullRect(QPageLayout::Inch).size());
    const QPageLayout layout(printerLayout.pageSize(), printerLayout.orientation(), margins, QPageLayout::Inch);
    // The title and the address are read before the layout wait, since the page can be destroyed
    // during that event loop and is not touched afterwards.
    const QString title = shownText(page, page->title());
    const QString url = shownText(page, page->url().toString());
    QByteArray bytes = layoutAsPdf(page, layout);
    if (bytes.isEmpty())
        return E_FAIL;

    const bool plain = texts.header.isEmpty() && texts.footer.isEmpty();
    // With no header or footer and a named PDF file as output, the engine's PDF is written
    // directly and not redrawn.
    if (plain && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        try {
            ListFile::writeBytes(printer.outputFileName(), bytes);
            return S_OK;
        } catch (const FileError &) {
            return E_FAIL;
        }
    }

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    if (!loaded(pdf, buffer))
        return E_FAIL;
    // Full-page mode puts the origin at the paper's corner, so the margin bands are measured from
    // there in device pixels, with inches multiplied by the printer's resolution.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return E_FAIL;
    QFont font = painter.font();
    font.setPointSizeF(HeaderFooterPointSize);
    painter.setFont(font);
    const QRectF paper(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    const double perInch = printer.resolution();
    // A 1200 dpi printer with a cap of 300 gets pictures made at 300 dpi and stretched over the
    // paper.
    const double dpi = std::min(printer.resolution(), maxDpi);
    const QRectF headerBand(margins.left() * perInch, 0, paper.width() - (margins.left() + margins.right()) * perInch,
                            margins.top() * perInch);
    const QRectF footerBand(headerBand.left(), paper.height() - margins.bottom() * perInch, headerBand.width(),
                            margins.bottom() * perInch);
    // The page number counts from 1, and the total is the PDF's page count.
    HeaderFooterFields fields{title, url, QDateTime::currentDateTime(), 1, pdf.pageCount()};
    for (int i = 0; i < pdf.pageCount(); ++i) {
        // A new sheet is started before every page after the first, and a failure there stops the
        // print with E_FAIL.
        if (i > 0 && !printer.newPage())
            return E_FAIL;
        painter.drawImage(paper, pagePicture(pdf, i, dpi));
        fields.page = i + 1;
        drawParts(painter, headerBand, ExpandHeaderFooter(texts.header, fields));
        drawParts(painter, footerBand, ExpandHeaderFooter(texts.footer, fields));
    }
    return painter.end() ? S_OK : E_FAIL;
}

} // namespace vocab
