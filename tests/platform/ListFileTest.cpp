/*
 * Checks how list files turn into lines and back. ListFile::decode is the reference; decodeLines
 * and readLines read part of a file, and findLineRun and readLineRun locate a run of equal lines,
 * in memory or through the file in pieces. encode and the write functions put lines back, and
 * LineList and StringList are built on the same rules. One table of decode cases drives most
 * tests, so each partial or piecewise reader is held to what decode gives for the whole file. The
 * write tests use a hard link and a file size limit to show that a finished or failed write leaves
 * the old file's bytes in place.
 */
#include "ListFile.h"

#include "AppError.h"
#include "LineList.h"
#include "TestSupport.h"

#include <unistd.h>

#include <random>

using namespace vocab;
using vocab::test::FileSizeLimit;
using vocab::test::hex;

namespace {

// One decode reference: the raw bytes of a file and the lines decode must give for them, with name
// labelling a failure.
struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

// Builds UTF-16 little-endian bytes, low byte first for each code unit (so 'a' gives 61 00), with
// the FF FE mark in front only when mark is true.
QByteArray utf16le(const QString &s, bool mark)
{
    QByteArray out = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Like utf16le but high byte first (so 'a' gives 00 61), and the FE FF mark is always written.
QByteArray utf16be(const QString &s)
{
    QByteArray out("\xFE\xFF", 2);
    for (QChar c : s) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// The UTF-8 byte-order mark: decode takes it as the sign of UTF-8 text, and encode puts it at the
// start of every file, so an empty list encodes to these three bytes alone.
const QByteArray kMark("\xEF\xBB\xBF");

} // namespace

// The cases fix the decoding rules. A final break adds no line. CR, LF and CR LF each end a line,
// while LF CR counts as two breaks. Bytes without a mark are read as Windows-1251. A broken UTF-8
// sequence becomes replacement characters without swallowing the break after it.
const std::vector<DecodeCase> &decodeCases()
{
    // Built once on first call and returned by reference, so every test iterates the same table;
    // note that two bytes of one UTF-8 letter without a mark decode as two Windows-1251 letters.
    static const std::vector<DecodeCase> cases = {
        {"empty file", "", {}},
        {"mark only", kMark, {}},
        {"one line without break", "a", {"a"}},
        {"final CR LF adds no line", "a\r\n", {"a"}},
        {"blank line before final break", "a\r\n\r\n", {"a", ""}},
        {"a lone break is one empty line", "\r\n", {""}},
        {"mixed breaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"lone CR at end", "a\r", {"a"}},
        {"UTF-8 with mark", kMark + u"Все\r\nслова"_qs.toUtf8(), {u"Все"_qs, u"слова"_qs}},
        {"UTF-8 with mark and a final break", kMark + u"Все\r\nслова\r\n"_qs.toUtf8(), {u"Все"_qs, u"слова"_qs}},
        {"no mark reads Windows-1251", QByteArray("\xC2\xF1\xE5\r\n\xA8\xB8"), {u"Все"_qs, u"Ёё"_qs}},
        {"UTF-16LE", utf16le(u"Ёж\r\nb"_qs, true), {u"Ёж"_qs, "b"}},
        {"UTF-16LE of Latin letters", QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10), {"a", "b"}},
        {"UTF-16BE", utf16be(u"Ёж\nb\n"_qs), {u"Ёж"_qs, "b"}},
        {"UTF-8 bytes without mark are not UTF-8", QByteArray("\xD0\x92"), {u"Р’"_qs}},
        {"a broken UTF-8 sequence before a break", kMark + QByteArray("a\xD0\r\n\xD0\x92\n\xE2\x82"), {u"a\uFFFD"_qs, u"В"_qs, u"\uFFFD\uFFFD"_qs}},
    };
    return cases;
}

TEST(ListFileDecode, MarksAndLineBreaks)
{
    // The case name is streamed into the failure message, so a mismatch says which case it came
    // from.
    for (const auto &c : decodeCases())
        EXPECT_EQ(ListFile::decode(c.bytes), c.lines) << c.name;
}

TEST(ListFileDecode, SomeLinesAsTheWholeFileGivesThem)
{
    for (const auto &c : decodeCases()) {
        // first goes one past the end and one further, so reads starting right after the last line
        // and beyond it must give the empty list mid gives; counts up to 3 also overrun short
        // files, e.g. first 3, count 3 on four lines gives just the last line.
        for (qsizetype first = 0; first <= c.lines.size() + 1; ++first) {
            for (qsizetype count = 1; count <= 3; ++count)
                EXPECT_EQ(ListFile::decodeLines(c.bytes, first, count), c.lines.mid(first, count))
                    << c.name << ", lines " << first << "+" << count;
        }
    }
}

// LineList must agree with ListFile on every case: the same lines, the same per-line access, the
// same round trip through FromLines, equality, and identical encoded bytes.
TEST(LineList, HoldsTheLinesEveryListFileBreaksInto)
{
    for (const auto &c : decodeCases()) {
        const LineList list = LineList::Decode(c.bytes);
        EXPECT_EQ(list.ToStringList(), c.lines) << c.name;
        ASSERT_EQ(list.size(), c.lines.size()) << c.name;
        for (qsizetype i = 0; i < list.size(); ++i)
            EXPECT_EQ(list.at(i), c.lines.at(i)) << c.name << ", line " << i;
        EXPECT_EQ(LineList::FromLines(c.lines).ToStringList(), c.lines) << c.name;
        EXPECT_TRUE(list == LineList::FromLines(c.lines)) << c.name;
        EXPECT_EQ(hex(list.Encode()), hex(ListFile::encode(c.lines))) << c.name;
    }
    const LineList list = LineList::FromLines({u"КОТ"_qs, "", "AB"});
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0), u"КОТ"_qs);
    EXPECT_TRUE(list.at(1).isEmpty());
    // Worked numbers: the lines hold 3 + 0 + 2 = 5 UTF-16 units at 2 bytes each, plus four 4-byte
    // offsets for three lines, 10 + 16 = 26.
    EXPECT_EQ(list.ByteSize(), 5 * 2 + 4 * 4) << "the text and one offset a line, and one more";
    EXPECT_FALSE(list == LineList::FromLines({u"КОТ"_qs, "", "AC"}));
    EXPECT_TRUE(LineList().isEmpty());
    // An empty LineList encodes to the mark alone, the same as ListFile::encode of an empty list.
    EXPECT_EQ(LineList().Encode(), kMark);
}

