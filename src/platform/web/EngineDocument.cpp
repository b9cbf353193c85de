/*
 * Wraps a page's document, window, elements and selection as objects whose members each build a
 * short script from a stored script expression and read or run it through the shared PageScripts.
 * Nothing is cached: an element holds only its expression, so every call evaluates it afresh
 * against whatever it names at that moment. Text given to write is collected until close, which
 * hands it to the PageWriter when there is one and otherwise rewrites the document by script.
 * invokeInWindow runs a script body inside a try block and turns a failed or missing answer into
 * an EOleException; frame documents are further EngineDocuments over frames[index] with no writer.
 */
#include "EngineDocument.h"

#include "EngineCommands.h"
#include "EngineTextRange.h"
#include "OleError.h"
#include "PageWriter.h"
#include "ScriptRunner.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace vocab {

namespace {

// Only builds the script text and evaluates nothing; for example "window" gives
// "window.getSelection()".
QString selectionOf(const QString &window)
{
    return window + QStringLiteral(".getSelection()");
}

class EngineSelection : public IHTMLSelectionObject {
public:
    // The scripts are held by reference, so they must outlive the selection.
    EngineSelection(const PageScripts &scripts, QString window) : m_scripts(scripts), m_window(std::move(window)) {}
    QString type() const override
    {
        // "Text" needs at least one range that is not collapsed, so a bare caret reads as "None".
        const bool text = m_scripts.readBool(
            QStringLiteral("(function(s){return s.rangeCount>0&&!s.isCollapsed;})(%1)").arg(selectionOf(m_window)));
        return text ? QStringLiteral("Text") : QStringLiteral("None");
    }
    std::unique_ptr<IHTMLTxtRange> createRange() const override
    {
        return EngineTextRange::ofSelection(m_scripts, m_window);
    }

private:
    const PageScripts &m_scripts;
    QString m_window;
};

} // namespace

// The expression is wrapped in parentheses so a compound expression keeps its meaning when the
// member is appended; the name goes in unquoted, so it has to be a plain identifier.
QString EngineElement::property(const char *name) const
{
    return m_scripts.readString(QStringLiteral("(%1).%2").arg(m_expression, QLatin1String(name)));
}

QString EngineElement::tagName() const { return property("tagName"); }
QString EngineElement::innerText() const { return property("innerText"); }
QString EngineElement::innerHTML() const { return property("innerHTML"); }
QString EngineElement::outerHTML() const { return property("outerHTML"); }

void EngineElement::setInnerHTML(const QString &html)
{
    // The new markup is passed through jsString rather than pasted into the script as it stands.
    m_scripts.run(QStringLiteral("(%1).innerHTML=%2;").arg(m_expression, jsString(html)));
}

void EngineElement::focus()
{
    m_scripts.run(QStringLiteral("(%1).focus();").arg(m_expression));
}

QRect EngineElement::getBoundingClientRect() const
{
    const QVariantList box = m_scripts
                                 .read(QStringLiteral("(function(r){return [r.left,r.top,r.width,r.height];})((%1).getBoundingClientRect())")
                                           .arg(m_expression))
                                 .toList();
    // Any answer that is not a list of exactly four numbers yields an empty QRect.
    if (box.size() != 4)
        return {};
    // The order is left, top, width, height, as the script built the list; each value is rounded
    // to a whole pixel, so 12.4 becomes 12.
    return QRect(qRound(box[0].toDouble()), qRound(box[1].toDouble()), qRound(box[2].toDouble()), qRound(box[3].toDouble()));
}

// The window expression is kept alongside the body's own expression so text ranges can be made
// over that window.
EngineBodyElement::EngineBodyElement(const PageScripts &scripts, const QString &window)
    : EngineElement(scripts, window + QStringLiteral(".document.body")), m_window(window)
{
}

std::unique_ptr<IHTMLTxtRange> EngineBodyElement::createTextRange() const
{
    return EngineTextRange::overBody(scripts(), m_window);
}

// Everything goes into one map keyed by lower-case names; the column and the code are stored as
// empty strings.
ScriptErrorEvent::ScriptErrorEvent(int line, const QString &message, const QString &url)
{
    // The engine gives neither the column nor an error number.
    m_properties.insert(QStringLiteral("errorline"), line);
    m_properties.insert(QStringLiteral("errorcharacter"), QString());
    m_properties.insert(QStringLiteral("errorcode"), QString());
    m_properties.insert(QStringLiteral("errormessage"), message);
    m_properties.insert(QStringLiteral("errorurl"), url);
}

