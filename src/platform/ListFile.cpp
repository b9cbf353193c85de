#include "ListFile.h"

#include "AppError.h"
#include "AtomicFileWrite.h"
#include "FileErrorCause.h"
#include "LineBreaks.h"
#include "ListFileLines.h"

#include <QFile>
#include <QStringDecoder>

#include <iconv.h>

#include <cstring>
#include <optional>
#include <vector>

namespace vocab {

namespace {

QString decodeUtf16(const char *data, qsizetype size, bool bigEndian)
{
    // Only the file's first mark is its mark, and the caller has taken it off;
    // a U+FEFF after it is a character of the text like any other.
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(data, size));
}

} // namespace

ListFile::Mark ListFile::markOf(const char *data, qsizetype size)
{
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return {Encoding::Utf8, 3};
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return {Encoding::Utf16LE, 2};
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return {Encoding::Utf16BE, 2};
    return {Encoding::Ansi, 0};
}

QString ListFile::decodeBody(Encoding encoding, const char *data, qsizetype size)
{
    switch (encoding) {
    case Encoding::Utf8: {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        return decoder.decode(QByteArrayView(data, size));
    }
    case Encoding::Utf16LE:
        return decodeUtf16(data, size, false);
    case Encoding::Utf16BE:
        return decodeUtf16(data, size, true);
    case Encoding::Ansi:
        break;
    }
    return decodeAnsi(QByteArray::fromRawData(data, size));
}

namespace {

// Calls `visit` with each line of `text` in turn, as the list files break
// them: at CR LF, a lone CR or a lone LF, a final break adding no line. Stops
// early when `visit` returns false.
template <typename Visit>
void forEachLine(QStringView text, Visit &&visit)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        if (!visit(QStringView(p + start, i - start)))
            return;
        if (c == u'\r' && i + 1 < n && p[i + 1].unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        visit(QStringView(p + start, n - start));
}

} // namespace