TEST(LineList, ACopyKeepsItsLinesWhenTheOriginalGoes)
{
    // Clearing the source after copying must not empty the copy.
    LineList list = LineList::Decode("one\r\ntwo\r\n");
    const LineList copy = list;
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(copy.ToStringList(), (QStringList{"one", "two"}));
}

TEST(LineList, AFileThatCannotBeReadThrows)
{
    QTemporaryDir dir;
    // Both a path that does not exist and a folder must raise FileError rather than give an empty
    // list.
    EXPECT_THROW(LineList::Read(dir.filePath("missing.uvs")), FileError);
    EXPECT_THROW(LineList::Read(dir.path()), FileError);
    vocab::test::writeBytes(dir.filePath("a.uvs"), "\xEF\xBB\xBF" "x\r\ny\r\n");
    EXPECT_EQ(LineList::Read(dir.filePath("a.uvs")).ToStringList(), (QStringList{"x", "y"}));
}

TEST(ListFileDecode, WhereALineStands)
{
    const QByteArray bytes = kMark + u"ДОМ\r\nКОТ\nКОТ\rКОТ\r\nКОТЫ\r\nКОТ\r\n\r\nКО"_qs.toUtf8();
    struct Case { const char16_t *line; ListFile::LineRun run; };
    const Case cases[] = {
        {u"ДОМ", {0, 1}}, {u"КОТ", {1, 3}}, {u"КОТЫ", {4, 1}}, {u"", {6, 1}}, {u"КО", {7, 1}}, {u"ЛЕС", {-1, 0}},
        {u"ДО", {-1, 0}},
    };
    for (const Case &c : cases) {
        const ListFile::LineRun run = ListFile::findLineRun(bytes, QString::fromUtf16(c.line));
        EXPECT_EQ(run.first, c.run.first) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(run.count, c.run.count) << QString::fromUtf16(c.line).toStdString();
    }
    // Without a mark the bytes are read as Windows-1251 and compared decoded, so the key still
    // matches both lines.
    EXPECT_EQ(ListFile::findLineRun(QByteArray("\xCA\xCE\xD2\r\n\xCA\xCE\xD2"), u"КОТ"_qs).count, 2) << "Windows-1251";
    EXPECT_EQ(ListFile::findLineRun(utf16le(u"a\r\nКОТ"_qs, true), u"КОТ"_qs).first, 1);
}