bool ScriptErrorEvent::getProperty(const QString &name, QVariant &value) const
{
    // The asked name is lowered before the lookup, so "ErrorLine" finds the "errorline" entry; an
    // unknown name leaves value untouched and returns false.
    const auto it = m_properties.constFind(name.toLower());
    if (it == m_properties.constEnd())
        return false;
    value = *it;
    return true;
}

void EngineWindow::scrollBy(int x, int y)
{
    // The arg calls fill %1, %2 and %3 in turn; a window "w" with 5 and -10 gives
    // "w.scrollBy(5,-10);".
    m_scripts.run(QStringLiteral("%1.scrollBy(%2,%3);").arg(m_window).arg(x).arg(y));
}

// The document expression is derived from the window expression, so "window.frames[0]" becomes
// "window.frames[0].document"; the window and script members are built over the same window
// expression.
EngineDocument::EngineDocument(const PageScripts &scripts, PageWriter *writer, EngineCommands &commands, QString window)
    : m_scripts(scripts),
      m_writer(writer),
      m_commands(commands),
      m_windowExpression(std::move(window)),
      m_document(m_windowExpression + QStringLiteral(".document")),
      m_window(scripts, m_windowExpression),
      m_script(scripts, m_windowExpression)
{
}

// With the document "window.document", of("title") gives "window.document.title".
QString EngineDocument::of(const char *member) const
{
    return m_document + u'.' + QLatin1String(member);
}

QString EngineDocument::title() const { return m_scripts.readString(of("title")); }
QString EngineDocument::url() const { return m_scripts.readString(of("URL")); }
QString EngineDocument::charset() const { return m_scripts.readString(of("characterSet")); }
QString EngineDocument::cookie() const { return m_scripts.readString(of("cookie")); }
QString EngineDocument::readyState() const { return m_scripts.readString(of("readyState")); }
QString EngineDocument::compatMode() const { return m_scripts.readString(of("compatMode")); }

void EngineDocument::setCharset(const QString &charset)
{
    // A loaded document keeps the encoding it was read with; the new one
    // applies to documents that name none, from the next load (a refresh).
    if (m_charsetHook) {
        // A hook set on the document takes the charset in place of the page's setting, and the
        // page setting is then left alone.
        m_charsetHook(charset);
        return;
    }
    // With no page and no hook the call does nothing.
    if (QWebEnginePage *page = m_scripts.page())
        page->settings()->setDefaultTextEncoding(charset);
}

QString EngineDocument::designMode() const
{
    // The engine answers in lower case and knows no "inherit".
    const QString mode = m_scripts.readString(of("designMode"));
    // Only "on" and "off" are turned into "On" and "Off"; any other answer is passed on as read.
    if (mode == QLatin1String("on"))
        return QStringLiteral("On");
    if (mode == QLatin1String("off"))
        return QStringLiteral("Off");
    return mode;
}

void EngineDocument::setDesignMode(const QString &mode)
{
    // Anything other than "On" in any letter case, an empty string included, switches design mode
    // off.
    const char *value = mode.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0 ? "on" : "off";
    m_scripts.run(QStringLiteral("%1='%2';").arg(of("designMode"), QLatin1String(value)));
}

std::unique_ptr<IHTMLElement> EngineDocument::elementIfPresent(const QString &expression) const
{
    // The expression is evaluated here once as a truth test and again on each later element call,
    // so a missing element (null) gives nullptr.
    if (!m_scripts.readBool(expression))
        return nullptr;
    return std::make_unique<EngineElement>(m_scripts, expression);
}

std::unique_ptr<IHTMLElement> EngineDocument::body() const
{
    if (!m_scripts.readBool(of("body")))
        return nullptr;
    // The body element is returned instead of a plain element so that callers can make text ranges
    // over it.
    return std::make_unique<EngineBodyElement>(m_scripts, m_windowExpression);
}

std::unique_ptr<IHTMLElement> EngineDocument::documentElement() const
{
    return elementIfPresent(of("documentElement"));
}

std::unique_ptr<IHTMLElement> EngineDocument::getElementById(const QString &id) const
{
    return elementIfPresent(QStringLiteral("%1.getElementById(%2)").arg(m_document, jsString(id)));
}

std::unique_ptr<IHTMLElement> EngineDocument::activeElement() const
{
    // The element is kept in a list of the program's own script world, which
    // the page can neither see nor change, so the binding holds while the
    // focus moves on.
    const QVariant index = m_scripts.read(
        QStringLiteral("(function(e){if(!e)return -1;var r=window.__vocabElements||(window.__vocabElements=[]);"
                       "r.push(e);return r.length-1;})(%1)")
            .arg(of("activeElement")));
    // -1 or no answer means there was no active element. The list grows by one entry on each call
    // that finds one.
    if (!index.isValid() || index.toInt() < 0)
        return nullptr;
    return std::make_unique<EngineElement>(m_scripts, QStringLiteral("window.__vocabElements[%1]").arg(index.toInt()));
}