QStringList ListFile::splitLines(const QString &text)
{
    QStringList lines;
    // Growing a list of 100 000 strings step by step moves them over and over.
    lines.reserve(text.count(u'\n') + 1);
    forEachLine(text, [&](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

QString ListFile::decodeAnsi(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    QByteArray out(bytes.size() * 2, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        // The one byte the code page leaves unassigned (0x98) becomes U+FFFD.
        ++in;
        --inLeft;
        *dst++ = char(0xFD);
        *dst++ = char(0xFF);
        outLeft -= 2;
    }
    iconv_close(cd);
    out.truncate(dst - out.data());
    return decodeUtf16(out.constData(), out.size(), false);
}

QStringList ListFile::decode(const QByteArray &bytes)
{
    return splitLines(decodeText(bytes));
}

QString ListFile::decodeText(const QByteArray &bytes)
{
    const Mark mark = markOf(bytes.constData(), bytes.size());
    return decodeBody(mark.encoding, bytes.constData() + mark.size, bytes.size() - mark.size);
}

QByteArray ListFile::encode(const QStringList &lines)
{
    qsizetype size = 3;
    for (const QString &line : lines)
        size += line.size() * 3 + 2;
    QByteArray out;
    out.reserve(size);
    out.append("\xEF\xBB\xBF", 3);
    for (const QString &line : lines) {
        out.append(line.toUtf8());
        out.append("\r\n", 2);
    }
    return out;
}

namespace {

void openForReading(QFile &file, QIODevice::OpenMode mode = QIODevice::ReadOnly)
{
    if (!file.open(mode))
        throw FileError(QStringLiteral("Не удаётся открыть файл \"%1\": %2").arg(file.fileName(), FileErrorCause(file)),
                        file.fileName());
}

[[noreturn]] void throwReadError(const QFile &file)
{
    throw FileError(QStringLiteral("Ошибка чтения файла \"%1\": %2").arg(file.fileName(), FileErrorCause(file)), file.fileName());
}

} // namespace

QByteArray ListFile::readBytes(const QString &path)
{
    QFile file(path);
    openForReading(file);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwReadError(file);
    return bytes;
}

QStringList ListFile::read(const QString &path)
{
    return decode(readBytes(path));
}

QStringList ListFile::decodeLines(const QByteArray &bytes, qsizetype first, qsizetype count)
{
    if (first < 0 || count <= 0)
        return {};
    const Mark mark = markOf(bytes.constData(), bytes.size());
    // In two-byte text a break is not one byte; such files are rare and
    // are decoded whole.
    if (mark.encoding == Encoding::Utf16LE || mark.encoding == Encoding::Utf16BE)
        return decode(bytes).mid(first, count);
    // In UTF-8 and in the ANSI code page CR and LF are single bytes that
    // never stand inside a character, so lines can be found before decoding.
    const char *end = bytes.constData() + bytes.size();
    const char *p = bytes.constData() + mark.size;
    for (qsizetype line = 0; line < first && p < end; ++line)
        p = LineBreaks::nextLine(p, end);
    const char *start = p;
    for (qsizetype line = 0; line < count && p < end; ++line)
        p = LineBreaks::nextLine(p, end);
    return splitLines(decodeBody(mark.encoding, start, p - start));
}

namespace {

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The run of lines equal to a key, in UTF-8 text that may come a piece at a
// time: each look is given all of the text so far. Lines are told apart as
// everywhere in these files (CR LF, lone CR, lone LF; a final break adds no
// line). The key is looked for as bytes, and only where it is found is the
// line around it looked at: a headword file holds many thousands of lines,
// and only the key's own need comparing. The key is never empty and holds no
// break, so a line equal to it is never empty and wherever it is found, it
// lies within one line.
class LineRunScanner {
public:
    LineRunScanner(QByteArrayView key, qsizetype start) : m_key(key), m_pos(start), m_searchFrom(start) {}

    // Looks at the lines of text[0, size) not looked at yet that are whole;
    // true once the run is known.
    bool look(const char *text, qsizetype size, bool atEnd)
    {
        const qsizetype limit = atEnd ? size : wholeLinesEnd(text, size);
        if (m_run.first < 0 && !findFirst(text, size, limit, atEnd))
            return atEnd;
        // The run goes on while the lines equal the key.
        while (m_pos < limit) {
            const qsizetype brk = LineBreaks::find(text + m_pos, text + limit) - text;
            if (brk - m_pos != m_key.size() || std::memcmp(text + m_pos, m_key.data(), std::size_t(m_key.size())) != 0)
                return true;
            ++m_run.count;
            m_pos = LineBreaks::afterBreak(text + brk, text + size) - text;
        }
        return atEnd;
    }

    ListFile::LineRun run() const { return m_run; }

private:
    // Just after the last break of text[m_pos, size) whose length is known:
    // a CR at the very end may be the first half of a CR LF.
    qsizetype wholeLinesEnd(const char *text, qsizetype size) const
    {
        qsizetype i = size;
        if (i > m_pos && text[i - 1] == '\r')
            --i;
        while (i > m_pos && !isBreak(text[i - 1]))
            --i;
        return i;
    }

    // The lines that begin in text[from, to), `to` being a line's start. The
    // byte at `to` is read: `to` lies before the text's end, but for a piece
    // that ends with a break, after which readLineRun puts a NUL.
    static qsizetype lineStarts(const char *text, qsizetype from, qsizetype to)
    {
        return LineBreaks::countLines(text + from, text + to);
    }

    // Looks for the first line equal to the key among the whole lines before
    // `limit`; the lines passed are counted only as far as it.
    bool findFirst(const char *text, qsizetype size, qsizetype limit, bool atEnd)
    {
        for (;;) {
            // The C library's search, which does not stop at every byte
            // equal to the key's first: in Cyrillic UTF-8 that is every
            // other byte.
            const void *found = m_searchFrom < limit ? memmem(text + m_searchFrom, std::size_t(limit - m_searchFrom), m_key.data(),
                                                            std::size_t(m_key.size()))
                                                     : nullptr;
            if (!found) {
                if (atEnd)
                    return false; // no line equals the key
                // Nothing found can begin before `limit`: a key found there
                // would reach over the break just before it.
                m_index += lineStarts(text, m_pos, limit);
                m_pos = m_searchFrom = limit;
                return false;
            }
            const qsizetype at = static_cast<const char *>(found) - text;
            const qsizetype after = at + m_key.size();
            const bool lineStart = at == m_pos || isBreak(text[at - 1]);
            const bool lineEnd = after < size ? isBreak(text[after]) : atEnd;
            if (lineStart && lineEnd) {
                m_index += lineStarts(text, m_pos, at);
                m_pos = at;
                m_run.first = m_index;
                return true;
            }
            m_searchFrom = at + 1;
        }
    }

    QByteArrayView m_key;
    qsizetype m_pos;        // the start of the first line not counted yet
    qsizetype m_index = 0;  // the number of m_pos's line
    qsizetype m_searchFrom; // where the key is looked for next
    ListFile::LineRun m_run;
};

// Whether the lines can be compared as UTF-8 bytes with `key`, the wanted
// line in UTF-8. In UTF-8 two lines are equal exactly when their bytes are,
// so the file need not be decoded; a broken sequence reads as U+FFFD, which
// a word holding that character has to be compared with.
bool comparedAsBytes(ListFile::Encoding encoding, QStringView wanted, const QByteArray &key)
{
    return encoding == ListFile::Encoding::Utf8 && wanted.isValidUtf16() && !wanted.contains(QChar::ReplacementCharacter)
        && !key.isEmpty() && !key.contains('\r') && !key.contains('\n');
}

} // namespace

ListFile::LineRun ListFile::findLineRun(const QByteArray &bytes, QStringView wanted)
{
    const Mark mark = markOf(bytes.constData(), bytes.size());
    const QByteArray key = wanted.toUtf8();
    if (comparedAsBytes(mark.encoding, wanted, key)) {
        LineRunScanner scanner(key, mark.size);
        scanner.look(bytes.constData(), bytes.size(), true);
        return scanner.run();
    }
    // Otherwise the lines are compared where they stand in the text; a
    // string for each would cost more than the search.
    LineRun run;
    qsizetype index = 0;
    forEachLine(decodeText(bytes), [&](QStringView line) {
        if (line == wanted) {
            if (run.first < 0)
                run.first = index;
            ++run.count;
        } else if (run.first >= 0) {
            return false;
        }
        ++index;
        return true;
    });
    return run;
}

ListFile::LineRun ListFile::readLineRun(const QString &path, QStringView wanted, qint64 firstReadBytes)
{
    // Read, not mapped: a map of a file that another program cuts short
    // while it is read ends the viewer with a bus error.
    QFile file(path);
    openForReading(file, QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QByteArray key = wanted.toUtf8();
    // The bytes are read into the same buffer every time, one for each
    // thread: a fresh one for every file would be fresh pages, each a fault
    // to take, and the all-dictionaries page reads a file of each dictionary.
    // A NUL follows the bytes read, as the scanner needs.
    thread_local std::vector<char> buffer;
    qsizetype size = 0;
    std::optional<LineRunScanner> scanner;
    for (qint64 piece = std::max<qint64>(firstReadBytes, 4);; piece = std::min(piece * 2, LastRunReadBytes)) {
        if (buffer.size() < std::size_t(size + piece + 1))
            buffer.resize(std::size_t(size + piece + 1));
        const qint64 got = file.read(buffer.data() + size, piece);
        if (got < 0 || file.error() != QFileDevice::NoError)
            throwReadError(file);
        size += got;
        buffer[std::size_t(size)] = '\0';
        const bool atEnd = got < piece;
        if (!scanner) {
            const Mark mark = markOf(buffer.data(), size);
            if (!comparedAsBytes(mark.encoding, wanted, key)) {
                QByteArray bytes = QByteArray(buffer.data(), size) + file.readAll();
                if (file.error() != QFileDevice::NoError)
                    throwReadError(file);
                return findLineRun(bytes, wanted);
            }
            scanner.emplace(key, mark.size);
        }
        if (scanner->look(buffer.data(), size, atEnd))
            return scanner->run();
    }
}

QStringList ListFile::readLines(const QString &path, qsizetype first, qsizetype count)
{
    // An article file is often many times the size of its headword file, and
    // the lines wanted may stand anywhere in it: it is looked at only as far
    // as the last of them, from where earlier reads found its lines to begin.
    return ListFileLines::Open(path).Lines(first, count);
}

void ListFile::writeBytes(const QString &path, const QByteArray &bytes)
{
    WriteFileAtomically(path, bytes);
}

void ListFile::write(const QString &path, const QStringList &lines)
{
    writeBytes(path, encode(lines));
}

QString StringList::namePart(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

QString StringList::valuePart(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

qsizetype StringList::IndexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < size(); ++i) {
        const QString &line = at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString StringList::Values(const QString &name) const
{
    const qsizetype i = IndexOfName(name);
    return i < 0 ? QString() : valuePart(at(i));
}

} // namespace vocab