TEST(ListFileDecode, AnsiPageMatchesWindows1251)
{
    // Spot checks across the upper half, where the code page differs from Latin-1.
    EXPECT_EQ(ListFile::decodeAnsi("\xC0\xDF\xE0\xFF"), u"АЯая"_qs);
    EXPECT_EQ(ListFile::decodeAnsi("\xB9\x96\x97\xAB\xBB"), u"№–—«»"_qs);
    // A byte that decodes to no character gives U+FFFD.
    EXPECT_EQ(ListFile::decodeAnsi("\x98"), QString(QChar(0xFFFD)));
    EXPECT_EQ(ListFile::decodeAnsi("plain ASCII"), u"plain ASCII"_qs);
}

TEST(ListFileEncode, MarkAndCrLfAfterEveryLine)
{
    // Every line, the last one too, is followed by CR LF after the mark, so a single empty line
    // encodes as the mark and a bare CR LF.
    EXPECT_EQ(hex(ListFile::encode({})), hex(kMark));
    EXPECT_EQ(hex(ListFile::encode({"a", u"б"_qs})), hex(QByteArray("\xEF\xBB\xBF" "a\r\n\xD0\xB1\r\n")));
    EXPECT_EQ(hex(ListFile::encode({""})), hex(QByteArray("\xEF\xBB\xBF\r\n")));
}

TEST(ListFileIo, AnsiFileComesBackAsUtf8WithMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.trv");
    // Loading an unmarked file and saving it converts it: the Windows-1251 text comes back as
    // UTF-8 with the mark, and the last line, read without a break, gains a CR LF.
    vocab::test::writeBytes(path, "\xC2\xF1\xE5\r\nx");
    StringList lines;
    lines.LoadFromFile(path);
    lines.SaveToFile(path);
    EXPECT_EQ(hex(vocab::test::readBytes(path)), hex(QByteArray("\xEF\xBB\xBF\xD0\x92\xD1\x81\xD0\xB5\r\nx\r\n")));
}

TEST(ListFileIo, SomeLinesReadAsTheWholeFileGivesThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.uvs");
    for (const auto &c : decodeCases()) {
        vocab::test::writeBytes(path, c.bytes);
        for (qsizetype first = 0; first <= c.lines.size() + 1; ++first) {
            for (qsizetype count = 1; count <= 3; ++count)
                EXPECT_EQ(ListFile::readLines(path, first, count), c.lines.mid(first, count))
                    << c.name << ", lines " << first << "+" << count;
        }
    }

    // Lines of every length up to forty with every kind of break, so that
    // the breaks fall on every place of the blocks the scan looks at, a CR
    // and its LF on both sides of a block's end too.
    QByteArray bytes = kMark;
    const char *breaks[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < 400; ++i)
        bytes += QByteArray(i % 41, char('a' + i % 26)) + breaks[i % 3];
    vocab::test::writeBytes(path, bytes);
    const QStringList whole = ListFile::decode(bytes);
    // ASSERT stops here on a wrong count, because the loop below indexes whole by position.
    ASSERT_EQ(whole.size(), 400);
    for (qsizetype first = 0; first <= whole.size(); ++first) {
        EXPECT_EQ(ListFile::readLines(path, first, 1), whole.mid(first, 1)) << first;
        EXPECT_EQ(ListFile::readLines(path, first, 3), whole.mid(first, 3)) << first;
        if (first < whole.size()) {
            // readLineRun must report the first occurrence, which indexOf gives; this matters for
            // the empty lines that recur every 41 lines.
            EXPECT_EQ(ListFile::readLineRun(path, whole[first]).first, whole.indexOf(whole[first])) << first;
        }
    }
}