std::unique_ptr<IHTMLSelectionObject> EngineDocument::selection() const
{
    return std::make_unique<EngineSelection>(m_scripts, m_windowExpression);
}

void EngineDocument::write(const QString &text)
{
    // The first write after a close starts a fresh buffer, and every later write appends to it.
    if (!m_open) {
        m_written.clear();
        m_open = true;
    }
    m_written += text;
}

void EngineDocument::close()
{
    // A close with no write before it changes nothing.
    if (!m_open)
        return;
    m_open = false;
    // The buffer is moved out and then cleared, so the object is ready for the next write even if
    // the writer throws.
    const QString text = std::move(m_written);
    m_written.clear();
    if (m_writer) {
        m_writer->writePage(text);
        return;
    }
    // With no writer, the script opens, writes and closes the document, which replaces its whole
    // content with the text.
    m_scripts.run(QStringLiteral("(function(d){d.open();d.write(%1);d.close();})(%2);").arg(jsString(text), m_document));
}

bool EngineDocument::execCommand(const QString &command, bool showUI, const QVariant &value)
{
    // showUI goes in as a literal; an invalid value becomes null and any other value is passed as
    // a quoted string; the answer is read as a bool.
    return m_scripts
        .read(QStringLiteral("%1.execCommand(%2,%3,%4)")
                  .arg(m_document, jsString(command), showUI ? QStringLiteral("true") : QStringLiteral("false"),
                       value.isValid() ? jsString(value.toString()) : QStringLiteral("null")))
        .toBool();
}

bool EngineDocument::queryCommandEnabled(const QString &command) const
{
    return m_scripts.readBool(QStringLiteral("%1.queryCommandEnabled(%2)").arg(m_document, jsString(command)));
}

bool EngineDocument::queryCommandState(const QString &command) const
{
    return m_scripts.readBool(QStringLiteral("%1.queryCommandState(%2)").arg(m_document, jsString(command)));
}

IOleCommandTarget *EngineDocument::commandTarget()
{
    // Returns the shared EngineCommands, which this document does not own.
    return &m_commands;
}

void EngineDocument::focus()
{
    m_scripts.run(QStringLiteral("%1.focus();").arg(m_windowExpression));
}

bool EngineDocument::hasFocus() const
{
    return m_scripts.readBool(QStringLiteral("%1.hasFocus()").arg(m_document));
}

QVariant EngineDocument::Invoke(const QString &body, const QVariantList &args) const
{
    return invokeInWindow(m_scripts, m_windowExpression, body, args);
}

// Inside the body, a holds the arguments, w the window and d its document. The line break before
// the closing brace keeps a body that ends in a line comment from commenting out the rest of the
// wrapper.
QVariant invokeInWindow(const PageScripts &scripts, const QString &window, const QString &body, const QVariantList &args)
{
    // The window is reached inside the guard, so a frame that is gone or of
    // another origin fails as a call does.
    const QString script = QStringLiteral("(function(a){try{var w=%1,d=w.document;return {ok:true,v:(function(){%2\n})()};}"
                                          "catch(e){return {ok:false,name:String(e&&e.name),message:String(e)};}})(%3)")
                               .arg(window, body, jsArray(args));
    bool answered = false;
    const QVariantMap answer = scripts.evaluate(script, &answered).toMap();
    // No answer, or an empty map, is reported as E_FAIL.
    if (!answered || answer.isEmpty())
        throw EOleException(E_FAIL, QStringLiteral("Страница не ответила на вызов"));
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        // A SecurityError, as raised by a frame of another origin, becomes E_ACCESSDENIED; any
        // other thrown error becomes DISP_E_EXCEPTION carrying the error's text.
        const bool denied = answer.value(QStringLiteral("name")).toString() == QLatin1String("SecurityError");
        throw EOleException(denied ? E_ACCESSDENIED : DISP_E_EXCEPTION, answer.value(QStringLiteral("message")).toString());
    }
    return answer.value(QStringLiteral("v"));
}

std::unique_ptr<EngineDocument> EngineDocument::frameDocument(int index) const
{
    // A frame document gets no writer, so its close always rewrites by script; index 2 names
    // "<window>.frames[2]".
    return std::make_unique<EngineDocument>(m_scripts, nullptr, m_commands,
                                            QStringLiteral("%1.frames[%2]").arg(m_windowExpression).arg(index));
}

} // namespace vocab