// The run of a key as the decoded lines give it.
ListFile::LineRun runAmong(const QStringList &lines, const QString &key)
{
    // When the key is absent, first is -1 and count stays at the value it starts with, matching
    // the {-1, 0} findLineRun reports.
    ListFile::LineRun run;
    run.first = lines.indexOf(key);
    if (run.first >= 0)
        while (run.first + run.count < lines.size() && lines[run.first + run.count] == key)
            ++run.count;
    return run;
}

TEST(ListFileIo, ALineRunReadInPiecesIsTheRunOfTheWholeFile)
{
    // Lines that hold one another (КОТ in СКОТ and КОТЫ), runs of equal
    // lines, every kind of break, a final line with a break and without; read
    // in pieces so small that keys and breaks, a CR and its LF too, fall
    // across their seams.
    const QStringList words = {u"КОТ"_qs, u"КОТЫ"_qs, u"СКОТ"_qs, u"КО"_qs, u"КОТ КОТ"_qs, u"ДОМ"_qs, u""_qs};
    // These keys sit inside lines or across a break (Т\nК spans one) but are never a whole line,
    // so each must give first -1.
    const QStringList absent = {u"ОТ"_qs, u"ТЫ"_qs, u"КОТ К"_qs, u"Т\nК"_qs};
    // LF CR is included; decode counts it as two breaks and so yields an empty line between them.
    const char *breaks[] = {"\r\n", "\n", "\r", "\n\r"};
    // A fixed seed makes the same thirty files on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.ogl");
    for (int file = 0; file < 30; ++file) {
        QByteArray bytes = kMark;
        const int lines = 1 + int(random() % 40);
        for (int i = 0; i < lines; ++i) {
            const QString &word = words[random() % words.size()];
            // Writes the word one to three times in a row to build runs of equal lines; the
            // unsigned repeat is left by the break before it would go below zero. The file's last
            // line is written once and gets a break only half the time.
            for (unsigned repeat = random() % 3; ; --repeat) {
                bytes += word.toUtf8();
                if (i + 1 < lines || random() % 2)
                    bytes += breaks[random() % 4];
                if (repeat == 0 || i + 1 == lines)
                    break;
            }
        }
        vocab::test::writeBytes(path, bytes);
        const QStringList whole = ListFile::decode(bytes);
        for (const QString &key : words + absent) {
            const ListFile::LineRun expected = runAmong(whole, key);
            const ListFile::LineRun found = ListFile::findLineRun(bytes, key);
            EXPECT_EQ(found.first, expected.first) << file << " " << key.toStdString();
            EXPECT_EQ(found.count, expected.count) << file << " " << key.toStdString();
            // Some piece sizes are smaller than a Cyrillic word's UTF-8 bytes (two bytes a
            // letter), so keys and breaks are split across reads.
            for (const qint64 piece : {4, 5, 7, 13, 64}) {
                const ListFile::LineRun read = ListFile::readLineRun(path, key, piece);
                EXPECT_EQ(read.first, expected.first) << file << " " << key.toStdString() << " in pieces of " << piece;
                EXPECT_EQ(read.count, expected.count) << file << " " << key.toStdString() << " in pieces of " << piece;
            }
        }
    }
    // Bytes that end where their memory ends, with no NUL after them: a key
    // that no line holds is looked for up to the last byte and no further.
    static const char unterminated[] = {'\xEF', '\xBB', '\xBF', 'a', 'b', '\n', 'c', '\r'};
    EXPECT_EQ(ListFile::findLineRun(QByteArray::fromRawData(unterminated, sizeof unterminated), u"zz"_qs).first, -1);
    // A file of another code page is read whole and compared decoded.
    vocab::test::writeBytes(path, "\xC4\xCE\xCC\r\n\xCA\xCE\xD2\r\n\xCA\xCE\xD2");
    EXPECT_EQ(ListFile::readLineRun(path, u"КОТ"_qs, 4).first, 1);
    EXPECT_EQ(ListFile::readLineRun(path, u"КОТ"_qs, 4).count, 2);
}

TEST(ListFileIo, MissingFileThrows)
{
    QTemporaryDir dir;
    // Each way of reading a file reports a missing file as FileError.
    EXPECT_THROW(ListFile::read(dir.filePath("absent.trv")), FileError);
    EXPECT_THROW(LineList::Read(dir.filePath("absent.trv")), FileError);
    EXPECT_THROW(ListFile::readLines(dir.filePath("absent.trv"), 0, 1), FileError);
    EXPECT_THROW(ListFile::readLineRun(dir.filePath("absent.trv"), u"x"), FileError);
}

TEST(ListFileIo, WriteReplacesTheFileInsteadOfRewritingIt)
{
    // A second name for the old file still holds the old bytes after a write:
    // the new text went to a temporary file that was then renamed over the
    // target, so a crash mid-write could not have truncated it.
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.trv");
    const QString link = dir.filePath("keep.link");
    ListFile::write(path, {"old"});
    // ::link makes a second directory entry for the same file, so if the write rewrote that file
    // in place, both names would show the new text.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    ListFile::write(path, {"new"});
    EXPECT_EQ(ListFile::read(path), QStringList{"new"});
    EXPECT_EQ(ListFile::read(link), QStringList{"old"});
}

TEST(ListFileIo, WriteIntoMissingFolderThrowsAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nofolder/list.trv");
    EXPECT_THROW(ListFile::write(path, {"x"}), FileError);
    // A failed write leaves nothing behind at the target path.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ListFileIo, AWriteThatFailsMidwayThrowsAndLeavesTheOldFile)
{
    // The new text is larger than the disk allows; the limit cuts the write
    // off part-way, after some of it has gone to disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("history.trv");
    const QStringList old{u"старое"_qs, "words"};
    ListFile::write(path, old);
    const QByteArray oldBytes = vocab::test::readBytes(path);
    // encode adds CR LF after each line, so 20000 lines come to more than 40000 bytes, well past
    // the 4096-byte limit.
    const QStringList longer = vocab::test::numberedLines(20000);
    {
        // The limit holds only within this block, so the retry after it has room again.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.set());
        try {
            ListFile::write(path, longer);
            ADD_FAILURE() << "the write was reported as done";
        } catch (const FileError &e) {
            // The error's message must name the file that failed.
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(hex(vocab::test::readBytes(path)), hex(oldBytes));
    // Hidden is included so that a leftover file shows up even if its name starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"history.trv"}) << "no partial file left";
    ListFile::write(path, longer);
    EXPECT_EQ(ListFile::read(path), longer) << "with room again, the same write goes through";
}

TEST(ListFileIo, ASmallWriteThatFailsAtItsEndThrowsAndLeavesTheOldFile)
{
    // A text small enough to wait in the file's buffer is written out only
    // as the file is committed; a disk that takes none of it must not turn
    // the old file into an empty one.
    QTemporaryDir dir;
    const QString path = dir.filePath("options.ini");
    ListFile::write(path, {"old"});
    const QByteArray oldBytes = vocab::test::readBytes(path);
    {
        // With a limit of 0 no byte fits, so even this short text cannot be committed; the old
        // bytes and a single directory entry must remain.
        FileSizeLimit limit(0);
        ASSERT_TRUE(limit.set());
        EXPECT_THROW(ListFile::writeBytes(path, "[options]\r\nTwo=2\r\n"), FileError);
    }
    EXPECT_EQ(hex(vocab::test::readBytes(path)), hex(oldBytes));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"options.ini"});
}

TEST(StringListValues, FirstCaseInsensitiveMatchOfNamePart)
{
    // Values finds the first line whose part before the first '=' matches case-insensitively and
    // returns what follows that '='. So АНГЛО gives eng, not second, and a value may hold '='
    // itself. A line with no '=' has no name, so it is not found and its value is empty.
    const StringList lines{u"Все словари"_qs, u"\tАнгло=eng"_qs, u"\tангло=second"_qs, u"\tКлюч=a=b"_qs, u"\tБез значения"_qs};
    EXPECT_EQ(lines.Values(u"\tАНГЛО"_qs), u"eng"_qs);
    EXPECT_EQ(lines.Values(u"\tключ"_qs), u"a=b"_qs);
    EXPECT_EQ(lines.Values(u"\tБез значения"_qs), QString());
    EXPECT_EQ(lines.IndexOfName(u"\tБез значения"_qs), -1);
    EXPECT_EQ(lines.Values(u"Англо"_qs), QString()) << "the TAB is part of the name";
    EXPECT_EQ(StringList::namePart(u"\tИмя=папка"_qs), u"\tИмя"_qs);
    EXPECT_EQ(StringList::valuePart(u"без"_qs), QString());
}
